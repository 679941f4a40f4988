// docprogram/DocumentEntities.h: the general entities that a document's internal DTD subset
// declares (<!ENTITY myx "x">), answered to the renderer as the host's entity texts, so that
// "&myx;" inside the document's math means what the document says. Declarations whose text
// cannot stand in MathML text (markup, external entities, references to undeclared entities,
// expansions beyond the bounds) are kept as unusable: an element that refers to one fails.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "framework/text/String.h"
#include "renderer/equation/IEqnLibEquation.h"

namespace Ulvo {
class CHTMLDocumentNode;
}  // namespace Ulvo

class CDocumentEntities final : public IEqnLibMathMLHost {
 public:
  /// What the references of one math element come to.
  enum EReferences {
    kUsable,
    kUnusable,        ///< a declared entity that cannot be used
    kElementTooLong,  ///< the element's expanded text would pass its bound
    kDocumentTooLong  ///< the document's expanded text would pass its bound
  };

  /// Reads the declarations of the document's document type declaration, replacing earlier ones;
  /// the bounds of the expanded text follow from the document's size in bytes.
  void Read(const Ulvo::CHTMLDocumentNode& document, size_t documentBytes = 0);
  /// Reads the declarations of an internal subset's text.
  void ReadSubset(std::string_view subset);
  bool IsEmpty() const { return m_entities.empty(); }

  /// The text that references of declared entities may add to one element, and to all the
  /// elements of a document together: a small multiple of the document's size, never below
  /// what honest use needs.
  static size_t ElementBound(size_t documentBytes);
  static size_t DocumentBound(size_t documentBytes);
  size_t GetElementBound() const { return ElementBound(m_documentBytes); }
  size_t GetDocumentBound() const { return DocumentBound(m_documentBytes); }

  /// Checks the references of one math element's text before it is converted: kUsable, and the
  /// expanded text counted against the document's bound, or the reason with the name of the
  /// entity that fails (or whose reference passes the bound); nothing is counted then.
  EReferences CheckReferences(std::string_view text, Ulvo::CString& name);

  // IEqnLibMathMLHost: the expanded text of a usable declared entity.
  void Release() override {}
  HRESULT GetHostText(const char* name, bool* found, Ulvo::CString* text) override;
  HRESULT GetHostValue(int32_t* value) override;

 private:
  struct SEntity {
    std::string literal;  // the value with its character references expanded
    bool external = false;
  };
  /// The replacement text with declared and predefined references expanded; false when it
  /// cannot be had.
  bool Expand(const std::string& name, std::string& out, int depth) const;
  /// Expand once per name: null when it cannot be had.
  const std::string* Expanded(const std::string& name) const;

  std::map<std::string, SEntity, std::less<>> m_entities;
  size_t m_documentBytes = 0;
  // The expanded text the document's elements have taken so far.
  size_t m_documentExpanded = 0;
  mutable std::map<std::string, std::optional<std::string>, std::less<>> m_expanded;
};
