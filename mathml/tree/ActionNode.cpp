// mathml/tree/ActionNode.cpp: an maction's mouse handling and message text.

#include "mathml/tree/ActionNode.h"

#include "mathml/dictionaries/AttrKeywords.h"
#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/tree/IEqnLibMouseHost.h"
#include "mathml/values/EnumAttrVal.h"
#include "mathml/values/ScalarAttrVal.h"

#include "framework/text/TextConversions.h"
#include "platform/ComWrappers.h"

namespace {

namespace AttrKw = Ulvo::AttrKw;
using Ulvo::CActionType;

// Turns mouse button events on an maction into calls on the host, chosen by the action type.
// HandleEvent reads that type and passes presses to OnButtonDown, which serves toggles and links,
// and releases to OnButtonUp, which serves status lines, tooltips and highlights. Toggling keeps
// its state in the selection attribute, highlighting in m_flags, and both tell the host to update
// only after the state has changed.
void ShowText(IEqnLibMouseHost& host, const Ulvo::CWString& text, bool asTip) {
  CComBSTR bstr(text.GetText());
  if (asTip) {
    host.ShowTip(bstr);
  } else {
    host.ShowStatus(bstr);
  }
}

}  // namespace

CMactionNode::CMactionNode(int32_t origin) : CMathMLNode(&TagKw::Maction, origin) {}

CMactionNode::CMactionNode(std::initializer_list<CMathMLNode*> children)
    : CMathMLNode(&TagKw::Maction, kFromConversion) {
  for (CMathMLNode* child : children) {
    // A null entry leaves no gap: from {a, null, b}, b becomes the second child, the one
    // GetMessageText starts from.
    if (child != nullptr) InsertBefore(child, nullptr);
  }
}

const CMoNode* CMactionNode::GetCoreOperator() const {
  const CMathMLNode* first = GetFirstChild();
  return first != nullptr ? first->GetCoreOperator() : nullptr;
}

bool CMactionNode::IsSpaceLike() const {
  const CMathMLNode* first = GetFirstChild();
  return first != nullptr && first->IsSpaceLike();
}

Ulvo::CWString CMactionNode::GetMessageText() const {
  const CMathMLNode* node = GetFirstChild() != nullptr ? GetFirstChild()->GetNext() : nullptr;
  while (node != nullptr) {
    // The token test comes before the layout schema test and guards against a node without a tag,
    // which is then only descended through.
    if (node->GetTag() != nullptr && node->GetTag()->IsPresentationToken()) return node->GetText();
    if (node->IsLayoutSchema()) break;
    node = node->GetFirstChild();
  }
  return Ulvo::CWString();
}

void CMactionNode::HandleEvent(CSdEvent& event, IEqnLibMouseHost* host, uint32_t) {
  // Without a host nothing happens at all, so a toggle does not step its selection either.
  if (host == nullptr) return;
  const Ulvo::TEnumAttrVal<CActionType>* type = nullptr;
  LookupAttributeAs(&AttrKw::Actiontype, type);
  // A missing action type becomes kEmpty, which matches no branch in either handler, so the event
  // is ignored.
  const uint32_t action = type != nullptr ? type->GetValue() : CActionType::kEmpty;
  if (event.kind == CSdEvent::kButtonDown) {
    OnButtonDown(*host, action);
  } else if (event.kind == CSdEvent::kButtonUp) {
    const auto* mouse = dynamic_cast<const CMouseSdEvent*>(&event);
    // A release that is not a CMouseSdEvent counts as outside: it shows no text and ends a
    // highlight.
    OnButtonUp(*host, action, mouse != nullptr && mouse->inside);
  }
}

void CMactionNode::OnButtonDown(IEqnLibMouseHost& host, uint32_t action) {
  if (action == CActionType::kToggle) {
    const Ulvo::CPosIntAttrVal* selection = nullptr;
    LookupAttributeAs(&AttrKw::Selection, selection);
    const int32_t current = selection != nullptr ? selection->GetValue() : 0;
    int32_t children = 0;
    for (const CMathMLNode* child = GetFirstChild(); child != nullptr; child = child->GetNext()) ++children;
    // Selection counts from 1 and wraps: with 3 children, 2 gives 3 and 3 gives 1. A missing (0),
    // negative or too large value restarts at 1.
    const int32_t next = current >= 0 && current < children ? current + 1 : 1;
    // The new value is stored on this node and copied to the element before the host is told to
    // update, so that the update finds the new selection.
    GetOwnAttributes().Set(&AttrKw::Selection, std::make_unique<Ulvo::CPosIntAttrVal>(next));
    CopyAttributeToElement(&AttrKw::Selection);
    host.Update(IEqnLibMouseHost::kUpdateToggle);
  } else if (action == CActionType::kLink) {
    const Ulvo::CStringAttrVal* href = nullptr;
    LookupAttributeAs(&AttrKw::QxiHref, href);
    CComBSTR link(href != nullptr ? href->GetText().GetText() : u"");
    host.Navigate(link, 0);
    host.SetPressed(1);
    host.Update(IEqnLibMouseHost::kUpdateLink);
  }
}

void CMactionNode::OnButtonUp(IEqnLibMouseHost& host, uint32_t action, bool inside) {
  if (action == CActionType::kStatusline || action == CActionType::kTooltip) {
    const bool asTip = action == CActionType::kTooltip;
    // Starts nonzero so that a host that leaves the answer unset counts as a refusal; only an
    // answer of 0 lets the text be shown.
    LONG answer = -1;
    if (asTip) {
      host.QueryTip(&answer);
    } else {
      host.QueryStatus(&answer);
    }
    if (!inside || answer != 0) return;
    Ulvo::CWString text = GetMessageText();
    // Only the tip text is escaped as markup; the status line gets the characters as they are.
    if (asTip) Ulvo::EscapeMarkup(text);
    ShowText(host, text, asTip);
  } else if (action == CActionType::kHighlight) {
    // kPointerInside remembers the last state, so repeated releases on the same side cause no
    // further update.
    if (inside && (m_flags & kPointerInside) == 0) {
      m_flags |= kHighlighted | kPointerInside;
      host.Update(IEqnLibMouseHost::kUpdateHighlight);
    } else if (!inside && (m_flags & kPointerInside) != 0) {
      // The complement is computed as an int, so the cast brings it back to a byte: ~0x3 becomes
      // 0xFC, which clears both bits and keeps the others.
      m_flags &= static_cast<uint8_t>(~(kHighlighted | kPointerInside));
      host.Update(IEqnLibMouseHost::kUpdateHighlight);
    }
  }
}
