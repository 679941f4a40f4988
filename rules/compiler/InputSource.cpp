// rules/compiler/InputSource.cpp: source entries and the file and memory input sources.

#include "rules/compiler/InputSource.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/files/FileSystem.h"
#include "framework/files/LocalFileSystem.h"
#include "framework/text/FileStream.h"
#include "framework/text/MemStream.h"
#include "framework/text/StringUtils.h"

namespace Ulvo {

// ---- Source entries ----------------------------------------------------------------------------

CSourceEntry::CSourceEntry(CStream* stream, bool ownsStream, const char* name)
    : m_ownsStream(ownsStream), m_stream(stream), m_name(std::make_shared<const CString>(name ? name : "")) {}

CSourceEntry::CSourceEntry(std::u16string text, bool unicode, const char* name)
    : m_ownsStream(false), m_stream(nullptr), m_text(std::move(text)), m_unicodeText(unicode), m_name(std::make_shared<const CString>(name ? name : "")) {}

CSourceEntry::~CSourceEntry() {
  if (m_ownsStream) delete m_stream;
}

bool CSourceEntry::IsUnicode() const { return m_stream ? m_stream->IsUnicodeText() : m_unicodeText; }

bool CSourceEntry::FillLine() {
  m_lineBuffer.Clear();
  m_lineText = m_lineBuffer.GetText();
  m_lineLength = 0;
  m_position = 0;
  if (!m_ended && !m_stream) {
    if (m_textPosition >= m_text.size()) {
      m_ended = true;
      return false;
    }
    // The decoded text is kept whole, so it is read where it lies, as one buffer.
    m_lineText = m_text.data() + m_textPosition;
    size_t length = std::min(m_text.size() - m_textPosition, static_cast<size_t>(INT32_MAX));
    m_lineLength = static_cast<int>(length);
    m_textPosition += length;
    return true;
  }
  if (m_ended || !m_stream) {
    m_ended = true;
    return false;
  }
  for (;;) {
    int status = 0;
    char16_t c = m_stream->ReadWChar(status);
    if (status != 0 || c == 0) {
      m_ended = true;
      break;
    }
    m_lineBuffer.AppendChar(c);
    if (c == u'\n') break;
  }
  m_lineText = m_lineBuffer.GetText();
  m_lineLength = m_lineBuffer.GetLength();
  return m_lineLength > 0;
}

void CSourceEntry::PeekRestOfLine(CWString& text) const {
  int end = m_position;
  while (end < m_lineLength && m_lineText[end] != u'\n') ++end;
  text.Assign(m_lineText + m_position, end - m_position);
}

void CSourceEntry::ReadRestOfLine(CWString& text) {
  text.Clear();
  for (;;) {
    char16_t c = ReadChar();
    if (c == 0 || c == u'\n') return;
    text.AppendChar(c);
  }
}

// ---- Files ----------------------------------------------------------------------------------------

namespace {

constexpr uint32_t kMaxCopiedSource = 16u << 20;

// No NUL, no carriage return and no byte of 0x80 or above: text that is its own decoding. The
// library's searches and a word at a time, as every byte of every rule file is looked at.
bool IsPlainAscii(const unsigned char* bytes, size_t count) {
  if (std::memchr(bytes, '\r', count) || std::memchr(bytes, 0, count)) return false;
  uint64_t seen = 0;
  size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    uint64_t word = 0;
    std::memcpy(&word, bytes + i, 8);
    seen |= word;
  }
  for (; i < count; ++i) seen |= bytes[i];
  return (seen & 0x8080808080808080u) == 0;
}

// The length of the well-formed UTF-8 sequence at `bytes` (ASCII included), or 0: the stream's
// decoding rules, under which the second byte's range rules out overlong forms, surrogates and
// values past U+10FFFF.
size_t WellFormedUtf8Length(const unsigned char* bytes, size_t count) {
  const unsigned char lead = bytes[0];
  if (lead < 0x80) return 1;
  size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
  if (length == 0 || length > count) return 0;
  unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
  unsigned char high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
  for (size_t i = 1; i < length; ++i) {
    if (bytes[i] < low || bytes[i] > high) return 0;
    low = 0x80;
    high = 0xBF;
  }
  return length;
}

// Whether there are eight more bytes, all ASCII: most of a rule file is, and a word at a time
// passes it faster than a character at a time.
bool IsAsciiEight(const unsigned char* bytes, size_t count) {
  if (count < 8) return false;
  uint64_t word = 0;
  std::memcpy(&word, bytes, 8);
  return (word & 0x8080808080808080u) == 0;
}

// Well-formed UTF-8 without NUL or carriage return: text that decodes the same read at once as
// read through a stream.
bool IsPlainUtf8(const unsigned char* bytes, size_t count) {
  if (std::memchr(bytes, '\r', count) || std::memchr(bytes, 0, count)) return false;
  for (size_t i = 0; i < count;) {
    if (IsAsciiEight(bytes + i, count - i)) {
      i += 8;
      continue;
    }
    const size_t length = WellFormedUtf8Length(bytes + i, count - i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

// Decodes plain UTF-8 into `out`, which may lie over the bytes as long as each character is
// written below the bytes still to be read (a character never takes more units than bytes);
// the count of characters written.
size_t DecodePlainUtf8(const unsigned char* bytes, size_t count, char16_t* out) {
  size_t written = 0;
  for (size_t i = 0; i < count;) {
    // Eight ASCII bytes, taken before their characters are written (see the ASCII case below).
    if (IsAsciiEight(bytes + i, count - i)) {
      unsigned char eight[8];
      std::memcpy(eight, bytes + i, sizeof eight);
      char16_t wide[8];
      for (size_t k = 0; k < 8; ++k) wide[k] = eight[k];
      std::memcpy(out + written, wide, sizeof wide);
      written += 8;
      i += 8;
      continue;
    }
    const size_t length = WellFormedUtf8Length(bytes + i, count - i);
    uint32_t cp = length == 1 ? bytes[i] : bytes[i] & (0x7Fu >> length);
    for (size_t k = 1; k < length; ++k) cp = (cp << 6) | (bytes[i + k] & 0x3Fu);
    i += length;
    if (cp < 0x10000) {
      out[written++] = static_cast<char16_t>(cp);
    } else {
      out[written++] = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      out[written++] = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    }
  }
  return written;
}

// Where the text starts after a UTF-8 byte-order mark, and whether there is one, as
// CStream::DetectTextEncoding reads the marks; false for a UTF-16 mark, which only the stream
// decodes.
bool FindTextStart(const unsigned char* bytes, size_t count, size_t& start, bool& utf8Mark) {
  start = 0;
  utf8Mark = false;
  if (count >= 3) {
    if ((bytes[0] == 0xFE && bytes[1] == 0xFF) || (bytes[0] == 0xFF && bytes[1] == 0xFE)) return false;
    if (bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
      start = 3;
      utf8Mark = true;
    }
  }
  return true;
}

// An entry reading a copy of a source's bytes through a stream, which tells the encoding by
// its byte-order mark and decodes it.
CSourceEntry* StreamEntryOfBytes(const unsigned char* bytes, size_t count, const char* name) {
  auto stream = std::make_unique<CMemStream>(CStream::kTranslateLineEnds);
  uint32_t written = 0;
  if (count > 0 && !stream->Write(static_cast<uint32_t>(count), bytes, written)) return nullptr;
  stream->SetPos(0);
  stream->DetectTextEncoding();
  return new CSourceEntry(stream.release(), true, name);
}

// The entry of a source's bytes, read into the upper half of `text` (as many characters as
// there are bytes). Text that is plain ASCII or well-formed UTF-8 after its mark, without line
// ends to translate, is decoded where it lies, each character written below the bytes still to
// be read, so that the bytes need no buffer of their own. Anything else goes through a stream.
CSourceEntry* EntryOfBytesInText(std::u16string text, const char* name) {
  const size_t count = text.size();
  const auto* in = reinterpret_cast<const unsigned char*>(text.data()) + count;
  size_t start = 0;
  bool utf8Mark = false;
  if (!FindTextStart(in, count, start, utf8Mark)) return StreamEntryOfBytes(in, count, name);
  if (IsPlainAscii(in + start, count - start)) {
    char16_t* out = text.data();
    const size_t length = count - start;
    size_t i = 0;
    // Eight at a time, each eight taken before their characters are written: the characters
    // then reach at most the bytes just taken.
    for (; i + 8 <= length; i += 8) {
      unsigned char bytes[8];
      std::memcpy(bytes, in + start + i, sizeof bytes);
      char16_t wide[8];
      for (size_t k = 0; k < 8; ++k) wide[k] = bytes[k];
      std::memcpy(out + i, wide, sizeof wide);
    }
    for (; i < length; ++i) out[i] = in[start + i];
    text.resize(length);
    return new CSourceEntry(std::move(text), utf8Mark, name);
  }
  // Unmarked text is read in the system code page, which is UTF-8 here.
  if (IsPlainUtf8(in + start, count - start)) {
    text.resize(DecodePlainUtf8(in + start, count - start, text.data()));
    return new CSourceEntry(std::move(text), utf8Mark, name);
  }
  return StreamEntryOfBytes(in, count, name);
}

CSourceEntry* EntryOfBytes(const std::string& bytes, const char* name) {
  std::u16string text(bytes.size(), u'\0');
  if (!bytes.empty()) std::memcpy(reinterpret_cast<char*>(text.data()) + bytes.size(), bytes.data(), bytes.size());
  return EntryOfBytesInText(std::move(text), name);
}

class CNoCaseMatcher : public CFileSystem::CVisitor {
 public:
  explicit CNoCaseMatcher(const char* name) : m_name(name) {}
  bool Visit(CFileSystem&, const CFSPath& path, bool) override {
    CString fileName;
    if (path.GetPartText(kPartFileName, fileName).Succeeded() && StrICmpAscii(fileName.GetText(), m_name) == 0) {
      m_matches.push_back(path);
    }
    return m_matches.size() < 2;
  }
  const std::vector<CFSPath>& GetMatches() const { return m_matches; }

 private:
  const char* m_name;
  std::vector<CFSPath> m_matches;
};

// `folder` joined with the "/"-separated relative text. A component missing as written is
// replaced by the one folder entry that equals it ignoring ASCII case, when there is exactly one.
CFSPath ResolveRelative(const CFSPath& folder, const CString& relative) {
  CLocalFileSystem& fileSystem = GetLocalFileSystem();
  CFSPath path = folder;
  const char* p = relative.GetText();
  while (*p) {
    while (*p == '/') ++p;
    const char* start = p;
    while (*p && *p != '/') ++p;
    if (p == start) break;
    CString component(start, static_cast<int>(p - start));
    CFSPath exact = path;
    if (exact.AppendComponent(component.GetText()).Failed()) return exact;
    if (component == "." || component == ".." || fileSystem.GetKind(exact).Succeeded()) {
      path = exact;
      continue;
    }
    CNoCaseMatcher matcher(component.GetText());
    if (fileSystem.VisitDirectory(path, kVisitFiles | kVisitDirectories, matcher).Succeeded() &&
        matcher.GetMatches().size() == 1) {
      path = matcher.GetMatches().front();
    } else {
      path = exact;
    }
  }
  return path;
}

}  // namespace

void CFileDirInputSource::Prepare(const CFSPath&, const CSourceEntry*) {}

CSourceEntry* CFileDirInputSource::Open(const char* name, const CSourceEntry* from) {
  bool cut = false;
  return OpenUpTo(name, from, kMaxCopiedSource, cut);
}

CSourceEntry* CFileDirInputSource::OpenHead(const char* name, uint32_t bytes, bool& cut) {
  return OpenUpTo(name, nullptr, bytes < kMaxCopiedSource ? bytes : kMaxCopiedSource, cut);
}

CSourceEntry* CFileDirInputSource::OpenUpTo(const char* name, const CSourceEntry* from, uint32_t bytes, bool& cut) {
  cut = false;
  if (!m_prepared) {
    Prepare(m_folder, from);
    m_prepared = true;
  }
  if (!name || !*name) return nullptr;
  CString slashed(name);
  slashed.ReplaceChar('\\', '/');
  CFSPath path(slashed.GetText());
  if (!path.IsAbsolute()) {
    CFSPath folder = m_folder;
    if (from) {
      CFSPath including(from->GetName().GetText());
      if (including.GetPart(kPartFolder, folder).Failed()) folder = m_folder;
    }
    path = ResolveRelative(folder, slashed);
  }
  auto stream = std::make_unique<CFileStream>();
  if (stream->Open(path, CStream::kReadOnly | CStream::kTranslateLineEnds).Failed()) return nullptr;
  CString native;
  if (path.CopyTextAfterPrefix(native).Failed()) native = slashed;
  // The compiler reads a character at a time: from a copy in memory, not through the C
  // library's locks. A file too big to copy is read as it stands.
  uint32_t length = 0;
  if (stream->GetLength(length) && length <= kMaxCopiedSource && stream->SetPos(0)) {
    // A head ends after a line feed, which is never part of a UTF-8 sequence nor of a line end
    // to translate; UTF-16 text is read whole.
    const uint32_t wanted = length > bytes ? bytes : length;
    std::u16string text(wanted, u'\0');
    char* bytesAt = reinterpret_cast<char*>(text.data()) + wanted;
    uint32_t read = 0;
    if (wanted == 0 || (stream->ReadBytes(wanted, bytesAt, read) && read == wanted)) {
      if (wanted == length) return EntryOfBytesInText(std::move(text), native.GetText());
      const auto* start = reinterpret_cast<const unsigned char*>(bytesAt);
      size_t textStart = 0;
      bool utf8Mark = false;
      size_t kept = 0;
      if (FindTextStart(start, wanted, textStart, utf8Mark)) {
        for (size_t i = wanted; i > 0 && kept == 0; --i)
          if (start[i - 1] == '\n') kept = i;
      }
      if (kept > 0) {
        // The kept bytes move down to the upper half of the shorter text.
        std::memmove(reinterpret_cast<char*>(text.data()) + kept, bytesAt, kept);
        text.resize(kept);
        cut = true;
        return EntryOfBytesInText(std::move(text), native.GetText());
      }
      // No line within the head: the file is read whole after all.
      return OpenUpTo(name, from, kMaxCopiedSource, cut);
    }
    (void)stream->SetPos(0);
    (void)stream->DetectTextEncoding();
  }
  return new CSourceEntry(stream.release(), true, native.GetText());
}

// ---- Memory -------------------------------------------------------------------------------------

void CMemoryInputSource::Add(const char* name, std::string bytes) { m_files[name ? name : ""] = std::move(bytes); }

CSourceEntry* CMemoryInputSource::Open(const char* name, const CSourceEntry*) {
  auto found = m_files.find(name ? name : "");
  if (found == m_files.end()) return nullptr;
  return EntryOfBytes(found->second, found->first.c_str());
}

}  // namespace Ulvo
