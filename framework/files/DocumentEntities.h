// framework/files/DocumentEntities.h: the general entities that a document's internal DTD subset
// declares (<!ENTITY myx "x">), replaced in each math element's text before the MathML reader
// sees it, as an XML reader replaces them: "&myx;" inside the document's math means what the
// document says, markup included, and reads as the same text in a MathML file would. A
// reference that cannot be replaced so (an external entity, a value that nests too deep or grows
// too long, markup that is not whole or stands in an attribute, expansions beyond the bounds)
// fails its element, with the reason. Declarations that an XML reader would refuse (a subset
// without its end, a parameter entity reference inside a declaration or to an external entity,
// text that is no declaration) fail every element of the document, as they fail a MathML file.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "framework/text/String.h"

namespace Ulvo {

class CHTMLDocumentNode;

/// A reference replaced in a text: its place and length there, and the replacement's in the
/// expanded text.
struct STextExpansion {
  size_t from;
  size_t fromLength;
  size_t at;
  size_t length;
};

/// The place in the text of a place in its expanded text; a place inside a replacement is its
/// reference's.
size_t UnexpandedOffset(const std::vector<STextExpansion>& expansions, size_t offset);

class CDocumentEntities final {
 public:
  /// What the references of one math element come to.
  enum EReferences {
    kUsable,
    kUnusable,        ///< a declared entity that cannot be used
    kDeclarationsUnusable,  ///< the declarations themselves cannot be read
    kElementTooLong,  ///< the element's expanded text would pass its bound
    kDocumentTooLong  ///< the document's expanded text would pass its bound
  };

  /// Reads the declarations of the document's document type declaration, replacing earlier ones;
  /// the bounds of the expanded text follow from the document's size in bytes.
  void Read(const CHTMLDocumentNode& document, size_t documentBytes = 0);
  /// Reads the declarations of the document type in the prolog of a text that is a document
  /// of its own (a MathML file's), replacing earlier ones, with the bounds of a document of the
  /// text's size; answers where the prolog ends, from which the references are the text's.
  size_t ReadProlog(std::string_view text);
  /// Reads the declarations of an internal subset's text, parameter entities included.
  void ReadSubset(std::string_view subset);
  /// True when an XML reader of the document that loads no external DTD takes "&name;" as
  /// written: one of the five predefined names, a name the internal subset declares, or any
  /// name once the document type names a DTD of its own, which may declare it.
  bool ResolvesReference(std::string_view name) const;
  /// Why the declarations cannot be read as an XML reader reads them, in words; empty when they can.
  const std::string& GetDeclarationsProblem() const { return m_problem; }

  /// The text that references of declared entities may add to one element, and to all the
  /// elements of a document together: a small multiple of the document's size, never below
  /// what honest use needs.
  static size_t ElementBound(size_t documentBytes);
  static size_t DocumentBound(size_t documentBytes);
  size_t GetElementBound() const { return ElementBound(m_documentBytes); }
  size_t GetDocumentBound() const { return DocumentBound(m_documentBytes); }

  /// One math element's text with each reference to a declared entity, in its content and in
  /// its attribute values (not in comments, CDATA sections or processing instructions),
  /// replaced by the entity's replacement text, in which references to declared entities are
  /// replaced too; other references (characters, the predefined and the MathML names) are left
  /// for the MathML reader. `expanded` stays empty when the text refers to no declared entity.
  /// kUsable, and the added text counted against the document's bound; or the reason, with the
  /// name of the entity that fails (or whose reference passes the bound) and, for kUnusable,
  /// why in words; nothing is counted then. kDeclarationsUnusable, with `why` and no name, for
  /// every text of a document whose declarations cannot be read.
  /// With `expansions`, each replacement made, in order, so that a place in the expanded text
  /// can be found in the text.
  EReferences Expand(std::string_view text, std::string& expanded, CString& name, CString& why,
                     std::vector<STextExpansion>* expansions = nullptr);

 private:
  /// No declarations, and the bounds of a document of that many bytes with nothing expanded.
  void Reset(size_t documentBytes);

  struct SEntity {
    std::string literal;  // the value with its character references expanded
    bool external = false;
  };
  /// Reads the declarations of subset text met `depth` parameter entity references deep;
  /// false once a problem is found.
  bool ReadDeclarations(std::string_view subset, int depth);
  /// An entity's replacement text with the declared references in it replaced, or why it
  /// cannot be had: the reason, said of the entity named `culprit` (none: of the reference in
  /// the text, whose nesting it is).
  struct SReplacement {
    std::string text;
    std::string culprit;
    std::string reason;
    bool markup = false;  ///< it holds a "<"
  };
  /// The replacement of the declared entity `name`, met `depth` references below the text; once
  /// per name, so that nested references cost their length, not their number of paths.
  const SReplacement& Replacement(const std::string& name, int depth) const;

  std::map<std::string, SEntity, std::less<>> m_entities;
  std::map<std::string, SEntity, std::less<>> m_parameters;
  // Once a reference to a parameter entity that it does not declare is met, an XML reader
  // reads no later declaration: that entity might have changed it.
  bool m_declarationsStopped = false;
  bool m_externalSubset = false;
  // The parameter entity text read so far, bounded as one entity's text is.
  size_t m_parameterText = 0;
  std::string m_problem;
  size_t m_documentBytes = 0;
  // The expanded text the document's elements have taken so far.
  size_t m_documentExpanded = 0;
  mutable std::map<std::string, SReplacement, std::less<>> m_replacements;
  // The answer for a reference met too deep, which is kept under no name.
  mutable SReplacement m_tooDeep;
};

}  // namespace Ulvo
