// framework/tests/DocumentEntitiesTest.cpp: a document's entity declarations, read from its
// internal subset or from the prolog of a text of its own, and their references replaced as an
// XML reader replaces them, within the nesting and length bounds.

#include "framework/files/DocumentEntities.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Ulvo::CDocumentEntities;

// Feeds entity declarations to CDocumentEntities and checks what becomes of the references in a
// piece of MathML. Declarations enter through ReadSubset, or through ReadProlog, which also
// returns the offset where the prolog ends. Expand then works on the text behind them and gives a
// result, the expanded text and, for a refusal, the entity's name and the reason. Declarations
// must be read before Expand is called, and a problem found in them turns up again in Expand's
// result.
TEST(DocumentEntitiesTest, DeclaredEntitiesAreReplacedAsXMLReplacesThemWithinBounds) {
  CDocumentEntities entities;
  // Several declarations are there to have no effect: the second a loses to the first, c stands
  // inside a comment, p is a parameter entity and so no target for "&p;", and lt keeps its
  // predefined meaning. For a, the text is "x" followed by b, whose character reference becomes
  // the two bytes CE B1 while "&lt;" stays a reference.
  std::string subset =
      "<!ENTITY a \"x&b;\"> <!ENTITY b '&#x3B1;&lt;'> <!ENTITY a \"second\"> <!-- <!ENTITY c \"no\"> -->"
      "<!ENTITY % p \"param\"> <!ENTITY u \"&undeclared;&alpha;\"> <!ENTITY l0 \"0123456789\">"
      "<!ENTITY row \"<mrow><mi>a</mi>&b;</mrow>\"> <!ENTITY open \"<mrow>\"> <!ENTITY lone \"&#60;\">"
      "<!ENTITY q 'say \"hi\"'> <!ENTITY ext SYSTEM \"e.xml\"> <!ENTITY viaext \"&ext;\"> <!ENTITY self \"&self;\">"
      "<!ENTITY amp2 \"a & b\"> <!ENTITY lt \"redeclared\"> <!ENTITY tagged '<mi a=\"1\"/>'>";
  // Each entity is ten times the one before: l0 has 10 bytes, l2 has 1,000, l3 has 10,000 and l4
  // has 100,000, the first past 64 KiB (65,536). The chain is only 12 deep, below the nesting
  // bound of 16, so l12 is refused for its length and not for its depth.
  for (int i = 1; i <= 12; ++i) {
    std::string previous = "&l" + std::to_string(i - 1) + ";";
    std::string value;
    for (int j = 0; j < 10; ++j) value += previous;
    subset += "<!ENTITY l" + std::to_string(i) + " \"" + value + "\">";
  }
  entities.ReadSubset(subset);
  // 100 times 10 digits, the 1,000 characters that "&l2;" expands to.
  std::string hundred;
  for (int i = 0; i < 100; ++i) hundred += "0123456789";
  // A usable case with empty expanded text is one where nothing was replaced, as for "&lt;&c;". A
  // refusal names the entity that the text itself refers to, and the reason names the inner one:
  // "&l12;" is refused because of l4. In an attribute, a double quote from a value becomes
  // "&quot;" only where the attribute is itself in double quotes. References within comments and
  // CDATA sections are copied as they stand.
  const struct {
    std::string text;
    CDocumentEntities::EReferences result;
    std::string expanded;  // empty: none
    const char* entity;
    const char* why;
  } cases[] = {
      {"<mi>&a;</mi>", CDocumentEntities::kUsable, "<mi>x\xCE\xB1&lt;</mi>", "", ""},
      {"<mi>&b; &c; &amp; &p;</mi>", CDocumentEntities::kUsable, "<mi>\xCE\xB1&lt; &c; &amp; &p;</mi>", "", ""},
      // What the document does not declare, the MathML reader resolves as in a file.
      {"<mi>&u;</mi>", CDocumentEntities::kUsable, "<mi>&undeclared;&alpha;</mi>", "", ""},
      {"<mi>&l2;</mi>", CDocumentEntities::kUsable, "<mi>" + hundred + "</mi>", "", ""},
      {"<mi>&lt;&c;</mi>", CDocumentEntities::kUsable, "", "", ""},
      {"<math>&row;</math>", CDocumentEntities::kUsable, "<math><mrow><mi>a</mi>\xCE\xB1&lt;</mrow></math>", "", ""},
      {"<math>&tagged;<!-- &open; --><![CDATA[&open;]]></math>", CDocumentEntities::kUsable,
       "<math><mi a=\"1\"/><!-- &open; --><![CDATA[&open;]]></math>", "", ""},
      {"<mi mathvariant=\"&q;\" class='&q;'>x</mi>", CDocumentEntities::kUsable,
       "<mi mathvariant=\"say &quot;hi&quot;\" class='say \"hi\"'>x</mi>", "", ""},
      // Named by the first whose text is too long.
      {"<mi>&l12;</mi>", CDocumentEntities::kUnusable, "", "l12", "&l4; in its value cannot be used: its text grows past 64 KiB"},
      {"<mi>&l4;</mi>", CDocumentEntities::kUnusable, "", "l4", "its text grows past 64 KiB"},
      {"<math>&open;</mi></mrow></math>", CDocumentEntities::kUnusable, "", "open",
       "its markup is not whole: it closes an element it did not open, or leaves one open, or a \"<\" in it begins "
       "no tag"},
      {"<mi>&lone;</mi>", CDocumentEntities::kUnusable, "", "lone",
       "its markup is not whole: it closes an element it did not open, or leaves one open, or a \"<\" in it begins "
       "no tag"},
      {"<mi class=\"&row;\">x</mi>", CDocumentEntities::kUnusable, "", "row",
       "its value holds markup, which an attribute value cannot hold"},
      {"<mi>&ext;</mi>", CDocumentEntities::kUnusable, "", "ext", "it is an external entity, which is never read"},
      {"<mi>&viaext;</mi>", CDocumentEntities::kUnusable, "", "viaext",
       "&ext; in its value cannot be used: it is an external entity, which is never read"},
      {"<mi>&self;</mi>", CDocumentEntities::kUnusable, "", "self",
       "it refers to itself, or its references nest more than 16 deep"},
      {"<mi>&amp2;</mi>", CDocumentEntities::kUnusable, "", "amp2", "its value holds an \"&\" that begins no reference"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Filled beforehand to show that Expand clears the output even when it refuses or replaces
    // nothing.
    std::string expanded = "stale";
    Ulvo::CString name;
    Ulvo::CString why;
    EXPECT_EQ(entities.Expand(c.text, expanded, name, why), c.result);
    EXPECT_EQ(expanded, c.expanded);
    if (c.result != CDocumentEntities::kUsable) {
      EXPECT_EQ(std::string(name.View()), c.entity);
      EXPECT_EQ(std::string(why.View()), c.why);
    }
  }
}

TEST(DocumentEntitiesTest, TheDocumentTypeOfATextsPrologDeclaresTheEntitiesAfterIt) {
  // The declared entities refer to themselves, which makes the result a probe: kUnusable proves
  // that the declaration was read, kUsable that it was not. In the case with "]" and ">" inside a
  // comment and a quoted value, b is declared after both, so its refusal shows that reading went
  // on past them.
  const struct {
    const char* what;
    std::string text;
    const char* math;  // where the prolog ends; empty: at 0, with nothing declared
    CDocumentEntities::EReferences result;
  } cases[] = {
      {"no prolog", "<math>&a;</math>", "", CDocumentEntities::kUsable},
      {"a declaration, a comment and an instruction first",
       "<?xml version=\"1.0\"?>\n<!-- c --><?pi x?>\n<!DOCTYPE math [<!ENTITY a \"&a;\">]>\n<math>&a;</math>",
       "\n<math>&a;</math>", CDocumentEntities::kUnusable},
      {"a subset whose quotes and comments hold ] and >",
       "<!DOCTYPE math [<!-- ] > --><!ENTITY a \"]>\"><!ENTITY b \"&b;\">]><math>&b;</math>", "<math>&b;</math>",
       CDocumentEntities::kUnusable},
      {"a document type without a subset", "<!DOCTYPE math SYSTEM \"m.dtd\"><math>&a;</math>", "<math>&a;</math>",
       CDocumentEntities::kUsable},
      {"a document type after the element", "<math/><!DOCTYPE math [<!ENTITY a \"&a;\">]>", "",
       CDocumentEntities::kUsable},
      {"a document type that does not end", "<!DOCTYPE math [<!ENTITY a \"&a;\">", "",
       CDocumentEntities::kDeclarationsUnusable},
      {"a subset that does not end", "<!DOCTYPE math [<!ENTITY a \"x\">><math>&a;</math>", "",
       CDocumentEntities::kDeclarationsUnusable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CDocumentEntities entities;
    const size_t end = entities.ReadProlog(c.text);
    // An empty math field expects offset 0, where the remainder is the whole text.
    EXPECT_EQ(c.text.substr(end), *c.math ? std::string(c.math) : c.text);
    std::string expanded;
    Ulvo::CString name;
    Ulvo::CString why;
    EXPECT_EQ(entities.Expand(std::string_view(c.text).substr(end), expanded, name, why), c.result);
  }
}

// A parameter entity's text counts as declarations only at the place where "%name;" stands between
// declarations. Its first declaration wins, as with general entities.
TEST(DocumentEntitiesTest, ParameterEntitiesAreReadAsDeclarationsWhereTheyAreReferredTo) {
  // Common ending of three expected reasons, which differ only in the declaration they name.
  const std::string inside =
      "holds a parameter entity reference, which an internal subset allows only between declarations";
  // "&#37;" is a percent sign, so the value '&#37;e;' becomes the text "%e;", which is followed
  // when %d; is read. In the same way "&#34;q&#34;" turns into a quoted "q". In the size case one
  // 40 KiB text fits within the 64 KiB bound, but two references add up to 80 KiB.
  const struct {
    const char* what;
    std::string subset;
    std::string expanded;  // of "<mi>&a;</mi>"; empty: a stays undeclared
    std::string problem;   // empty: none
  } cases[] = {
      {"a declaration in a parameter entity", "<!ENTITY % d '<!ENTITY a \"x\">'> %d;", "<mi>x</mi>", ""},
      {"one that is never referred to", "<!ENTITY % d '<!ENTITY a \"x\">'>", "", ""},
      {"its first declaration counts", "<!ENTITY % d '<!ENTITY a \"x\">'><!ENTITY % d '<!ENTITY a \"y\">'> %d;",
       "<mi>x</mi>", ""},
      {"a quote as a character reference", "<!ENTITY % d \"<!ENTITY a &#34;q&#34;>\"> %d;", "<mi>q</mi>", ""},
      {"a reference in a parameter entity's text", "<!ENTITY % e '<!ENTITY a \"y\">'><!ENTITY % d '&#37;e;'> %d;",
       "<mi>y</mi>", ""},
      {"comments, instructions and other declarations",
       "<!-- %x; --><?pi %x;?><!ELEMENT mi (#PCDATA)><!ATTLIST mi c CDATA '%x;'><!NOTATION n SYSTEM 'n'>"
       "<!ENTITY a PUBLIC 'p' 'u'><!ENTITY b SYSTEM 'u' NDATA n><!ENTITY a 'x'>",
       "", ""},
      {"the declarations after an undeclared one are not read", "<!ENTITY a 'x'> %nosuch; <!ENTITY a2 'y'>",
       "<mi>x</mi>", ""},
      {"a reference inside an entity's value", "<!ENTITY % p 'x'><!ENTITY a '%p;'>", "", "the declaration of a " + inside},
      {"a bare percent sign in a value", "<!ENTITY a '50%'>", "", "the declaration of a " + inside},
      {"a reference inside another declaration", "<!ENTITY % p 'CDATA'><!ATTLIST mi c %p; #IMPLIED>", "",
       "a declaration of its internal subset " + inside},
      {"an external parameter entity", "<!ENTITY % e PUBLIC 'p' 'e.dtd'> %e;", "",
       "it refers to the external parameter entity %e;, which is never read"},
      {"a parameter entity that refers to itself", "<!ENTITY % d '&#37;d;'> %d;", "",
       "the parameter entity %d; refers to itself, or its references nest more than 16 deep"},
      {"parameter entities whose text grows past the bound",
       "<!ENTITY % d '" + std::string(40 * 1024, ' ') + "'> %d; %d;", "", "the text of its parameter entities grows past 64 KiB"},
      {"a declaration that does not end", "<!ENTITY a 'x'", "", "its internal subset holds text that is no declaration: \"<!ENTITY a 'x'\""},
      {"text", "<!ENTITY a 'x'> junk and more text after it", "",
       "its internal subset holds text that is no declaration: \"junk and more text after...\""},
      {"a declaration split between parameter entities", "<!ENTITY % d '<!ENTITY a'> %d; 'x'>", "",
       "its internal subset holds text that is no declaration: \"<!ENTITY a\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CDocumentEntities entities;
    entities.ReadSubset(c.subset);
    EXPECT_EQ(entities.GetDeclarationsProblem(), c.problem);
    std::string expanded;
    Ulvo::CString name;
    Ulvo::CString why;
    const CDocumentEntities::EReferences result = entities.Expand("<mi>&a;</mi>", expanded, name, why);
    // One problem spoils the whole subset: in the case with "junk", a was declared correctly
    // before it and is still not expanded. No single entity is to blame, so the name stays empty.
    if (!c.problem.empty()) {
      EXPECT_EQ(result, CDocumentEntities::kDeclarationsUnusable);
      EXPECT_EQ(std::string(why.View()), c.problem);
      EXPECT_TRUE(name.IsEmpty());
      continue;
    }
    // Only the text is compared here. It is empty where a was not declared, and also where its
    // first declaration is external and the later 'x' does not count.
    EXPECT_EQ(expanded, c.expanded);
  }
}

// The limit on the expanded element depends on the size of the text that was read, which
// ReadProlog takes from its argument.
TEST(DocumentEntitiesTest, ATextOfItsOwnHasTheBoundsOfADocumentOfItsSize) {
  CDocumentEntities entities;
  // The value has 60 KiB, below the 64 KiB bound for one entity, so k is usable by itself. Five
  // references make 300 KiB, and it is this sum that has to be refused.
  std::string text = "<!DOCTYPE math [<!ENTITY k \"" + std::string(60 * 1024, 'x') + "\">]><math>";
  for (int i = 0; i < 5; ++i) text += "<mi>&k;</mi>";
  text += "</math>";
  const size_t end = entities.ReadProlog(text);
  // The bound follows from the size of the full text, document type included, and not from the
  // part behind the prolog.
  EXPECT_EQ(entities.GetElementBound(), CDocumentEntities::ElementBound(text.size()));
  std::string expanded;
  Ulvo::CString name;
  Ulvo::CString why;
  // This result is distinct from kUnusable: the entity is sound, but the element grows too long.
  // The name still tells which reference was involved.
  EXPECT_EQ(entities.Expand(std::string_view(text).substr(end), expanded, name, why), CDocumentEntities::kElementTooLong);
  EXPECT_EQ(std::string(name.View()), "k");
}

}  // namespace
