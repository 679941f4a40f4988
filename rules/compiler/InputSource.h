// rules/compiler/InputSource.h: where rule sources come from. An input source opens a rule file
// by name (relative to a folder, or to the file that includes it) and hands back a source
// entry, which the compiler context then owns and reads character by character.
//
// Text encodings: UTF-8 and UTF-16 of either byte order are recognised by their byte-order
// mark; text without one is read in the system code page (UTF-8 here). Line breaks of any
// convention reach the reader as line feeds. A NUL character ends a source's text.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "framework/files/FSPath.h"
#include "framework/text/String.h"

namespace Ulvo {

class CStream;

/// One open rule source: its stream, its full name and the current line. The entry reads its
/// stream one line ahead, so that the rest of the current line can be shown in messages
/// without moving the stream.
class CSourceEntry {
 public:
  /// The stream is deleted with the entry when `ownsStream` is set. `name` is the full path
  /// (native text), used in messages and in the program's list of included files.
  CSourceEntry(CStream* stream, bool ownsStream, const char* name);
  /// An entry over text already decoded, without carriage returns or NUL characters.
  CSourceEntry(std::u16string text, bool unicode, const char* name);
  ~CSourceEntry();
  CSourceEntry(const CSourceEntry&) = delete;
  CSourceEntry& operator=(const CSourceEntry&) = delete;

  const CString& GetName() const { return *m_name; }
  /// The name, shared with the source positions made while reading this entry.
  const std::shared_ptr<const CString>& GetSharedName() const { return m_name; }
  /// From 1; a line feed counts before it is handed on.
  int32_t GetLine() const { return m_line; }
  /// A read has met the end of the text (or a NUL).
  bool HasReachedEnd() const { return m_ended; }
  /// The stream started with a UTF-8 or UTF-16 byte-order mark.
  bool IsUnicode() const;

  /// The next character; 0 at the end of the text (and at a NUL), again on every later read.
  char16_t ReadChar() {
    if (m_position >= m_lineLength && !FillLine()) return 0;
    char16_t c = m_lineText[m_position++];
    if (c == u'\n') ++m_line;
    return c;
  }
  /// Takes the next character when it is neither a line break nor a NUL nor past the buffered
  /// line: the reader's common case, which leaves the line count alone.
  bool ReadPlainChar(char16_t& c) {
    if (m_position >= m_lineLength) return false;
    char16_t next = m_lineText[m_position];
    if (next == 0 || next == u'\n' || next == u'\r') return false;
    ++m_position;
    c = next;
    return true;
  }
  /// Takes the characters that follow on the buffered line while `take` accepts them, stopping
  /// before a line break or NUL: ReadPlainChar over a whole run at once.
  template <class FTake>
  std::u16string_view TakePlainWhile(FTake take) {
    int start = m_position;
    while (m_position < m_lineLength) {
      char16_t next = m_lineText[m_position];
      if (next == 0 || next == u'\n' || next == u'\r' || !take(next)) break;
      ++m_position;
    }
    return std::u16string_view(m_lineText + start, static_cast<size_t>(m_position - start));
  }
  /// The next read moves on to the next line buffer (or ends), so the present one goes.
  bool IsAtBufferEnd() const { return m_position >= m_lineLength; }
  /// The buffered line (with its line feed) and the position reached in it.
  const char16_t* GetBufferText() const { return m_lineText; }
  int GetBufferPosition() const { return m_position; }
  /// The characters still to come on the current line, without its line feed.
  void PeekRestOfLine(CWString& text) const;
  /// Reads the rest of the current line (its line feed is read, counted and not stored).
  void ReadRestOfLine(CWString& text);

 private:
  bool FillLine();

  bool m_ownsStream;
  CStream* m_stream;
  std::u16string m_text;  ///< the decoded text when there is no stream
  size_t m_textPosition = 0;
  bool m_unicodeText = false;
  std::shared_ptr<const CString> m_name;
  int32_t m_line = 1;
  CWString m_lineBuffer;  ///< the line read from the stream
  /// The buffered text: the decoded text itself, whole, or the stream's line in m_lineBuffer.
  const char16_t* m_lineText = u"";
  int m_lineLength = 0;
  int m_position = 0;
  bool m_ended = false;
};

/// Something that opens rule sources.
class IInputSource {
 public:
  /// A new entry for `name` (as written by the caller or in an include directive), or null
  /// when it cannot be opened. `from` is the entry holding the include directive, or null.
  virtual CSourceEntry* Open(const char* name, const CSourceEntry* from) = 0;

 protected:
  ~IInputSource() = default;
};

class CInputSource : public IInputSource {
 public:
  virtual ~CInputSource() = default;
};

/// Opens files relative to one folder, or to the including file's folder when `from` is
/// given. Names written on Windows work: "\" separates like "/", and a relative name that
/// does not exist as written is matched component by component ignoring ASCII case, when
/// exactly one folder entry fits. Absolute names are opened as they are.
class CFileDirInputSource : public CInputSource {
 public:
  explicit CFileDirInputSource(const CFSPath& folder) : m_folder(folder) {}

  CSourceEntry* Open(const char* name, const CSourceEntry* from) override;
  /// Open for a reader that needs only the start of a file: the whole lines within its first
  /// `bytes` bytes, or all of it. `cut` tells whether the file goes on after the text read.
  CSourceEntry* OpenHead(const char* name, uint32_t bytes, bool& cut);
  const CFSPath& GetFolder() const { return m_folder; }

 protected:
  /// Runs once before the first open when a derived class clears the prepared flag.
  virtual void Prepare(const CFSPath& folder, const CSourceEntry* from);
  void SetPrepared(bool prepared) { m_prepared = prepared; }

 private:
  CSourceEntry* OpenUpTo(const char* name, const CSourceEntry* from, uint32_t bytes, bool& cut);

  bool m_prepared = true;
  CFSPath m_folder;
};

/// Serves sources from texts held in memory, by exact name (tests, fuzzing, built-in rules).
/// Each open reads a copy, so entries do not depend on the source's lifetime.
class CMemoryInputSource : public CInputSource {
 public:
  /// Adds or replaces a source; `bytes` is the file's content, byte-order mark included.
  void Add(const char* name, std::string bytes);
  CSourceEntry* Open(const char* name, const CSourceEntry* from) override;

 private:
  std::map<std::string, std::string> m_files;
};

}  // namespace Ulvo
