// layout/tests/BuilderTestSupport.h: hand-made MathML trees for the builder tests: elements with
// children and attributes in one expression, a root over them, and their layout tree.
#pragma once

#include <initializer_list>
#include <memory>

#include "layout/base/MainEqnNode.h"
#include "layout/builders/RenderTreeBuilder.h"
#include "mathml/dictionaries/AttrKeywords.h"
#include "mathml/tree/MathNode.h"
#include "mathml/tree/MoNode.h"
#include "mathml/tree/TokenNodes.h"

namespace BuilderTesting {

/// An element of class T with the children appended (origin 1).
template <class T>
T* El(std::initializer_list<CMathMLNode*> children = {}) {
  return new T(children);
}

/// A source token of class T with its text.
template <class T>
T* Tok(const char16_t* text) {
  return new T(text, CMathMLNode::kFromSource);
}

inline CMiNode* Mi(const char16_t* text) { return Tok<CMiNode>(text); }
inline CMnNode* Mn(const char16_t* text) { return Tok<CMnNode>(text); }
inline CMoNode* Mo(const char16_t* text) { return Tok<CMoNode>(text); }

/// Sets an attribute from its text and answers the node.
template <class T>
T* Set(T* node, const Ulvo::CAttrKeyword& keyword, const char16_t* text) {
  node->SetAttributeFromText(&keyword, text);
  return node;
}

/// A MathML tree: the root, the math element, then the content; and its layout tree once built.
struct STree {
  std::unique_ptr<CMainMathMLNode> root;
  CMathNode* math = nullptr;
  std::unique_ptr<CMainEqnNode> layout;

  /// The math element holds the content (may be null); displaystyle is set on it as the tree
  /// builder does.
  explicit STree(CMathMLNode* content, bool display = false)
      : root(std::make_unique<CMainMathMLNode>(&TagKw::Math, Ulvo::CAttributeCollection(), nullptr, nullptr)) {
    math = new CMathNode(CMathMLNode::kFromSource);
    root->InsertBefore(math, nullptr);
    math->SetAttributeFromText(&Ulvo::AttrKw::Displaystyle, display ? u"true" : u"false");
    if (content != nullptr) math->InsertBefore(content, nullptr);
  }
  ~STree() {
    // The layout tree goes first: MathML nodes do not call their layout nodes when they die.
    layout.reset();
  }

  /// Builds the layout tree (collecting messages); the main node.
  CMainEqnNode* Build() {
    layout.reset(BuildRenderTree(*root, true));
    return layout.get();
  }
  /// The main node's only child.
  CEqnNode* Content() const { return layout != nullptr ? layout->GetFirstChild() : nullptr; }
};

}  // namespace BuilderTesting
