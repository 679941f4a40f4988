// mathml/tree/StackNodes.h: elementary math: stacks, long division and their rows, groups,
// carries and lines, with the digit extents that line their rows up in columns.
#pragma once

#include <cstdint>

#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/tree/ElementNode.h"

/// The most columns a length, position or shift of elementary math moves or spans: no
/// attribute alone makes a grid of millions of cells.
inline constexpr int32_t kMaxStackColumns = 256;

/// A column offset (a position, a shift or their sum) cut to +-kMaxStackColumns.
int32_t ClampStackColumns(int64_t columns);

class CMstackNode : public TElementNode<CMstackNode, TagKw::Mstack> {
 public:
  using TElementNode::TElementNode;
  bool IsLayoutSchema() const override;
  int32_t GetHighlightGroup() const override;
};

class CMlongdivNode final : public TElementNode<CMlongdivNode, TagKw::Mlongdiv, CMstackNode> {
 public:
  using TElementNode::TElementNode;
};

class CMsgroupNode final : public TElementNode<CMsgroupNode, TagKw::Msgroup> {
 public:
  using TElementNode::TElementNode;
};

class CMsrowNode final : public TElementNode<CMsrowNode, TagKw::Msrow> {
 public:
  using TElementNode::TElementNode;
  /// The children side by side: what comes before the first child with a right part is left of
  /// the point; a row of whole numbers aligns after its first number.
  void GetDigitExtents(int32_t& left, int32_t& right) const override;
};

class CMscarriesNode final : public TElementNode<CMscarriesNode, TagKw::Mscarries> {
 public:
  using TElementNode::TElementNode;
  /// One column per child, all left of the point.
  void GetDigitExtents(int32_t& left, int32_t& right) const override;
};

class CMscarryNode final : public TElementNode<CMscarryNode, TagKw::Mscarry> {
 public:
  using TElementNode::TElementNode;
};

class CMslineNode final : public TElementNode<CMslineNode, TagKw::Msline> {
 public:
  using TElementNode::TElementNode;
  int32_t GetHighlightGroup() const override;
  /// Its own length left of the point; 0 columns (the full width) without one.
  void GetDigitExtents(int32_t& left, int32_t& right) const override;

  /// The own length attribute, at most kMaxStackColumns; 0 when absent.
  int32_t GetLength() const;
};
