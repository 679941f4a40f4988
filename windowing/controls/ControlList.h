// windowing/controls/ControlList.h: Ulvo::CControlList, the controls and control groups of a
// window (it owns them), the control groups over ranges or lists of identifiers, and the
// radio-button group that keeps one button of a range checked. A control event goes first to
// the groups holding the control, then, unless one claims it, to the list's owner.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Ulvo {

class CBaseWindow;
class CControl;
class CControlGroup;
class CCtrlEvent;
class CRadioButtonControl;

class CControlList {
 public:
  /// A window's list is its own owner.
  explicit CControlList(CControlList* owner) : m_owner(owner) {}
  CControlList(const CControlList&) = delete;
  CControlList& operator=(const CControlList&) = delete;
  /// Deletes the groups, the last first, then the controls, the last first.
  virtual ~CControlList();

  /// The owner's window; null without an owner.
  virtual CBaseWindow* GetWindow() const;
  /// The owner's handling of an event that no group claimed; false here.
  virtual bool DeliverControlEvent(CCtrlEvent& event);

  /// Called by the constructors and destructors of controls and groups.
  void AddControl(CControl* control) { m_controls.push_back(control); }
  void AddGroup(CControlGroup* group) { m_groups.push_back(group); }
  void RemoveControl(CControl* control);
  void RemoveGroup(CControlGroup* group);

  /// The first registered control with the identifier, or null.
  CControl* FindControl(int32_t id) const;
  /// The groups holding the control in registration order, then the owner.
  bool DispatchControlEvent(CCtrlEvent& event);

  size_t GetControlCount() const { return m_controls.size(); }
  CControl* GetControlAt(size_t index) const { return m_controls[index]; }
  size_t GetGroupCount() const { return m_groups.size(); }

 protected:
  CControlList* GetOwner() const { return m_owner; }
  void SetOwner(CControlList* owner) { m_owner = owner; }

 private:
  CControlList* m_owner;
  std::vector<CControl*> m_controls;
  std::vector<CControlGroup*> m_groups;
};

/// A set of control identifiers, in order; the list owns the group.
class CControlGroup : private std::vector<int32_t> {
 public:
  class CVisitor {
   public:
    virtual ~CVisitor() = default;
    virtual void Visit(CControl& control) = 0;
  };

  /// Members first to last; a last below first gives no members.
  CControlGroup(CControlList& list, int32_t first, int32_t last);
  CControlGroup(CControlList& list, const int32_t* ids, int count);
  CControlGroup(const CControlGroup&) = delete;
  CControlGroup& operator=(const CControlGroup&) = delete;
  virtual ~CControlGroup();

  /// False: the event goes on.
  virtual bool HandleEvent(CCtrlEvent& event);

  size_t GetCount() const { return size(); }
  /// Null past the members or when the list has no such control.
  CControl* GetControl(size_t index) const;
  CControl* FindControl(int32_t id) const;
  bool Contains(int32_t id) const;
  /// The member count when absent.
  size_t IndexOf(int32_t id) const;
  /// Index 0 upwards, stopping at the first member whose control is missing.
  void ForEachControl(CVisitor& visitor) const;
  void Show(bool show) const;
  void Enable(bool enable) const;
  void MoveBy(int32_t dx, int32_t dy) const;

 protected:
  CControlList& GetList() const { return *m_list; }

 private:
  CControlList* m_list;
};

/// Radio buttons first..last, created for members the list lacks; a click checks its button
/// and unchecks the others.
class CRadioButtonControlGroup : private CControlGroup {
 public:
  CRadioButtonControlGroup(CControlList& list, int32_t first, int32_t last, int32_t checkedId);

  /// Always false, so that the click also reaches later groups and the window.
  bool HandleEvent(CCtrlEvent& event) override;

  /// An index that is no member's unchecks them all.
  void SetCheckedIndex(size_t index) const;
  void SetCheckedId(int32_t id) const { SetCheckedIndex(IndexOf(id)); }
  /// The first checked member; 0 when none is checked.
  size_t GetCheckedIndex() const;
  CRadioButtonControl* GetRadioButton(size_t index) const;

  using CControlGroup::Contains;
  using CControlGroup::Enable;
  using CControlGroup::GetControl;
  using CControlGroup::GetCount;
  using CControlGroup::IndexOf;
  using CControlGroup::MoveBy;
  using CControlGroup::Show;
};

}  // namespace Ulvo
