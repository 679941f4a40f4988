// layout/nodes/AdornEqnNode.h: CAdornEqnNode, a base with things attached around it: sub- and
// superscripts on either side (msub, msup, msubsup, mmultiscripts), limits and accents under and
// over it (munder, mover, munderover), combining marks on a character, and the marks of
// elementary math.
//
// The base is the first child; every later child belongs, in order, to an attachment record
// that has a node. Layout places the scripts of each side (shifts from the base, italic slant,
// kerning into the base's ink, a minimum gap between sub- and superscript), then the stacks
// under and over the base, then centred overlays; then it hands its box to its stretchy parts
// and, when one of them changed, lays them out again and places everything once more. The
// placement of one group is done by the direction groups of AdornDir.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "layout/base/PadEqnNode.h"

/// Where and how one thing is attached.
struct SAdornAttachment {
  int32_t position = 0;
  uint32_t flags = 0;

  friend bool operator==(const SAdornAttachment&, const SAdornAttachment&) = default;
};

class CAdornEqnNode : public CHiddenToStretchEqnNode {
 public:
  /// Kind flags.
  enum : int32_t {
    /// Sub/superscript pairs are aligned with each other; empty slots are allowed.
    kMultiscript = 1,
    /// The base is a large operator: scripts take the places of limits.
    kLargeOpBase = 2,
  };
  /// Positions.
  enum : int32_t {
    kOver = 0,
    kLeftSuperscript = 1,
    kLeftSubscript = 2,
    kUnder = 3,
    kRightSubscript = 4,
    kRightSuperscript = 5,
    kCentred = 6,
    /// 7 to 10: marks without a node.
    kFirstMark = 7,
    kLastMark = 10,
  };
  /// Attachment flags.
  enum : uint32_t {
    kNodelessMark = 1,
    kEmptySlot = 2,
    kAccent = 4,
  };
  /// Direction codes passed to the base's GetAlignOffset, GetCoreNode and GetHorizAnchor.
  enum : int32_t {
    kDirRightSub = 0,
    kDirRightSup = 1,
    kDirLeftSub = 3,
    kDirLeftSup = 4,
    kDirOver = 5,
    kDirUnder = 6,
    kDirLimitSub = 8,
    kDirLimitSup = 9,
    kDirCentred = 10,
  };
  /// Layout states (GetStoredCount): 2 while the children are laid out again after a stretch.
  enum : int32_t { kStateIdle = 0, kStateAgain = 2 };

  /// Takes the base (may be null) as the first child.
  CAdornEqnNode(CEqnNode* base, int32_t kind);

  int32_t GetKind() const { return m_kind; }
  const CAdornEqnNode* AsAdorn() const final { return this; }
  /// Whether the node is a script: a child of a script node after the first, its base.
  static bool IsScript(const CEqnNode& node);
  /// The first child unless every child belongs to an attachment; null without one.
  CEqnNode* GetBase() const;

  /// Stores the record and appends the node (may be null). A record that does not fit its
  /// position becomes a right superscript (with a node) or a node-less mark (without one):
  /// positions 0, 3 and 6 take a node and neither flag 1 nor 2; 1, 2, 4 and 5 a node without
  /// flag 1, or, with flag 2 and on a multiscript node only, no node; 7-10 no node and flag 1
  /// without flag 2.
  void Attach(int32_t position, CEqnNode* node, uint32_t flags);
  size_t GetAttachmentCount() const { return m_records.size(); }
  const SAdornAttachment& GetAttachment(size_t index) const { return m_records[index]; }
  bool HasAttachmentAt(int32_t position) const;
  /// The record of an attached child; null for the base and for a node that is no child.
  const SAdornAttachment* GetAttachmentOf(const CEqnNode& child) const;
  /// Whether an accent stands over the base.
  bool HasAccentOver() const;
  /// TeX's script space, which a row puts after the scripts that follow the base in its reading
  /// order (a mirrored row's scripts stand left of the base); 0 without such a script.
  int32_t GetScriptSpaceAfter(bool rightToLeft) const;

  /// Places base and attachments; never an overflow. Without a base the box is empty.
  bool Layout(int32_t width) override;
  int32_t GetStoredCount() const override { return m_state; }
  /// For a subscript (codes 0 and 3) over an accented-only base, and a superscript (1 and 4)
  /// under a base with only under parts, the base's core: scripts kern against the letter, not
  /// the accent. Otherwise this node.
  CEqnNode* GetCoreNode(int32_t code) override;
  /// The anchor of what stands over or under the node: the base's over a base with nothing but
  /// marks, else the box centre. The other two: the base's; without a base false and the default.
  int32_t GetHorizAnchor(int32_t kind, int32_t y) const override;
  bool FindAnchorPart(int32_t kind) const override;
  bool GetLargeOpCenter(int32_t& y) const override;
  /// The base's effective class; 0 without a base.
  int32_t GetSpacingClass(int32_t side) const override;
  /// What a row leaves out of the box when it places the node: on each side the part that only
  /// accents with their skew take (overhang), and, with nothing but accents beside the base, the
  /// base's ink beyond its origin and advance (bearing), so that the base stands as alone.
  struct SAccentInsets {
    int32_t overhangLeft = 0, overhangRight = 0;
    int32_t bearingLeft = 0, bearingRight = 0;
  };
  const SAccentInsets& GetAccentInsets() const { return m_accentInsets; }
  void SetAccentInsets(const SAccentInsets& insets) { m_accentInsets = insets; }

 private:
  int32_t m_kind;
  std::vector<SAdornAttachment> m_records;
  /// Attachments with a node: the children after the base.
  size_t m_attachedNodes = 0;
  int32_t m_state = kStateIdle;
  SAccentInsets m_accentInsets;
};
