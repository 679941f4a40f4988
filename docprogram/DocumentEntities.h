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
  /// Reads the declarations of the document's document type declaration, replacing earlier ones.
  void Read(const Ulvo::CHTMLDocumentNode& document);
  /// Reads the declarations of an internal subset's text.
  void ReadSubset(std::string_view subset);
  bool IsEmpty() const { return m_entities.empty(); }

  /// False, with the name, when the MathML text refers to a declared entity that cannot be used.
  bool CheckReferences(std::string_view text, Ulvo::CString& name) const;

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
  mutable std::map<std::string, std::optional<std::string>, std::less<>> m_expanded;
};
