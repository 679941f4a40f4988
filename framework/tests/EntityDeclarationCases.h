// framework/tests/EntityDeclarationCases.h: entity declarations and references that both programs
// must accept or refuse alike, with the entity and the reason a refusal names: deep chains,
// references to themselves, markup that is not whole, values past the expansion bound; parameter
// entities, and subsets that an XML reader refuses whole; and what both read alike in an
// accepted case (an entity declared nowhere, a zero byte in a token).
#pragma once

#include <string>
#include <vector>

namespace Ulvo::Test {

struct SEntityDeclarationCase {
  std::string what;
  std::string declarations;  // the internal subset
  std::string math;          // the math element that refers to them
  std::string entity;        // the entity a refusal names; empty: accepted, or its declarations refused
  std::string why;           // empty: accepted
  std::string speech = {};   // of an accepted case, in both programs; empty: not compared
  std::string note = {};     // what both programs' messages say of an accepted case; empty: nothing
  bool subsetOpen = false;   // the subset has no "]"
};

inline bool IsAccepted(const SEntityDeclarationCase& c) { return c.why.empty(); }

/// The document type declaration of a case, of the root element `root`.
inline std::string DocumentType(const SEntityDeclarationCase& c, const std::string& root) {
  return "<!DOCTYPE " + root + " [" + c.declarations + (c.subsetOpen ? "" : "]") + ">";
}

/// A chain of `count` entities, each the one before it ("&c0;" is "x"); the last is c<count-1>.
inline std::string EntityChain(int count) {
  std::string declarations = "<!ENTITY c0 \"x\">";
  for (int i = 1; i < count; ++i)
    declarations += "<!ENTITY c" + std::to_string(i) + " \"&c" + std::to_string(i - 1) + ";\">";
  return declarations;
}

inline std::vector<SEntityDeclarationCase> EntityDeclarationCases() {
  const std::string nesting = "it refers to itself, or its references nest more than 16 deep";
  // Blanks between tags, which the MathML reader passes over: a value near the bound that is
  // quick to convert.
  const std::string wide = "<!ENTITY w \"<mrow>" + std::string(60 * 1024, ' ') + "</mrow>\">";
  return {
      {"a chain of 25,000 entities", EntityChain(25000), "<math><mi>&c24999;</mi></math>", "c24999", nesting},
      {"references nested 16 deep", EntityChain(17), "<math><mi>&c16;</mi></math>", "", ""},
      {"references nested 17 deep", EntityChain(18), "<math><mi>&c17;</mi></math>", "c17", nesting},
      {"entities that refer to each other", "<!ENTITY s \"a&t;\"><!ENTITY t \"&s;\">", "<math><mi>&s;</mi></math>", "s", nesting},
      {"markup that is not whole", "<!ENTITY open \"<mrow>\">", "<math>&open;<mi>y</mi></math>", "open",
       "its markup is not whole: it closes an element it did not open, or leaves one open, or a \"<\" in it begins "
       "no tag"},
      {"a value of 60 KiB", wide, "<math><mi>x</mi>&w;</math>", "", ""},
      {"a value that grows past 64 KiB", wide + "<!ENTITY w2 \"&w;&w;\">", "<math><mi>x</mi>&w2;</math>", "w2",
       "its text grows past 64 KiB"},
      {"a parameter entity's declarations, read where it is referred to",
       "<!ENTITY % decl '<!ENTITY r \"<mi>r</mi>\">'> %decl;", "<math>&r;</math>", "", "", "r"},
      {"a chain of parameter entities", "<!ENTITY % p0 \"x\"><!ENTITY % p1 \"%p0;\"><!ENTITY % p2 \"%p1;\"> %p2;",
       "<math><mi>x</mi></math>", "",
       "the declaration of %p1 holds a parameter entity reference, which an internal subset allows only between "
       "declarations"},
      {"an external parameter entity", "<!ENTITY % ext SYSTEM \"ext.dtd\"> %ext;", "<math><mi>x</mi></math>", "",
       "it refers to the external parameter entity %ext;, which is never read"},
      {"an internal subset left open", "<!ENTITY a \"x\">", "<math><mi>&a;</mi></math>", "",
       "its internal subset has no end (\"]\")", "", "", true},
      {"text that is no declaration", "<!ENTITY a \"x\"> junk", "<math><mi>&a;</mi></math>", "",
       "its internal subset holds text that is no declaration: \"junk\""},
      // Drawn as an error in both; Tavenor's word for it is the warning of an element drawn so.
      {"an entity declared nowhere", "", "<math><mi>&nosuch;</mi></math>", "", "", "replacement character",
       "MathML Validation Error: Unknown entity: &nosuch;"},
      {"a zero byte in a token", "", std::string("<math><mi>a\0b</mi></math>", 25), "", "", "ab",
       "holds a zero byte, which is left out of the MathML"},
  };
}

/// The first line of a refusal's message, in both programs' words.
inline std::string EntityRefusal(const SEntityDeclarationCase& c) {
  if (c.entity.empty()) return "error: the document type's declarations cannot be read: " + c.why;
  return "error: the document's entity &" + c.entity + "; cannot be used in MathML: " + c.why;
}

}  // namespace Ulvo::Test
