// windowing/controls/ControlList.cpp: control lists, control groups and the radio-button group.

#include "windowing/controls/ControlList.h"

#include <algorithm>

#include "windowing/controls/Buttons.h"
#include "windowing/controls/Control.h"
#include "windowing/controls/CtrlEvent.h"

namespace Ulvo {

// Owns a window's controls and groups and routes control events among them. Both register
// themselves when constructed and unregister when destroyed, and since the list deletes what is
// still registered, they must come from new. An event visits the groups that contain its control's
// identifier, then the owner. Groups hold identifiers rather than pointers and look the control up
// at each use, so controls may come and go. The radio group builds on this to move the check mark
// after a click.
CControlList::~CControlList() {
  // Each destructor takes its entry out of the vector.
  while (!m_groups.empty()) delete m_groups.back();
  while (!m_controls.empty()) delete m_controls.back();
}

CBaseWindow* CControlList::GetWindow() const {
  // A list that is its own owner and does not answer for itself has no window.
  return m_owner && m_owner != this ? m_owner->GetWindow() : nullptr;
}

bool CControlList::DeliverControlEvent(CCtrlEvent&) { return false; }

void CControlList::RemoveControl(CControl* control) {
  auto it = std::find(m_controls.begin(), m_controls.end(), control);
  if (it != m_controls.end()) m_controls.erase(it);
}

void CControlList::RemoveGroup(CControlGroup* group) {
  auto it = std::find(m_groups.begin(), m_groups.end(), group);
  if (it != m_groups.end()) m_groups.erase(it);
}

CControl* CControlList::FindControl(int32_t id) const {
  for (CControl* control : m_controls) {
    if (control->GetId() == id) return control;
  }
  return nullptr;
}

bool CControlList::DispatchControlEvent(CCtrlEvent& event) {
  // A handler may add or remove groups: walk a copy.
  std::vector<CControlGroup*> groups = m_groups;
  for (CControlGroup* group : groups) {
    // An earlier handler may have deleted this group, so its pointer is looked up in the live list
    // before it is used. Groups added during the walk are not in the copy and miss this event.
    if (std::find(m_groups.begin(), m_groups.end(), group) == m_groups.end()) continue;
    if (group->Contains(event.GetControlId()) && group->HandleEvent(event)) return true;
  }
  // For a list that is its own owner this is a virtual call on itself, which reaches the derived
  // class's override.
  return m_owner ? m_owner->DeliverControlEvent(event) : false;
}

CControlGroup::CControlGroup(CControlList& list, int32_t first, int32_t last) : m_list(&list) {
  // The 64-bit counter lets the loop end when last is the largest int32_t; a 32-bit one would
  // overflow.
  for (int64_t id = first; id <= last; ++id) push_back(static_cast<int32_t>(id));
  list.AddGroup(this);
}

CControlGroup::CControlGroup(CControlList& list, const int32_t* ids, int count) : m_list(&list) {
  // A null array or a count below 1 gives an empty group, which is still registered.
  if (ids && count > 0) assign(ids, ids + count);
  list.AddGroup(this);
}

CControlGroup::~CControlGroup() { m_list->RemoveGroup(this); }

bool CControlGroup::HandleEvent(CCtrlEvent&) { return false; }

CControl* CControlGroup::GetControl(size_t index) const {
  return index < size() ? m_list->FindControl((*this)[index]) : nullptr;
}

CControl* CControlGroup::FindControl(int32_t id) const { return Contains(id) ? m_list->FindControl(id) : nullptr; }

bool CControlGroup::Contains(int32_t id) const { return std::find(begin(), end(), id) != end(); }

size_t CControlGroup::IndexOf(int32_t id) const { return static_cast<size_t>(std::find(begin(), end(), id) - begin()); }

void CControlGroup::ForEachControl(CVisitor& visitor) const {
  for (size_t i = 0; i < size(); ++i) {
    CControl* control = GetControl(i);
    // With members 5, 6 and 7 and no control 6, only 5 is visited. Show, Enable and MoveBy inherit
    // this, so a gap leaves the later members unchanged.
    if (!control) return;
    visitor.Visit(*control);
  }
}

namespace {

template <class F>
class TControlVisitor : public CControlGroup::CVisitor {
 public:
  explicit TControlVisitor(F f) : m_f(f) {}
  void Visit(CControl& control) override { m_f(control); }

 private:
  F m_f;
};

template <class F>
void ForEach(const CControlGroup& group, F f) {
  // The visitor lives only for this call, so the callers' lambdas can capture their arguments by
  // reference.
  TControlVisitor<F> visitor(f);
  group.ForEachControl(visitor);
}

}  // namespace

void CControlGroup::Show(bool show) const {
  ForEach(*this, [&](CControl& c) { c.Show(show); });
}

void CControlGroup::Enable(bool enable) const {
  ForEach(*this, [&](CControl& c) { c.Enable(enable); });
}

void CControlGroup::MoveBy(int32_t dx, int32_t dy) const {
  ForEach(*this, [&](CControl& c) { c.MoveBy(dx, dy); });
}

CRadioButtonControlGroup::CRadioButtonControlGroup(CControlList& list, int32_t first, int32_t last,
                                                   int32_t checkedId)
    : CControlGroup(list, first, last) {
  // The base constructor has already filled in the members. For 10 to 12, index 2 stands for
  // identifier 12, and a button made here binds to the dialog item of that identifier.
  for (size_t i = 0; i < GetCount(); ++i) {
    // The list owns what is made here.
    if (!GetControl(i)) new CRadioButtonControl(list, first + static_cast<int32_t>(i));
  }
  // For members 10 to 12, a checkedId of 99 gives index 3, which matches no button, so all start
  // unchecked.
  SetCheckedIndex(IndexOf(checkedId));
}

bool CRadioButtonControlGroup::HandleEvent(CCtrlEvent& event) {
  // DispatchControlEvent calls this only for identifiers the group contains, so the index is a
  // member's.
  if (event.GetId() == kCtrlEventClicked) SetCheckedIndex(IndexOf(event.GetControlId()));
  return false;
}

void CRadioButtonControlGroup::SetCheckedIndex(size_t index) const {
  for (size_t j = 0; j < GetCount(); ++j) {
    if (CRadioButtonControl* button = GetRadioButton(j)) button->SetChecked(j == index);
  }
}

size_t CRadioButtonControlGroup::GetCheckedIndex() const {
  for (size_t j = 0; j < GetCount(); ++j) {
    CRadioButtonControl* button = GetRadioButton(j);
    if (button && button->IsChecked()) return j;
  }
  return 0;
}

CRadioButtonControl* CRadioButtonControlGroup::GetRadioButton(size_t index) const {
  // The cast gives null both for a missing control and for one of another kind under a member's
  // identifier; callers skip either.
  return dynamic_cast<CRadioButtonControl*>(GetControl(index));
}

}  // namespace Ulvo
