// windowing/controls/Buttons.h: push buttons, check boxes and radio buttons: the native sides
// (typed operations on a "BUTTON" window) and the controls that pair them with the framework.
// Check states are the framework's: 0 checked, 1 mixed, 2 unchecked.
#pragma once

#include <cstdint>

#include "windowing/controls/Control.h"

namespace Ulvo {

class CPushButtonOSControl : public virtual COSWindow {
 public:
  /// Becomes the parent's default button and takes the focus.
  void MakeDefault() const;
};

class CCheckboxOSControl : public virtual COSWindow {
 public:
  /// 0 checked, 1 mixed, anything else unchecked.
  void SetState(int32_t state) const;
  int32_t GetState() const;
};

class CRadioButtonOSControl : public virtual COSWindow {
 public:
  void SetChecked(bool checked) const;
  bool IsChecked() const;
};

class CPushButtonControl : public CControl, private CPushButtonOSControl {
 public:
  static constexpr int kDefaultHeight = 24;
  CPushButtonControl(CControlList& owner, int32_t id);
  /// A height of 0 gives the default height.
  CPushButtonControl(CControlList& owner, int32_t id, int x, int y, int width, int height, const char* text,
                     bool defaultButton);
  /// Clicks (event 8) and focus (event 9); a lost focus posts the deferred check.
  bool HandleMessage(const SWindowMessage& message) override;
  using CPushButtonOSControl::MakeDefault;
};

class CCheckboxControl : public CControl, private CCheckboxOSControl {
 public:
  static constexpr int kDefaultHeight = 20;
  CCheckboxControl(CControlList& owner, int32_t id, int32_t state);
  CCheckboxControl(CControlList& owner, int32_t id, int x, int y, int width, int height, const char* text,
                   int32_t state);
  bool HandleMessage(const SWindowMessage& message) override;
  using CCheckboxOSControl::GetState;
  using CCheckboxOSControl::SetState;
};

/// Not automatic: a radio group moves the check mark.
class CRadioButtonControl : public CControl, private CRadioButtonOSControl {
 public:
  static constexpr int kDefaultHeight = 20;
  CRadioButtonControl(CControlList& owner, int32_t id);
  CRadioButtonControl(CControlList& owner, int32_t id, int x, int y, int width, int height, const char* text);
  bool HandleMessage(const SWindowMessage& message) override;
  using CRadioButtonOSControl::IsChecked;
  using CRadioButtonOSControl::SetChecked;
};

}  // namespace Ulvo
