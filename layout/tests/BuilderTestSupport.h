// layout/tests/BuilderTestSupport.h: hand-made MathML trees for the builder tests: elements with
// children and attributes in one expression, a root over them, and their layout tree.
#pragma once

#include <initializer_list>
#include <memory>

#include "layout/base/LayoutDriver.h"
#include "layout/base/MainEqnNode.h"
#include "layout/builders/RenderTreeBuilder.h"
#include "mathml/dictionaries/AttrKeywords.h"
#include "mathml/input/MathMLBuild.h"
#include "mathml/input/MathTreeEquation.h"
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

/// MathML text parsed, built and laid out at 96 dpi without a width limit. Tests that measure
/// glyphs set up the shipped fonts first.
struct STextTree {
  std::unique_ptr<CMainMathMLNode> root;
  std::unique_ptr<CMainEqnNode> layout;

  explicit STextTree(const char16_t* text, bool lay = true) {
    CMathTreeEquationRecord equation;
    CMathMLBuildResult built = BuildMathMLFromText(Ulvo::CWString(text), equation, Ulvo::CAttributeCollection());
    root = std::move(built.root);
    if (root == nullptr) return;
    layout.reset(BuildRenderTree(*root, true));
    if (lay && layout != nullptr) LayoutRenderTree(*layout, Ulvo::CDistance(0, &Ulvo::CDistanceUnit::kPx), 96);
  }
  ~STextTree() { layout.reset(); }

  /// The math element.
  CMathMLNode* Math() const { return root != nullptr ? root->GetFirstChild() : nullptr; }
  /// The first written node (inferred rows do not count), in document order, with the tag; null
  /// when there is none.
  CMathMLNode* Find(const CTagKeyword& tag, int32_t skip = 0) const {
    CMathMLNode* node = root.get();
    while (node != nullptr) {
      if (node->GetTag() == &tag && node->GetOrigin() != CMathMLNode::kInferred && skip-- == 0) return node;
      if (node->GetFirstChild() != nullptr) {
        node = node->GetFirstChild();
        continue;
      }
      while (node != nullptr && node->GetNext() == nullptr) node = node->GetParent();
      if (node != nullptr) node = node->GetNext();
    }
    return nullptr;
  }
  /// The layout node of the first element with the tag.
  CEqnNode* Eqn(const CTagKeyword& tag, int32_t skip = 0) const {
    CMathMLNode* node = Find(tag, skip);
    return node != nullptr ? node->GetEqnNode() : nullptr;
  }
};

}  // namespace BuilderTesting
