// windowing/controls/ComboBox.h: combo boxes, bound to a dialog's items only.
#pragma once

#include <cstdint>

#include "windowing/controls/Control.h"

namespace Ulvo {

class CComboBoxOSControl : public virtual COSWindow {
 public:
  /// -1 when nothing is selected.
  int32_t GetSelection() const;
  void SetSelection(int32_t index) const;
  /// -1 inserts at the end; answers the index, or -1.
  int32_t InsertItem(int32_t index, const char* text) const;
  void Clear() const;
  /// The entry after `start` (-1: from the first) equal to the text, ignoring case; -1 for none.
  int32_t FindExact(int32_t start, const char* text) const;
  /// Empty for an index past the entries.
  CString GetItemText(int32_t index) const;
  int32_t GetCount() const;
};

class CComboBoxControl : public CControl, private CComboBoxOSControl {
 public:
  CComboBoxControl(CControlList& owner, int32_t id);
  /// Selection changes (event 12).
  bool HandleMessage(const SWindowMessage& message) override;
  using CComboBoxOSControl::Clear;
  using CComboBoxOSControl::FindExact;
  using CComboBoxOSControl::GetCount;
  using CComboBoxOSControl::GetItemText;
  using CComboBoxOSControl::GetSelection;
  using CComboBoxOSControl::InsertItem;
  using CComboBoxOSControl::SetSelection;
};

}  // namespace Ulvo
