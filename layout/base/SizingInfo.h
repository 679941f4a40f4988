// layout/base/SizingInfo.h: the stretch requests that rows, tables and scripts hand to the
// stretchy nodes below them: the box to reach, a size request and where the request's math axis
// lies.
#pragma once

#include <cstdint>

#include "layout/base/Glyph.h"

class CEqnNode;

class CSizingInfo : public CGlyph {
 public:
  enum : uint8_t { kOutside = 0, kInside = 1 };

  /// A copy of the target box.
  CSizingInfo(const CGlyph& box, int32_t request, uint8_t flag = kOutside)
      : CGlyph(box), m_request(request), m_flag(flag) {}

  /// The height of the request's math axis above the baseline, given an extra amount; 0 here.
  virtual int32_t GetAxisPos(int32_t extra) const;

  int32_t GetRequest() const { return m_request; }
  uint8_t GetFlag() const { return m_flag; }

  /// The ink of what the fence encloses, in the box's coordinates: whatever the delimiter rule
  /// allows over the box, a fence's size leaves none of it outside but for a pixel at either
  /// end. Without it, the rule alone holds.
  void SetInk(int32_t inkTop, int32_t inkBottom) { m_ink = {inkTop, inkBottom, true}; }
  bool HasInk() const { return m_ink.given; }
  int32_t GetInkTop() const { return m_ink.top; }
  int32_t GetInkBottom() const { return m_ink.bottom; }
  /// The ink of all the fence encloses, in the box's coordinates: tokens, scripts and cells too,
  /// which choose no size. A size is drawn a pixel or two off its centre where that keeps this
  /// ink inside it at both ends.
  void SetEnclosedInk(int32_t inkTop, int32_t inkBottom) { m_enclosed = {inkTop, inkBottom, true}; }
  bool HasEnclosedInk() const { return m_enclosed.given; }
  int32_t GetEnclosedInkTop() const { return m_enclosed.top; }
  int32_t GetEnclosedInkBottom() const { return m_enclosed.bottom; }
  /// The font size of a fence glyph at its own size that the content lies within, 0 when none:
  /// its own size is a fence of that size's, whose box TeX's fonts make the same for every fence.
  void SetOwnSizeFence(int32_t fontSize) { m_ownSizeFence = fontSize; }
  int32_t GetOwnSizeFence() const { return m_ownSizeFence; }

 private:
  struct SInk {
    int32_t top = 0, bottom = 0;
    bool given = false;
  };

  int32_t m_request;
  uint8_t m_flag;
  SInk m_ink, m_enclosed;
  int32_t m_ownSizeFence = 0;
};

/// A request whose axis is that of the issuing node's font size.
class COutsideSizingInfo : public CSizingInfo {
 public:
  COutsideSizingInfo(const CGlyph& box, int32_t request, const CEqnNode& node)
      : CSizingInfo(box, request, kOutside), m_node(node) {}

  /// (axis top + axis bottom + extra) / 2 of the size metrics at the node's font size.
  int32_t GetAxisPos(int32_t extra) const override;
  const CEqnNode& GetNode() const { return m_node; }

 private:
  const CEqnNode& m_node;
};

/// A request that carries its axis (tables issue it).
class CInsideSizingInfo : public CSizingInfo {
 public:
  CInsideSizingInfo(const CGlyph& box, int32_t request, int32_t axis)
      : CSizingInfo(box, request, kInside), m_axis(axis) {}

  int32_t GetAxisPos(int32_t) const override { return m_axis; }

 private:
  int32_t m_axis;
};
