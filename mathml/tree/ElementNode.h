// mathml/tree/ElementNode.h: TElementNode, what every element class shares: its tag, the
// constructors the tree builder and content conversion call, and a Clone of its own class.
#pragma once

#include <initializer_list>

#include "mathml/tree/MathMLNode.h"

/// The element class `Derived` of the tag `Tag`, derived from `Base` (CMathMLNode or a base of
/// like elements, which takes a tag and an origin).
template <class Derived, const CTagKeyword& Tag, class Base = CMathMLNode>
class TElementNode : public Base {
 public:
  /// As the tree builder makes it: no text, no children.
  explicit TElementNode(int32_t origin) : Base(&Tag, origin) {}
  /// As content conversion makes it: origin 1 and the nodes appended in order, each detached
  /// from where it stood. Null entries are skipped.
  explicit TElementNode(std::initializer_list<CMathMLNode*> children) : Base(&Tag, CMathMLNode::kFromConversion) {
    for (CMathMLNode* child : children) {
      if (child != nullptr) this->InsertBefore(child, nullptr);
    }
  }
  TElementNode(const TElementNode&) = default;

  /// A copy of this class, with the class's own fields as its copy constructor keeps them.
  CMathMLNode* Clone() const override { return new Derived(static_cast<const Derived&>(*this)); }

 protected:
  /// For an element class derived from this one, which brings its own tag.
  TElementNode(const CTagKeyword* tag, int32_t origin) : Base(tag, origin) {}
};
