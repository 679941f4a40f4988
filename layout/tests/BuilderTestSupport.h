// layout/tests/BuilderTestSupport.h: hand-made MathML trees for the builder tests: elements with
// children and attributes in one expression, a root over them, and their layout tree.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "layout/base/LayoutDriver.h"
#include "layout/base/MainEqnNode.h"
#include "layout/base/RenderAttrKeys.h"
#include "layout/builders/RenderTreeBuilder.h"
#include "layout/nodes/CharEqnNode.h"
#include "framework/text/StringStream.h"
#include "mathml/input/MathMLWriter.h"
#include "mathml/dictionaries/AttrKeywords.h"
#include "mathml/input/MathMLBuild.h"
#include "mathml/input/MathTreeEquation.h"
#include "mathml/tree/MathNode.h"
#include "mathml/tree/MoNode.h"
#include "mathml/tree/TokenNodes.h"

namespace BuilderTesting {

/// ASCII for test messages; other code units become '?'.
inline std::string Narrow(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

/// The character of a character node; 0 for other nodes.
inline char16_t CodeOf(const CEqnNode* node) {
  const auto* c = dynamic_cast<const CCharEqnNode*>(node);
  return c != nullptr ? c->GetCharInfo().code : 0;
}

/// The characters of the node's children in order.
inline std::u16string ChildCodes(const CEqnNode* node) {
  std::u16string codes;
  if (node == nullptr) return codes;
  for (const CEqnNode* child = node->GetFirstChild(); child != nullptr; child = child->GetNext()) {
    codes += CodeOf(child);
  }
  return codes;
}

/// The node's own flag; false when it has none.
inline bool OwnBool(const CEqnNode* node, const CRenderAttrKey& key) {
  const CRenderAttrValue* entry = node != nullptr ? node->Find(key) : nullptr;
  return entry != nullptr && entry->value.GetBool();
}

/// The node's own integer, or `absent`.
inline int32_t OwnInt(const CEqnNode* node, const CRenderAttrKey& key, int32_t absent = -1) {
  const CRenderAttrValue* entry = node != nullptr ? node->Find(key) : nullptr;
  return entry != nullptr ? entry->value.GetInt() : absent;
}

/// The number of the node's own FontSize entry; -1 without one.
inline double FontSizeNumber(const CEqnNode* node) {
  const CRenderAttrValue* entry = node != nullptr ? node->Find(RenderAttr::FontSize) : nullptr;
  return entry != nullptr ? entry->value.GetNumber() : -1;
}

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

/// The math element and its subtree as compact MathML text; "write failed" when writing fails.
inline std::string WriteCompact(CMathMLNode& math) {
  Ulvo::CString text;
  Ulvo::CStringStream stream(text);
  MMLOutputOptions options;
  options.compact = 1;
  if (!WriteMathML(math, stream, options)) return "write failed";
  return std::string(text.GetText(), static_cast<size_t>(text.GetLength()));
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

  /// Without `build` the text is only parsed.
  explicit STextTree(const char16_t* text, bool lay = true, bool build = true) {
    CMathTreeEquationRecord equation;
    CMathMLBuildResult built = BuildMathMLFromText(Ulvo::CWString(text), equation, Ulvo::CAttributeCollection());
    root = std::move(built.root);
    if (root == nullptr || !build) return;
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
