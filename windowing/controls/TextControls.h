// windowing/controls/TextControls.h: edit fields and static texts: their native sides and
// controls, and the line-end form that multi-line edit fields show.
#pragma once

#include <cstdint>

#include "windowing/controls/Control.h"

namespace Ulvo {

struct CEditTextOptions {
  /// 0: the system's largest limit.
  int32_t textLimit = 0;
  bool multiLine = false;
  bool wantReturn = false;
  bool password = false;
};

enum class CStaticTextAlignment : int32_t { kLeft = 0, kRight = 1, kCentred = 2 };

class CEditTextOSControl : public virtual COSWindow {
 public:
  void SetLimit(int32_t limit) const;
  void SetSelection(int32_t start, int32_t end) const;
};

class CEditTextControl : public CControl, private CEditTextOSControl {
 public:
  static constexpr int kDefaultHeight = 20;
  /// `text` may be null; a limit of 0 leaves the system's.
  CEditTextControl(CControlList& owner, int32_t id, const char* text, int32_t textLimit);
  CEditTextControl(CControlList& owner, int32_t id, int x, int y, int width, int height, const char* text,
                   const CEditTextOptions& options);
  /// Focus (event 9); a lost focus posts the deferred check.
  bool HandleMessage(const SWindowMessage& message) override;
  using CEditTextOSControl::SetLimit;
  using CEditTextOSControl::SetSelection;

  /// The text with every line end (CR LF, a lone CR, a lone LF) made CR LF.
  static CString ToEditLineEnds(const char* text);
};

class CStaticTextOSControl : public virtual COSWindow {};

class CStaticTextControl : public CControl, private CStaticTextOSControl {
 public:
  static constexpr int kDefaultHeight = 18;
  /// `text` may be null.
  CStaticTextControl(CControlList& owner, int32_t id, const char* text);
  CStaticTextControl(CControlList& owner, int32_t id, int x, int y, int width, int height, const char* text,
                     CStaticTextAlignment alignment);
};

}  // namespace Ulvo
