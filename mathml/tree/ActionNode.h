// mathml/tree/ActionNode.h: the node of an maction. It reacts to the mouse itself: a toggle
// steps its selection, a link navigates, a status line or tooltip shows the text of its second
// child, and a highlight follows the pointer in and out.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "mathml/tree/MathMLNode.h"

class CMactionNode final : public CMathMLNode {
 public:
  /// Bits of GetFlags.
  enum : uint8_t { kHighlighted = 0x1, kPointerInside = 0x2 };

  explicit CMactionNode(int32_t origin);
  /// Origin 1, the nodes appended in order.
  explicit CMactionNode(std::initializer_list<CMathMLNode*> children);
  /// Keeps both flag bits. Clone stays the base's: a plain node without them.
  CMactionNode(const CMactionNode& other) = default;

  const CMoNode* GetCoreOperator() const override;
  bool IsSpaceLike() const override;
  void HandleEvent(CSdEvent& event, IEqnLibMouseHost* host, uint32_t keys) override;

  /// The text of the token reached from the second child through first children; "" when
  /// there is no second child, a layout schema stands on the way or no token is reached.
  Ulvo::CWString GetMessageText() const;
  /// Layout draws the highlight while kHighlighted is set.
  uint8_t GetFlags() const { return m_flags; }

 private:
  void OnButtonDown(IEqnLibMouseHost& host, uint32_t action);
  void OnButtonUp(IEqnLibMouseHost& host, uint32_t action, bool inside);

  uint8_t m_flags = 0;
};
