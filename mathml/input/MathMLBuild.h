// mathml/input/MathMLBuild.h: MathML text into a repaired MathML tree, the way the renderer's
// SetMathML goes: parse the text, find the math element, build and repair its tree. The
// renderer's equation object, the tools and the tests all enter here.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/text/String.h"
#include "platform/Com.h"

namespace Ulvo {
class MyIHTMLElement;
class CAttributeCollection;
struct IElementBehaviorSite;
struct IHTMLElement;
}  // namespace Ulvo

class CMainMathMLNode;
class COpDictFileTable;
class IMathTreeEquation;

/// The parse failed: the status comes with the reader's message.
inline constexpr int32_t kMathMLStatusParseFailed = -4605;
/// The text holds no element but html wrappers and text.
inline constexpr int32_t kMathMLStatusNoMathElement = -4606;
/// No content handler could be made for the parse.
inline constexpr HRESULT kMathMLNoHandler = static_cast<HRESULT>(0x80080001);

/// What the steps give: on success a root; on failure the result and, for the equation's
/// status list, a status (0 for none) with its message (empty for none).
struct CMathMLBuildResult {
  HRESULT result = S_OK;
  int32_t status = 0;
  Ulvo::CWString message;
  std::unique_ptr<CMainMathMLNode> root;
};

/// The first element, depth first in document order from `element` itself, whose tagName is
/// neither "html" nor "!"; null when there is none. Not a new reference.
Ulvo::IHTMLElement* FindMathElement(Ulvo::IHTMLElement* element);

/// What a parsed text holds beside its math element, which is left out, in words for a warning
/// ("a second element <math>", "the text 'abc'"): an element or text that is not white space
/// among the children of the wrapping around the text (`top`, the parse's root); empty when
/// there is none, or when the math element is not one of those children.
Ulvo::CWString DescribeBesideMath(const Ulvo::MyIHTMLElement& top, const Ulvo::IHTMLElement* math);

/// Builds the tree of a math element: E_INVALIDARG for null, E_FAIL when its tagName is not
/// "math" or the build fails (no memory); else S_OK and the root. `site` may be null.
HRESULT BuildMathMLElement(Ulvo::IHTMLElement* element, Ulvo::IElementBehaviorSite* site, bool html,
                           IMathTreeEquation& equation, const Ulvo::CAttributeCollection& ambient,
                           std::shared_ptr<const COpDictFileTable> fileEntries,
                           std::unique_ptr<CMainMathMLNode>& root);

/// Parses the text, finds its math element, wraps it in a behaviour site and builds its tree
/// under the MathML validation switch. Failures: kMathMLNoHandler; E_FAIL with status -4605
/// and the parse message; E_FAIL without a status when nothing was parsed or the first
/// element is not math; E_FAIL with status -4606 when there is no element.
CMathMLBuildResult BuildMathMLFromText(const Ulvo::CWString& text, IMathTreeEquation& equation,
                                       const Ulvo::CAttributeCollection& ambient,
                                       std::shared_ptr<const COpDictFileTable> fileEntries = nullptr);
