// framework/text/StringStream.h: Ulvo::CStringStream, a stream over a framework string (not
// owned): markup is serialised into text through it, and the console programs write their usage
// texts through it with indentation. Its length is the string's length.
#pragma once

#include <cstdint>

#include "framework/text/Stream.h"
#include "framework/text/String.h"

namespace Ulvo {

class CStringStream : public CStream {
 public:
  /// The string must outlive the stream; the flags gain kStringMark and kTextKindMark. Open.
  explicit CStringStream(CString& string, uint32_t flags = 0);
  ~CStringStream() override;

  /// Reading at the end is false without failure; from a position beyond the string's end
  /// (after a zero byte was written) it fails the stream.
  bool Read(uint32_t count, void* buffer, uint32_t& read) override;
  /// Writes at the position, extending the string as needed; a zero byte ends the string's
  /// text there. Fails with E_NoAccess on a read-only stream.
  bool Write(uint32_t count, const void* buffer, uint32_t& written) override;
  /// A position beyond the end first extends the string with blanks.
  bool SetPos(uint32_t position) override;
  bool GetPos(uint32_t& position) override;
  /// A longer length appends blanks; a shorter one cuts the string (and the position).
  bool SetLength(uint32_t length) override;
  bool GetLength(uint32_t& length) override;

  const char* GetText() const { return m_string->GetText(); }
  CString& GetString() const { return *m_string; }

 protected:
  /// For derived streams over a string of their own, which they set with SetString.
  explicit CStringStream(uint32_t flags);
  void SetString(CString& string) { m_string = &string; }

 private:
  bool Resize(uint32_t length);

  CString* m_string;
  uint32_t m_position = 0;
};

}  // namespace Ulvo
