// platform/GdiFontFaceCache.cpp: the face-description cache, one text line per face.
//
//   Corvanta font faces 1
//   file TAB index TAB type1 TAB size TAB seconds TAB nanoseconds TAB inode TAB usable
//        [TAB family TAB style TAB full name TAB the numbers of SFaceInfo TAB tables]
//
// Texts escape backslash, tab, line feed and carriage return; tables are "tag:offset:length"
// joined by commas, in hexadecimal.

#include "platform/internal/FontFaceCache.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/internal/PrivateFiles.h"

namespace Platform::Gdi {
namespace {

// Load compares the whole first line, so a change to the line format needs a new text here, or old
// lines would be read by the new rules.
constexpr std::string_view kHeader = "Corvanta font faces 1";
// 16 MiB; Load ignores a larger file.
constexpr size_t kMaxCacheBytes = 16u << 20;

// Load cuts at line feeds and ParseLine at tabs before anything is unescaped, so neither may stand
// raw in a text. The backslash is escaped too, or a name holding a backslash and a "t" would come
// back as a tab.
void AppendEscaped(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
}

// On failure `out` may hold part of the text; callers drop the whole line then.
bool Unescape(std::string_view text, std::string& out) {
  if (text.find('\\') == std::string_view::npos) {
    out.assign(text);
    return true;
  }
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    // A backslash at the very end has nothing to escape, so the text is damaged.
    if (++i == text.size()) return false;
    switch (text[i]) {
      case '\\': out += '\\'; break;
      case 't': out += '\t'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      default: return false;
    }
  }
  return true;
}

// The whole field must be the number: "12x", " 12" and an empty field fail, as does a value too
// large for T.
template <class T>
bool ParseNumber(std::string_view text, T& value, int base = 10) {
  const char* end = text.data() + text.size();
  auto [at, error] = std::from_chars(text.data(), end, value, base);
  return error == std::errc() && at == end && !text.empty();
}

// A 32-bit number in hexadecimal, as FormatLine writes it; the library's general
// conversion took a third of the start-up's reading of the cache.
bool ParseHex32(std::string_view text, uint32_t& value) {
  // Eight digits fill 32 bits exactly, so the shifts below lose nothing.
  if (text.empty() || text.size() > 8) return false;
  uint32_t n = 0;
  for (char c : text) {
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (digit < 0) return false;
    n = n << 4 | static_cast<uint32_t>(digit);
  }
  value = n;
  return true;
}

// The fields of a text between separators, into `out`; the count, or out.size() + 1 when there
// are more. Every face line is read at start-up: no allocation per field.
template <size_t N>
size_t Split(std::string_view text, char separator, std::array<std::string_view, N>& out) {
  size_t count = 0;
  for (;;) {
    const size_t at = text.find(separator);
    // Tested before the write, so a surplus field never lands past the array. Empty fields count:
    // "a::b" split at colons gives three. The pieces are views, valid as long as the text itself.
    if (count == N) return N + 1;
    out[count++] = text.substr(0, at);
    if (at == std::string_view::npos) return count;
    text.remove_prefix(at + 1);
  }
}

template <class T>
void AppendNumber(std::string& out, T value, int base = 10) {
  // The longest 64-bit decimal takes 20 characters with its sign, and hexadecimal takes fewer.
  char buffer[24];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, base);
  out.append(buffer, error == std::errc() ? end : buffer);
}

}  // namespace

// Nothing is read yet; the first Describe that needs the file loads it.
CFontFaceCache::CFontFaceCache(std::string path) : m_path(std::move(path)) {}

std::string CFontFaceCache::DefaultPath() {
  // A variable that is set but empty gives an empty path, which turns the cache off: Describe then
  // scans each time it is called and Save has nothing to do.
  if (const char* chosen = std::getenv("ULVO_CACHE_DIR")) return *chosen ? std::string(chosen) + "/fontfaces.txt" : std::string();
  const std::string folder = UserFolder("XDG_CACHE_HOME", ".cache");
  if (folder.empty()) return {};  // no folder of this user's own
  return folder + "/Corvanta/fontfaces.txt";
}

// Returns the kept description while the file's size, time and inode still match, else scans the
// file. Null means that the face is unusable, and this answer is kept too, so that such a file is
// not scanned again at every start.
std::shared_ptr<const SFaceInfo> CFontFaceCache::Describe(const std::string& file, int index, bool type1) {
  auto scanned = [&]() -> std::shared_ptr<const SFaceInfo> {
    auto face = std::make_shared<SFaceInfo>();
    if (!ScanFontFile(file, index, type1, *face)) return nullptr;
    return face;
  };
  if (m_path.empty()) return scanned();
  if (!m_loaded) Load();
  struct stat st{};
  // Without a stamp nothing could tell later whether the entry still holds, so the result is not
  // kept.
  if (::stat(file.c_str(), &st) != 0) return scanned();
  const SStamp stamp{static_cast<uint64_t>(st.st_size), st.st_mtim.tv_sec, st.st_mtim.tv_nsec, static_cast<uint64_t>(st.st_ino)};
  Key key(file, index, type1);
  auto known = m_entries.find(key);
  if (known != m_entries.end() && known->second.stamp == stamp) return known->second.face;
  SEntry entry;
  entry.stamp = stamp;
  entry.face = scanned();
  // A file that changed while it was read is described again next time.
  struct stat after{};
  if (::stat(file.c_str(), &after) == 0 && after.st_size == st.st_size && after.st_mtim.tv_sec == st.st_mtim.tv_sec &&
      after.st_mtim.tv_nsec == st.st_mtim.tv_nsec) {
    m_entries[key] = entry;
    // A run that finds all its faces in the cache leaves this unset, and Save writes nothing.
    m_changed = true;
  }
  return entry.face;
}

void CFontFaceCache::Load() {
  // Set before anything can fail: a missing or refused file is not tried again by every Describe.
  m_loaded = true;
  // A folder that a link leads to, or someone else's, holds no cache of this user's.
  const size_t slash = m_path.rfind('/');
  if (slash != std::string::npos && !IsPrivateFolder(m_path.substr(0, slash))) return;
  int fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return;
  struct stat st{};
  std::string text;
  // Asked of the open descriptor, so the file checked is the one read. If a check fails the text
  // stays empty, and the header test below ends the load.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && static_cast<uint64_t>(st.st_size) <= kMaxCacheBytes) {
    text.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    // A read may return less than was asked for. If the file ends early, the text is cut to what
    // came.
    while (got < text.size()) {
      ssize_t n = ::read(fd, text.data() + got, text.size() - got);
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    text.resize(got);
  }
  ::close(fd);
  std::string_view rest(text);
  size_t lineEnd = rest.find('\n');
  if (lineEnd == std::string_view::npos || rest.substr(0, lineEnd) != kHeader) return;
  rest.remove_prefix(lineEnd + 1);
  while (!rest.empty()) {
    lineEnd = rest.find('\n');
    if (lineEnd == std::string_view::npos) break;  // a last line cut short is left out
    Key key;
    SEntry entry;
    // A line that does not parse is skipped alone; its face is simply scanned again when asked
    // for.
    if (ParseLine(rest.substr(0, lineEnd), key, entry)) m_entries[key] = std::move(entry);
    rest.remove_prefix(lineEnd + 1);
  }
}

bool CFontFaceCache::ParseLine(std::string_view line, Key& key, SEntry& entry) {
  // Eight fields for the key, stamp and usable flag; a usable face adds 3 texts, 6 flags, 10
  // numbers and the table list, 28 in all.
  std::array<std::string_view, 28> f;
  const size_t fields = Split(line, '\t', f);
  if (fields != 8 && fields != 28) return false;
  std::string file;
  int index = 0, type1 = 0, usable = 0;
  SStamp& s = entry.stamp;
  if (!Unescape(f[0], file) || file.empty() || !ParseNumber(f[1], index) || !ParseNumber(f[2], type1) ||
      !ParseNumber(f[3], s.size) || !ParseNumber(f[4], s.seconds) || !ParseNumber(f[5], s.nanoseconds) ||
      !ParseNumber(f[6], s.inode) || !ParseNumber(f[7], usable) || type1 > 1 || usable > 1 || (usable == 1) != (fields == 28)) {
    return false;
  }
  key = Key(file, index, type1 == 1);
  // An unusable face ends here as a valid entry with no description.
  entry.face = nullptr;
  if (usable == 0) return true;
  auto described = std::make_shared<SFaceInfo>();
  SFaceInfo& face = *described;
  face.file = file;
  face.index = index;
  int flags[6] = {};
  int pitchAndFamily = 0;
  if (!Unescape(f[8], face.family) || !Unescape(f[9], face.style) || !Unescape(f[10], face.fullName)) return false;
  // The flags are told apart by position alone; their order must stay that of FormatLine.
  for (int i = 0; i < 6; ++i)
    if (!ParseNumber(f[11 + static_cast<size_t>(i)], flags[i]) || flags[i] > 1 || flags[i] < 0) return false;
  // The pitch is checked against 0 to 255 before it is narrowed to a BYTE. The file size is stored
  // twice, and both copies must agree, since the table bounds below rest on it.
  if (!ParseNumber(f[17], face.weight) || !ParseNumber(f[18], face.codePages) || !ParseNumber(f[19], pitchAndFamily) ||
      pitchAndFamily < 0 || pitchAndFamily > 255 || !ParseNumber(f[20], face.unitsPerEm) || !ParseNumber(f[21], face.ascent) ||
      !ParseNumber(f[22], face.descent) || !ParseNumber(f[23], face.externalLeading) || !ParseNumber(f[24], face.avgWidth) ||
      !ParseNumber(f[25], face.maxWidth) || !ParseNumber(f[26], face.fileSize) || face.fileSize != s.size) {
    return false;
  }
  face.sfnt = flags[0] == 1;
  face.hasGlyf = flags[1] == 1;
  face.hasCff = flags[2] == 1;
  face.hasDsig = flags[3] == 1;
  face.symbolEncoded = flags[4] == 1;
  face.italic = flags[5] == 1;
  face.pitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  face.tables.clear();
  // One more entry than there are commas, so the vector grows once.
  if (!f[27].empty()) face.tables.reserve(static_cast<size_t>(std::count(f[27].begin(), f[27].end(), ',')) + 1);
  for (std::string_view tables = f[27]; !tables.empty();) {
    const size_t comma = tables.find(',');
    std::array<std::string_view, 3> parts;
    SFaceTable t{};
    // Summed in 64 bits: offset FFFFFFF0 and length 20 would wrap to 10 in 32 bits and pass the
    // test.
    if (Split(tables.substr(0, comma), ':', parts) != 3 || !ParseHex32(parts[0], t.tag) ||
        !ParseHex32(parts[1], t.offset) || !ParseHex32(parts[2], t.length) ||
        uint64_t{t.offset} + t.length > face.fileSize) {
      return false;  // the same bounds as the scan's
    }
    face.tables.push_back(t);
    if (comma == std::string_view::npos) break;
    tables.remove_prefix(comma + 1);
    if (tables.empty()) return false;  // a trailing comma: an empty table entry
  }
  // Set only when every field has passed, so a rejected line leaves no half-filled face behind.
  entry.face = std::move(described);
  return true;
}

// The counterpart of ParseLine: fields are known by position only, so the two must change
// together. Each field after the first brings its own leading tab.
std::string CFontFaceCache::FormatLine(const Key& key, const SEntry& entry) {
  std::string out;
  auto number = [&out](int64_t n) {
    out += '\t';
    AppendNumber(out, n);
  };
  auto text = [&out](const std::string& t) {
    out += '\t';
    AppendEscaped(out, t);
  };
  AppendEscaped(out, std::get<0>(key));
  const SStamp& s = entry.stamp;
  number(std::get<1>(key));
  number(std::get<2>(key) ? 1 : 0);
  number(static_cast<int64_t>(s.size));
  number(s.seconds);
  number(s.nanoseconds);
  number(static_cast<int64_t>(s.inode));
  number(entry.face ? 1 : 0);
  if (entry.face) {
    const SFaceInfo& face = *entry.face;
    text(face.family);
    text(face.style);
    text(face.fullName);
    for (bool flag : {face.sfnt, face.hasGlyf, face.hasCff, face.hasDsig, face.symbolEncoded, face.italic}) number(flag ? 1 : 0);
    for (int64_t n : {int64_t{face.weight}, int64_t{face.codePages}, int64_t{face.pitchAndFamily}, int64_t{face.unitsPerEm},
                      int64_t{face.ascent}, int64_t{face.descent}, int64_t{face.externalLeading}, int64_t{face.avgWidth},
                      int64_t{face.maxWidth}, static_cast<int64_t>(face.fileSize)}) {
      number(n);
    }
    // Written even when there are no tables: the empty last field keeps the count at 28.
    out += '\t';
    for (size_t i = 0; i < face.tables.size(); ++i) {
      if (i) out += ',';
      // A tag of 68656164 at offset 28 with length 54 becomes "68656164:1c:36".
      AppendNumber(out, face.tables[i].tag, 16);
      out += ':';
      AppendNumber(out, face.tables[i].offset, 16);
      out += ':';
      AppendNumber(out, face.tables[i].length, 16);
    }
  }
  out += '\n';
  return out;
}

bool CFontFaceCache::Save() {
  // Having nothing to write counts as success.
  if (m_path.empty() || !m_changed) return true;
  std::string text(kHeader);
  text += '\n';
  // Entries loaded but not asked for in this run are written back as well, since the new file
  // replaces the old one whole.
  for (const auto& [key, entry] : m_entries) {
    struct stat st{};
    if (::stat(std::get<0>(key).c_str(), &st) != 0) continue;  // a font since removed
    text += FormatLine(key, entry);
  }
  const size_t slash = m_path.rfind('/');
  // The folder and the file are this user's only.
  if (slash == std::string::npos || !MakePrivateFolders(m_path.substr(0, slash)) || !ReplaceFileWith(m_path, text)) return false;
  // Reached only after the file was replaced; after a failure the flag stays set and a later Save
  // tries again.
  m_changed = false;
  return true;
}

}  // namespace Platform::Gdi
