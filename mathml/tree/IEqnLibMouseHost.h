// mathml/tree/IEqnLibMouseHost.h: the host that the caller of the renderer's mouse operations
// passes. The events reach the MathML nodes under the pointer, which follow links, show tips and
// status text and ask for a redraw through it; what the host does with that is its own affair.
#pragma once

#include "platform/Com.h"

/// Texts are BSTRs that the node frees after the call, so a host copies what it keeps. The nodes
/// ignore the results.
struct IEqnLibMouseHost : IUnknown {
  /// Codes of Update: what changed.
  enum : LONG { kUpdateLink = 0, kUpdateHighlight = 1, kUpdateToggle = 2 };

  virtual HRESULT Update(LONG code) = 0;
  /// `flags` is 0.
  virtual HRESULT Navigate(BSTR link, LONG flags) = 0;
  virtual HRESULT SetPressed(LONG pressed) = 0;
  virtual HRESULT ShowTip(BSTR text) = 0;
  /// A tip is shown only when `answer` is set to 0.
  virtual HRESULT QueryTip(LONG* answer) = 0;
  virtual HRESULT ShowStatus(BSTR text) = 0;
  /// Status text is shown only when `answer` is set to 0.
  virtual HRESULT QueryStatus(LONG* answer) = 0;

 protected:
  ~IEqnLibMouseHost() = default;
};
