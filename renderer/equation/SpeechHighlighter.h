// renderer/equation/SpeechHighlighter.h: speech-synchronised highlighting. While a speech engine
// reads an equation's speech string, each bookmark it reaches is handed back; the highlighter
// restores the layout nodes it coloured before and colours those the bookmark names, through
// their own render attributes: slots 0 and 2 the text colour, slots 1 and 3 the background
// (BkgndFill and BkgndFillColor). There is one highlighter in the process, bound to one
// equation; each highlighting speech string starts a new one.
//
// The equation is reached through IHighlightTarget, so that the highlighter needs neither the
// MathML tree nor the node kinds built on it: the equation maps a bookmark's node serial to a
// layout node and says which layout nodes draw single characters.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/Com.h"
#include "platform/GdiTypes.h"

class CEqnNode;
class CSpeechSettings;

/// What the highlighter asks of the equation it serves.
class IHighlightTarget {
 public:
  /// The MathML node of a bookmark, seen from the layout.
  struct SBookmarkNode {
    /// The node's layout node; for the math element, which has none, the layout tree's root;
    /// null when there is neither.
    CEqnNode* layoutNode = nullptr;
    /// For an mn whose text has at least 2 units and whose layout node draws one character:
    /// the text's length (its digits may stand in successive table entries); else 0.
    int32_t digitCount = 0;
  };

  /// False when no MathML node has the serial (1-based, in document order).
  virtual bool FindBookmarkNode(uint32_t serial, SBookmarkNode& node) = 0;
  /// Whether the layout node draws one character.
  virtual bool IsCharacterNode(const CEqnNode& node) const = 0;
  virtual bool HasMathMLTree() const = 0;
  /// Clears the laid-out flag and lays the equation out again.
  virtual HRESULT LayOutAgain() = 0;

 protected:
  ~IHighlightTarget() = default;
};

/// One highlight colour and the nodes it paints now.
struct CHighlightSlot {
  COLORREF m_color = 0;
  /// Not owned: nodes of the equation's layout tree.
  std::vector<CEqnNode*> m_nodes;
  /// Whether the first node coloured had the slot's attribute in its own list before.
  bool m_hadOwnValue = false;
  /// The attribute's value as the first node saw it before colouring.
  uint32_t m_previousValue = 0;
};

class CSpeechHighlighter {
 public:
  /// Slot s paints with the settings' highlight colour s.
  CSpeechHighlighter(IHighlightTarget& equation, const CSpeechSettings& settings);
  CSpeechHighlighter(const CSpeechHighlighter&) = delete;
  CSpeechHighlighter& operator=(const CSpeechHighlighter&) = delete;

  IHighlightTarget& GetEquation() const { return *m_equation; }
  const CHighlightSlot& GetSlot(int slot) const { return m_slots[slot]; }

  /// For every slot the bookmark flags: restores its nodes, then colours the nodes the bookmark
  /// names (the node, or part of it by the count). Nothing unless `equation` is this one's; a
  /// text that names no node only restores for the clear-all bookmark, which names none.
  void ApplyBookmark(IHighlightTarget& equation, std::u16string_view text);
  /// Drops the nodes without touching them: their layout tree is going away.
  void ForgetNodes();

 private:
  void ApplySlot(int slot, const std::vector<CEqnNode*>& nodes);

  IHighlightTarget* m_equation;
  std::array<CHighlightSlot, 4> m_slots;
};

/// The process's highlighter; null when there is none.
CSpeechHighlighter* GetSpeechHighlighter();
/// A new highlighter bound to `equation`; one that existed is destroyed with restore first.
void CreateSpeechHighlighter(IHighlightTarget& equation, const CSpeechSettings& settings);
/// With `restore`, ClearAllHighlights first; then the highlighter is freed (no node touched).
void DestroySpeechHighlighter(bool restore);
/// The clear-all bookmark through the owning equation's HighlightBookmark.
void ClearAllHighlights();
/// An equation's HighlightBookmark: E_FAIL unless the highlighter exists, belongs to `equation`
/// and the equation has a MathML tree, and the text is not empty. Otherwise applies the
/// bookmark, lays the equation out again, ends the highlighter after the clear-all bookmark,
/// and answers S_OK.
HRESULT HighlightBookmark(IHighlightTarget& equation, std::u16string_view text);
/// Whenever an equation deletes its layout tree: a highlighter bound to it forgets the nodes.
void ForgetHighlightedNodes(const IHighlightTarget& equation);

/// Whether a layout node draws one character.
using FIsCharacterNode = std::function<bool(const CEqnNode&)>;
/// The character nodes of a number whose digits stand in successive entries of a table: from
/// the entry holding `start` (the entry being the node just below the nearest table ancestor),
/// the first character node of `length` entries in a row. False, and `nodes` = {start}, when
/// there is no table above, the entries run out, or an entry holds no character node.
bool CollectDigitNodes(CEqnNode& start, int32_t length, const FIsCharacterNode& isCharacter,
                       std::vector<CEqnNode*>& nodes);
/// A bookmark's count applied to the nodes of its node (count 0 keeps them). A digit run keeps
/// the characters k / 4 to k / 4 + k % 4 (k = count - 1), clipped to the run; otherwise child k
/// of the first node replaces it when it has that many children.
void SelectBookmarkPart(uint32_t count, bool digitRun, std::vector<CEqnNode*>& nodes);
