// renderer/equation/SpeechHighlighter.cpp: bookmarks applied to layout nodes, and the process's
// one highlighter.

#include "renderer/equation/SpeechHighlighter.h"

#include "renderer/equation/SpeechBookmark.h"
#include "renderer/records/SpeechSettings.h"
#include "layout/base/EqnNode.h"
#include "layout/base/RenderAttrKeys.h"
#include "layout/tables/TableEqnNode.h"

#include <algorithm>
#include <memory>

namespace {

// Colours the layout nodes a speech bookmark names and restores those coloured before, through a
// single highlighter held for the whole process. A bookmark enters through HighlightBookmark, is
// resolved to layout nodes, narrowed by its count and applied to each flagged slot, after which
// the equation is laid out again. Slots remember raw pointers into the layout tree, so the nodes
// must be forgotten before that tree is deleted. Clearing takes the same path with the clear-all
// bookmark, which also ends the highlighter.
std::unique_ptr<CSpeechHighlighter>& TheSpeechHighlighter() {
  static std::unique_ptr<CSpeechHighlighter> highlighter;
  return highlighter;
}

bool IsBackgroundSlot(int slot) { return slot == 1 || slot == 3; }

const CRenderAttrKey& SlotKey(int slot) {
  return IsBackgroundSlot(slot) ? RenderAttr::BkgndFillColor : RenderAttr::TextColor;
}

// A changed attribute must reach the next layout and drawing.
void PrepareForChange(CEqnNode& node) {
  node.InvalidateAncestors(nullptr);
  node.ResetSubtreeLayout();
}

// Gives null when the node has `index` children or fewer.
CEqnNode* ChildAt(CEqnNode& node, uint32_t index) {
  CEqnNode* child = node.GetFirstChild();
  for (uint32_t i = 0; child != nullptr && i < index; ++i) child = child->GetNext();
  return child;
}

}  // namespace

CSpeechHighlighter::CSpeechHighlighter(IHighlightTarget& equation, const CSpeechSettings& settings)
    : m_equation(&equation) {
  for (int s = 0; s < 4; ++s) {
    m_slots[s].m_color = settings.highlightColors[s];
    m_slots[s].m_previousValue = settings.highlightColors[s];
  }
}

void CSpeechHighlighter::ApplyBookmark(IHighlightTarget& equation, std::u16string_view text) {
  if (&equation != m_equation) return;
  const CSpeechBookmark bookmark = CSpeechBookmark::Read(text);
  IHighlightTarget::SBookmarkNode found;
  const bool named = bookmark.GetSerial() != 0 && equation.FindBookmarkNode(bookmark.GetSerial(), found);
  // A bookmark whose serial is 0 or unknown leaves the present highlights as they are, unless it
  // is the clear-all one.
  if (!named && !bookmark.IsClearAll()) return;

  std::vector<CEqnNode*> nodes;
  bool digitRun = false;
  // A named node without a layout node leaves the list empty, so the flagged slots are restored
  // and nothing new is coloured.
  if (named && found.layoutNode != nullptr) {
    if (found.digitCount >= 2) {
      digitRun = CollectDigitNodes(
          *found.layoutNode, found.digitCount,
          [&equation](const CEqnNode& node) { return equation.IsCharacterNode(node); }, nodes);
    } else {
      nodes.push_back(found.layoutNode);
    }
  }
  // If the digits could not be collected, `digitRun` is false and the count picks a child of the
  // node instead.
  SelectBookmarkPart(bookmark.GetCount(), digitRun, nodes);
  for (int s = 0; s < 4; ++s) {
    if (bookmark.HasSlot(s)) ApplySlot(s, nodes);
  }
}

void CSpeechHighlighter::ApplySlot(int slot, const std::vector<CEqnNode*>& nodes) {
  CHighlightSlot& state = m_slots[slot];
  const CRenderAttrKey& key = SlotKey(slot);
  const bool background = IsBackgroundSlot(slot);
  // The old nodes are restored before the new ones are examined. The same node may be in both
  // lists, and its saved value would otherwise be the highlight colour.
  for (CEqnNode* node : state.m_nodes) {
    PrepareForChange(*node);
    if (state.m_hadOwnValue) {
      node->SetColor(key, state.m_previousValue);
      continue;
    }
    if (background) node->Remove(RenderAttr::BkgndFill);
    node->Remove(key);
  }
  state.m_nodes = nodes;
  if (nodes.empty()) return;
  // Has asks about the node's own attribute list, which decides whether a later restore sets the
  // old value or removes the attribute. Both reads must come before the colouring below.
  state.m_hadOwnValue = nodes.front()->CRenderAttrList::Has(key);
  state.m_previousValue = nodes.front()->GetRenderAttr(key).GetColor();
  for (CEqnNode* node : nodes) {
    PrepareForChange(*node);
    if (background) node->SetBool(RenderAttr::BkgndFill, true);
    node->SetColor(key, state.m_color);
  }
}

void CSpeechHighlighter::ForgetNodes() {
  // With the lists empty, the next ApplySlot has nothing to restore and so follows no pointer into
  // the deleted tree.
  for (CHighlightSlot& slot : m_slots) slot.m_nodes.clear();
}

CSpeechHighlighter* GetSpeechHighlighter() { return TheSpeechHighlighter().get(); }

void CreateSpeechHighlighter(IHighlightTarget& equation, const CSpeechSettings& settings) {
  // The old highlighter alone knows which nodes it coloured, so it must restore them before it is
  // replaced.
  if (TheSpeechHighlighter()) DestroySpeechHighlighter(true);
  TheSpeechHighlighter() = std::make_unique<CSpeechHighlighter>(equation, settings);
}

void DestroySpeechHighlighter(bool restore) {
  if (!TheSpeechHighlighter()) return;
  // The clear-all bookmark may end the highlighter itself.
  if (restore) ClearAllHighlights();
  // Clearing may already have emptied the pointer through HighlightBookmark; resetting it again
  // does nothing.
  TheSpeechHighlighter().reset();
}

void ClearAllHighlights() {
  CSpeechHighlighter* highlighter = GetSpeechHighlighter();
  if (highlighter == nullptr) return;
  // The text is kept in a local because the call below takes only a view of it.
  const Ulvo::CWString text = FormatCurrentBookmark();
  (void)HighlightBookmark(highlighter->GetEquation(), text.View());
}

HRESULT HighlightBookmark(IHighlightTarget& equation, std::u16string_view text) {
  CSpeechHighlighter* highlighter = GetSpeechHighlighter();
  if (highlighter == nullptr || &highlighter->GetEquation() != &equation || !equation.HasMathMLTree()) return E_FAIL;
  if (text.empty()) return E_FAIL;
  try {
    // The attributes change first, so that the layout that follows picks them up.
    highlighter->ApplyBookmark(equation, text);
    (void)equation.LayOutAgain();
    // Every coloured node has just been restored: ending the highlighter must not restore again.
    if (IsClearAllBookmark(text)) DestroySpeechHighlighter(false);
    return S_OK;
  } catch (...) {
    // Exceptions end here and reach the caller as an HRESULT.
    return E_FAIL;
  }
}

void ForgetHighlightedNodes(const IHighlightTarget& equation) {
  CSpeechHighlighter* highlighter = GetSpeechHighlighter();
  if (highlighter != nullptr && &highlighter->GetEquation() == &equation) highlighter->ForgetNodes();
}

bool CollectDigitNodes(CEqnNode& start, int32_t length, const FIsCharacterNode& isCharacter,
                       std::vector<CEqnNode*>& nodes) {
  auto fail = [&] {
    // Drops the characters gathered so far, so that a failed run never leaves a partial list.
    nodes.assign(1, &start);
    return false;
  };
  nodes.clear();
  CEqnNode* entry = &start;
  // Climbs until the parent is a table, which makes `entry` the table's direct child. Reaching a
  // node without a parent means there is no table above.
  while (entry->GetParent() != nullptr && dynamic_cast<const CTableEqnNode*>(entry->GetParent()) == nullptr) {
    entry = entry->GetParent();
  }
  if (entry->GetParent() == nullptr) return fail();
  for (int32_t i = 0; i < length; ++i, entry = entry->GetNext()) {
    if (entry == nullptr) return fail();
    CEqnNode* character = entry;
    // Follows first children only, so a character that sits behind a first sibling is not found.
    while (!isCharacter(*character)) {
      character = character->GetFirstChild();
      if (character == nullptr) return fail();
    }
    nodes.push_back(character);
  }
  return true;
}

void SelectBookmarkPart(uint32_t count, bool digitRun, std::vector<CEqnNode*>& nodes) {
  if (count == 0 || nodes.empty()) return;
  const uint32_t k = count - 1;
  if (digitRun) {
    // Count 7 gives k = 6, so first = 1 and last = 3: the second to fourth characters stay. In a
    // run of three only the second and third are left.
    const size_t first = k / 4;
    const size_t last = first + k % 4;
    // The tail is cut before the head, while `last` still counts from the start of the run. A
    // `first` beyond the run empties the list.
    if (nodes.size() > last + 1) nodes.resize(last + 1);
    nodes.erase(nodes.begin(), nodes.begin() + static_cast<std::ptrdiff_t>(std::min(first, nodes.size())));
    return;
  }
  // A child number past the last child leaves the whole node selected.
  if (CEqnNode* child = ChildAt(*nodes.front(), k)) nodes.front() = child;
}
