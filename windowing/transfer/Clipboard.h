// windowing/transfer/Clipboard.h: the registered clipboard formats under which MathML text is
// exchanged, and Ulvo::CClipboard, a scoped access to the native clipboard for text, rich text
// and metafile pictures. Access objects share one opening: the first that opens the clipboard
// and every one made while it is open count as its users, and the clipboard closes when the
// last of them goes.
#pragma once

#include <cstdint>

#include "framework/text/String.h"
#include "platform/GlobalMemory.h"

namespace Ulvo {

class CPicture;

/// Registered on first use ("MathML", "MathML Presentation", "MathML Content"); 0 when the
/// registration failed, and tried again at the next call.
uint32_t GetMathMLClipboardFormat();
uint32_t GetMathMLPresentationClipboardFormat();
uint32_t GetMathMLContentClipboardFormat();
/// "Rich Text Format".
uint32_t GetRichTextClipboardFormat();

class CClipboard {
 public:
  /// Kinds NextFormat answers.
  enum : int { kNone = 0, kText = 1, kRichText = 2, kPicture = 3 };

  /// Opens the clipboard unless an access object holds it open already.
  CClipboard();
  /// Closes the clipboard when this is its last user.
  ~CClipboard();
  CClipboard(const CClipboard&) = delete;
  CClipboard& operator=(const CClipboard&) = delete;

  /// Whether this object shares an open clipboard.
  bool IsOpen() const { return m_user; }
  bool Empty();
  /// The next text, rich-text or picture format (from the first unless `resume`); kNone after
  /// the last, after which a resumed walk starts again.
  int NextFormat(bool resume);
  /// The text up to its first NUL; false, and an empty text, when there is none.
  bool GetText(CString& text) const;
  bool GetRichText(CString& text) const;
  /// The clipboard takes a copy; false when it refuses it (nothing is left behind then).
  bool SetText(const char* text);
  bool SetRichText(const char* text);
  bool GetPicture(CPicture& picture) const;
  /// The block the clipboard took; null when it refused it (nothing is left behind then).
  HGLOBAL SetPicture(const CPicture& picture);

 private:
  static bool GetString(uint32_t format, CString& text);
  static bool SetString(uint32_t format, const char* text);

  bool m_user = false;
};

}  // namespace Ulvo
