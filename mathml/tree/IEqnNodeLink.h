// mathml/tree/IEqnNodeLink.h: what a MathML node needs of the layout node built for it. The
// layout node implements it, so the document model stays below layout: a node posts messages
// into the layout tree and points its layout node back at itself without knowing its class.
#pragma once

#include <cstdint>
#include <memory>

namespace Ulvo {
class CWString;
}  // namespace Ulvo

class CEqnNode;
class CMathMLNode;
class CSdEventTarget;

class IEqnNodeLink {
 public:
  /// The layout node itself.
  virtual CEqnNode* GetEqnNode() = 0;
  /// Hands a message to the layout tree's root; `text` may be null.
  virtual void ReportMessage(int32_t code, std::unique_ptr<Ulvo::CWString> text) = 0;
  /// The MathML node the layout node was built for and that node's event target, which receives
  /// the mouse events that hit the layout node. Neither is owned.
  virtual void SetOwner(CMathMLNode* node, CSdEventTarget* eventTarget) = 0;

 protected:
  ~IEqnNodeLink() = default;
};
