// layout/nodes/FractEqnNode.h: CFractEqnNode, the fraction: a numerator over a denominator with a
// bar centred on the math axis between them (without the bar, at a typesetter's shifts for a
// fraction without a rule), or the two side by side with a slash between (bevelled). The node
// makes its bar itself, on the first layout that finds none.
#pragma once

#include <cstdint>

#include "layout/base/EqnNode.h"

class CBarEqnNode;

class CFractEqnNode : public CEqnNode {
 public:
  /// Horizontal alignment of a part under a bar.
  enum EAlign : int32_t { kAlignLeft = 0, kAlignCentre = 1, kAlignRight = 2 };
  /// Bar fraction; slash fraction; slash fraction that answers anchor queries through its parts.
  enum EKind : int32_t { kBarKind = 0, kSlashKind = 1, kAnchoredSlashKind = 2 };

  /// Appends the numerator, then the denominator, when given; a denominator without a numerator
  /// is deleted. Both are owned. The defaults are what the mfrac builder starts from.
  explicit CFractEqnNode(int32_t numeratorAlign = kAlignCentre, int32_t denominatorAlign = kAlignCentre,
                         int32_t kind = kBarKind, bool showBar = true, CEqnNode* numerator = nullptr,
                         CEqnNode* denominator = nullptr);

  /// Places the parts and the bar by the kind; kinds outside 0 to 2 lay out nothing. Never an
  /// overflow.
  bool Layout(int32_t width) override;
  /// Three bands: the numerator's box, the bar's (zeros without a bar), the denominator's.
  void GetBounds(int32_t side, Ulvo::BandProfile& outline) const override;
  /// For the anchored slash kind: kind 0 asks the numerator, kind 5 the denominator; else false.
  bool FindAnchorPart(int32_t kind) const override;
  /// The numerator's answer.
  bool IsStretchable() const override;

  /// The parts' font size in percent of the fraction's style's, as the builder reduced it: TeX
  /// shifts the parts by lengths of the style's size. 100 until set.
  void SetPartScale(double percent) { m_partScale = percent; }

  int32_t GetNumeratorAlignment() const { return m_numeratorAlign; }
  int32_t GetDenominatorAlignment() const { return m_denominatorAlign; }
  int32_t GetKind() const { return m_kind; }
  bool GetShowBar() const { return m_showBar; }

  /// Each marks the node and its ancestors for layout.
  void SetNumeratorAlignment(int32_t code);
  void SetDenominatorAlignment(int32_t code);
  /// A change deletes the bar and marks the node and its ancestors for layout, which makes the
  /// bar of the new kind.
  void SetKind(int32_t kind);
  /// A change deletes the bar and marks the node and its ancestors for layout, which makes one
  /// when the flag is set.
  void SetShowBar(bool show);

  /// The first and second children; null when absent.
  CEqnNode* GetNumerator() const;
  CEqnNode* GetDenominator() const;
  /// The third child when it is a bar, else null.
  CBarEqnNode* GetBar() const;

 private:
  void DeleteBar();
  void LayoutWithBar(CEqnNode& numerator, CEqnNode& denominator);
  /// The font size of the fraction's style: its own is its parts'.
  int32_t GetStyleSize() const;
  /// The parts on the span of width w from `start`, without a rule between them: TeX's shifts at
  /// the style's font `size` and a clearance of rule widths `thick`.
  void PlaceWithoutRule(CEqnNode& numerator, CEqnNode& denominator, int32_t start, int32_t w, int32_t size,
                        int32_t thick);
  struct SSlashMetrics;
  void LayoutWithSlash(CEqnNode& numerator, CEqnNode& denominator);
  void LayoutWithSlashLeftToRight(CEqnNode& numerator, CEqnNode& denominator, const SSlashMetrics& m);
  void LayoutWithSlashRightToLeft(CEqnNode& numerator, CEqnNode& denominator, const SSlashMetrics& m);
  int32_t GetBarThickness() const;
  /// Makes the bar of the kind as the third child when the bar is shown and there is no third
  /// child yet.
  void EnsureBar();

  int32_t m_numeratorAlign;
  int32_t m_denominatorAlign;
  int32_t m_kind;
  bool m_showBar;
  double m_partScale = 100;
};
