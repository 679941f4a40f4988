// platform/GdiFontScan.cpp: describes one installed face from its own headers, without
// FreeType (opening every face with FreeType costs a millisecond each; these reads cost a few
// microseconds). sfnt fonts: the table directory and OS/2, head, hhea, post, name and the cmap
// directory. Type 1 fonts: the clear-text part of the font dictionary. Every offset and length
// read from a file is checked against the file's size; a face that does not read is skipped.

#include "platform/internal/FontFaces.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/internal/AsciiCase.h"
#include "platform/internal/Utf8.h"

namespace Platform::Gdi {
namespace {

// Bytes read from one range of a file, or a part of other such bytes; every accessor answers 0
// past the end. The buffer is kept for the next read and not cleared first: the read fills it.
class CBytes {
 public:
  size_t Size() const { return m_size; }
  const uint8_t* Data() const { return m_bytes; }
  uint8_t* Resize(size_t size) {
    if (size > m_capacity) {
      m_data.reset(new uint8_t[size]);
      m_capacity = size;
    }
    m_size = size;
    m_bytes = m_data.get();
    return m_data.get();
  }
  /// Bytes [at, at + length) of `from`, which must outlive this view.
  void View(const CBytes& from, size_t at, size_t length) {
    m_bytes = from.m_bytes + at;
    m_size = length;
  }
  void Clear() { m_size = 0; }
  uint8_t U8(size_t at) const { return at < m_size ? m_bytes[at] : 0; }
  uint16_t U16(size_t at) const {
    return at + 2 <= m_size ? static_cast<uint16_t>((m_bytes[at] << 8) | m_bytes[at + 1]) : 0;
  }
  int16_t S16(size_t at) const { return static_cast<int16_t>(U16(at)); }
  uint32_t U32(size_t at) const {
    return at + 4 <= m_size ? (static_cast<uint32_t>(U16(at)) << 16) | U16(at + 2) : 0;
  }

 private:
  std::unique_ptr<uint8_t[]> m_data;
  const uint8_t* m_bytes = nullptr;
  size_t m_size = 0;
  size_t m_capacity = 0;
};

constexpr uint64_t kMaxFontRead = 1u << 20;

class CFontFile {
 public:
  explicit CFontFile(const std::string& path) {
    m_fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (m_fd >= 0 && fstat(m_fd, &st) == 0 && S_ISREG(st.st_mode)) m_size = static_cast<uint64_t>(st.st_size);
  }
  ~CFontFile() {
    if (m_fd >= 0) close(m_fd);
  }
  CFontFile(const CFontFile&) = delete;
  CFontFile& operator=(const CFontFile&) = delete;

  uint64_t Size() const { return m_size; }

  /// The bytes [offset, offset + length); false when the range is not wholly inside the file.
  bool Read(uint64_t offset, uint64_t length, CBytes& out) const {
    out.Clear();
    if (length > kMaxRead || !ReadInto(offset, out.Resize(static_cast<size_t>(length)), length)) {
      out.Clear();
      return false;
    }
    return true;
  }

  bool ReadInto(uint64_t offset, void* buffer, uint64_t length) const {
    if (m_fd < 0 || offset > m_size || length > m_size - offset) return false;
    auto* to = static_cast<uint8_t*>(buffer);
    uint64_t done = 0;
    while (done < length) {
      ssize_t n = pread(m_fd, to + done, static_cast<size_t>(length - done), static_cast<off_t>(offset + done));
      if (n <= 0) return false;
      done += static_cast<uint64_t>(n);
    }
    return true;
  }

 private:
  static constexpr uint64_t kMaxRead = kMaxFontRead;
  int m_fd = -1;
  uint64_t m_size = 0;
};

constexpr uint32_t Tag(const char (&t)[5]) {
  return (static_cast<uint32_t>(static_cast<uint8_t>(t[0])) << 24) | (static_cast<uint32_t>(static_cast<uint8_t>(t[1])) << 16) |
         (static_cast<uint32_t>(static_cast<uint8_t>(t[2])) << 8) | static_cast<uint32_t>(static_cast<uint8_t>(t[3]));
}

// The upper half of Mac OS Roman, for names that only have a Macintosh record.
constexpr char16_t kMacRomanHigh[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5,
    0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, 0x00F2, 0x00F4,
    0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6,
    0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8, 0x221E, 0x00B1, 0x2264, 0x2265,
    0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF,
    0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, 0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5,
    0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044,
    0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02, 0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9,
    0x0131, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

std::string DecodeUtf16Be(const CBytes& b, size_t at, size_t length) {
  std::string out;
  for (size_t i = 0; i + 1 < length; i += 2) {
    uint32_t c = b.U16(at + i);
    if (c >= 0xD800 && c < 0xDC00 && i + 3 < length) {
      uint32_t low = b.U16(at + i + 2);
      if (low >= 0xDC00 && low < 0xE000) {
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      }
    }
    if (c >= 0xD800 && c < 0xE000) c = 0xFFFD;
    if (c != 0) AppendUtf8(out, c);
  }
  return out;
}

// A name of the 'name' table: the Windows English record first, then any Windows record,
// then the Macintosh Roman one.
std::string ReadName(const CBytes& name, uint16_t nameId) {
  uint16_t count = name.U16(2);
  size_t storage = name.U16(4);
  int bestRank = 0;
  size_t bestAt = 0, bestLength = 0;
  bool bestMac = false;
  for (size_t i = 0; i < count; ++i) {
    size_t r = 6 + 12 * i;
    if (r + 12 > name.Size()) break;
    if (name.U16(r + 6) != nameId) continue;
    uint16_t platform = name.U16(r), encoding = name.U16(r + 2), language = name.U16(r + 4);
    int rank = 0;
    if (platform == 3 && (encoding == 1 || encoding == 0 || encoding == 10)) rank = language == 0x409 ? 4 : 3;
    else if (platform == 0) rank = 2;
    else if (platform == 1 && encoding == 0 && language == 0) rank = 1;
    size_t at = storage + name.U16(r + 10), length = name.U16(r + 8);
    if (rank <= bestRank || at > name.Size() || length > name.Size() - at) continue;
    bestRank = rank;
    bestAt = at;
    bestLength = length;
    bestMac = platform == 1;
  }
  if (bestRank == 0) return {};
  if (!bestMac) return DecodeUtf16Be(name, bestAt, bestLength);
  std::string out;
  for (size_t i = 0; i < bestLength; ++i) {
    uint8_t c = name.U8(bestAt + i);
    AppendUtf8(out, c < 0x80 ? c : kMacRomanHigh[c - 0x80]);
  }
  return out;
}

BYTE FamilyFromPanose(const CBytes& os2, bool fixed) {
  uint8_t kind = os2.U8(32), serif = os2.U8(33), proportion = os2.U8(35);
  BYTE family = FF_DONTCARE;
  if (kind == 2) {
    if (proportion == 9) family = FF_MODERN;
    else if (serif >= 11 && serif <= 13) family = FF_SWISS;
    else family = FF_ROMAN;
  } else if (kind == 3) {
    family = FF_SCRIPT;
  } else if (kind == 4 || kind == 5) {
    family = FF_DECORATIVE;
  } else {
    switch (os2.U8(30)) {  // the high byte of sFamilyClass
      case 1: case 2: case 3: case 4: case 5: case 7: family = FF_ROMAN; break;
      case 8: family = FF_SWISS; break;
      case 9: case 12: family = FF_DECORATIVE; break;
      case 10: family = FF_SCRIPT; break;
      default: break;
    }
  }
  if (fixed && family == FF_DONTCARE) family = FF_MODERN;
  return family;
}

// What the scan reads of an sfnt file: its first block, which holds the table directory (and
// often some tables), then the tables it wants, neighbours within a block of each other read
// together: two or three reads a face instead of one for each table.
class CSfntParts {
 public:
  static constexpr uint64_t kBlock = 4096;

  explicit CSfntParts(const CFontFile& file) : m_file(file) {
    if (!file.Read(0, file.Size() < kBlock ? file.Size() : kBlock, m_first)) m_first.Clear();
  }

  /// The bytes [offset, offset + length) of the file, from the first block when they lie in it.
  bool Read(uint64_t offset, uint64_t length, CBytes& out) const {
    if (offset <= m_first.Size() && length <= m_first.Size() - offset) {
      out.View(m_first, static_cast<size_t>(offset), static_cast<size_t>(length));
      return true;
    }
    return m_file.Read(offset, length, out);
  }

  struct SWanted {
    uint64_t offset;
    uint64_t length;
    CBytes* into;
    bool read;
  };

  /// Reads every wanted range; `read` tells which were. `wanted` is reordered.
  void ReadAll(std::vector<SWanted>& wanted) {
    std::sort(wanted.begin(), wanted.end(), [](const SWanted& a, const SWanted& b) { return a.offset < b.offset; });
    for (size_t i = 0; i < wanted.size();) {
      uint64_t start = wanted[i].offset, end = start + wanted[i].length;
      size_t last = i + 1;
      for (; last < wanted.size() && wanted[last].offset <= end + kBlock; ++last) {
        uint64_t e = wanted[last].offset + wanted[last].length;
        if ((e > end ? e : end) - start > kMaxFontRead) break;
        if (e > end) end = e;
      }
      m_groups.emplace_back();
      CBytes& group = m_groups.back();
      bool read = Read(start, end - start, group);
      for (; i < last; ++i) {
        wanted[i].read = read;
        if (read) wanted[i].into->View(group, static_cast<size_t>(wanted[i].offset - start), static_cast<size_t>(wanted[i].length));
        else wanted[i].into->Clear();
      }
    }
  }

 private:
  const CFontFile& m_file;
  CBytes m_first;
  std::deque<CBytes> m_groups;  // the views point into these
};

bool ScanSfnt(const CFontFile& file, int index, SFaceInfo& out) {
  CSfntParts parts(file);
  CBytes b;
  if (!parts.Read(0, 12, b)) return false;
  uint64_t start = 0;
  if (b.U32(0) == Tag("ttcf")) {
    uint32_t count = b.U32(8);
    if (index < 0 || static_cast<uint32_t>(index) >= count || count > 65535) return false;
    if (!parts.Read(12 + 4 * static_cast<uint64_t>(index), 4, b)) return false;
    start = b.U32(0);
    if (!parts.Read(start, 12, b)) return false;
  } else if (index != 0) {
    return false;
  }
  uint32_t version = b.U32(0);
  if (version != 0x00010000 && version != Tag("OTTO") && version != Tag("true")) return false;
  uint16_t numTables = b.U16(4);
  CBytes dir;
  if (!parts.Read(start + 12, 16 * static_cast<uint64_t>(numTables), dir)) return false;
  std::vector<SFaceTable>& tables = out.tables;
  tables.clear();
  for (uint16_t i = 0; i < numTables; ++i) {
    SFaceTable t{dir.U32(16 * i), dir.U32(16 * i + 8), dir.U32(16 * i + 12)};
    if (t.offset > file.Size()) continue;
    if (t.length > file.Size() - t.offset) {
      // FreeType keeps the metrics tables cut to whole entries at the file's end, and these
      // are the tables GetFontData answers from.
      if (t.tag != Tag("hmtx") && t.tag != Tag("vmtx")) continue;
      t.length = static_cast<uint32_t>((file.Size() - t.offset) & ~uint64_t{3});
    }
    tables.push_back(t);
  }
  auto find = [&](const char (&tag)[5]) -> const SFaceTable* {
    for (const SFaceTable& t : tables)
      if (t.tag == Tag(tag)) return &t;
    return nullptr;
  };
  CBytes head, hhea, os2, post, name, cmap;
  struct STableWanted {
    const char (&tag)[5];
    uint32_t maxLength;
    CBytes& into;
  };
  const STableWanted kWanted[] = {{"head", 54, head}, {"hhea", 36, hhea}, {"name", 1u << 20, name},
                                  {"OS/2", 96, os2},  {"post", 32, post}, {"cmap", 4 + 8 * 64, cmap}};
  std::vector<CSfntParts::SWanted> wanted;
  for (const STableWanted& w : kWanted) {
    if (const SFaceTable* t = find(w.tag))
      wanted.push_back({t->offset, t->length < w.maxLength ? t->length : w.maxLength, &w.into, false});
  }
  parts.ReadAll(wanted);
  auto loaded = [&](const CBytes& table) {
    for (const CSfntParts::SWanted& w : wanted)
      if (w.into == &table) return w.read;
    return false;
  };
  if (!loaded(head) || head.Size() < 54 || !loaded(hhea) || hhea.Size() < 36) return false;
  if (!loaded(name)) return false;

  out.sfnt = true;
  out.hasGlyf = find("glyf") != nullptr;
  out.hasCff = find("CFF ") != nullptr || find("CFF2") != nullptr;
  out.hasDsig = find("DSIG") != nullptr;
  if (!out.hasGlyf && !out.hasCff) return false;  // bitmap-only sfnt fonts are raster fonts
  out.family = ReadName(name, 1);
  if (out.family.empty()) return false;
  out.style = ReadName(name, 2);
  out.fullName = ReadName(name, 4);
  if (out.fullName.empty()) out.fullName = out.family;

  out.unitsPerEm = head.U16(18);
  if (out.unitsPerEm < 16 || out.unitsPerEm > 16384) return false;
  uint16_t macStyle = head.U16(44);
  int hheaAscent = hhea.S16(4), hheaDescent = hhea.S16(6), lineGap = hhea.S16(8);
  out.maxWidth = hhea.U16(10);

  bool fixed = post.Size() >= 16 && post.U32(12) != 0;
  for (size_t i = 0, n = cmap.U16(2); i < n && 4 + 8 * i + 8 <= cmap.Size(); ++i)
    if (cmap.U16(4 + 8 * i) == 3 && cmap.U16(6 + 8 * i) == 0) out.symbolEncoded = true;

  if (os2.Size() >= 78) {
    out.avgWidth = os2.S16(2);
    out.weight = os2.U16(4);
    uint16_t selection = os2.U16(62);
    out.italic = (selection & 0x0201) != 0;  // ITALIC or OBLIQUE
    out.ascent = os2.U16(74);
    out.descent = os2.U16(76);
    if (os2.Size() >= 86 && os2.U16(0) >= 1) out.codePages = os2.U32(78);
    if (os2.U8(32) == 2 && os2.U8(35) == 9) fixed = true;
    out.pitchAndFamily = FamilyFromPanose(os2, fixed);
  } else {
    out.weight = (macStyle & 1) ? FW_BOLD : FW_NORMAL;
    out.italic = (macStyle & 2) != 0;
    out.ascent = hheaAscent;
    out.descent = -hheaDescent;
    out.pitchAndFamily = fixed ? FF_MODERN : FF_DONTCARE;
  }
  if (out.weight < 1 || out.weight > 1000) out.weight = (macStyle & 1) ? FW_BOLD : FW_NORMAL;
  if (out.ascent + out.descent <= 0) {
    out.ascent = hheaAscent;
    out.descent = -hheaDescent;
  }
  out.pitchAndFamily |= fixed ? FIXED_PITCH : VARIABLE_PITCH;
  // GDI's external leading: what hhea's line spacing has beyond the Windows ascent and descent.
  int extra = lineGap - ((out.ascent + out.descent) - (hheaAscent - hheaDescent));
  out.externalLeading = extra > 0 ? extra : 0;
  if (out.symbolEncoded) out.codePages = 0x80000000u;
  else if (out.codePages == 0) out.codePages = 1;  // a font without code-page ranges counts as Western
  return true;
}

// The clear-text dictionary of a Type 1 font (PFB segment 1 or PFA text up to eexec).
class CType1Header {
 public:
  explicit CType1Header(std::string_view text) : m_text(text) {}

  /// The token after the key "/name", or an empty view.
  std::string_view ValueOf(std::string_view key) const {
    size_t at = 0;
    while ((at = m_text.find(key, at)) != std::string_view::npos) {
      size_t end = at + key.size();
      at = end;
      if (end < m_text.size() && IsNameChar(m_text[end])) continue;  // "/FullName" within "/FullNameX"
      while (end < m_text.size() && (m_text[end] == ' ' || m_text[end] == '\t' || m_text[end] == '\r' || m_text[end] == '\n')) ++end;
      return m_text.substr(end);
    }
    return {};
  }

  /// The PostScript string "(...)" that follows the key, with nesting and escapes.
  std::string StringOf(std::string_view key) const {
    std::string_view v = ValueOf(key);
    std::string out;
    if (v.empty() || v[0] != '(') return out;
    int depth = 0;
    for (size_t i = 0; i < v.size() && out.size() < 256; ++i) {
      char c = v[i];
      if (c == '\\' && i + 1 < v.size()) {
        out += v[++i];
        continue;
      }
      if (c == '(' && depth++ == 0) continue;
      if (c == ')' && --depth == 0) break;
      out += c;
    }
    return out;
  }

  /// Up to `count` numbers of the array or procedure that follows the key.
  int NumbersOf(std::string_view key, double* values, int count) const {
    std::string_view v = ValueOf(key);
    if (v.empty() || (v[0] != '[' && v[0] != '{')) return 0;
    int n = 0;
    size_t i = 1;
    while (n < count && i < v.size() && v[i] != ']' && v[i] != '}') {
      if (v[i] == ' ' || v[i] == '\t' || v[i] == '\r' || v[i] == '\n') {
        ++i;
        continue;
      }
      values[n++] = NumberAt(v, i);
    }
    return n;
  }

  static double NumberAt(std::string_view v, size_t& i) {
    char buffer[32];
    size_t n = 0;
    while (i < v.size() && n + 1 < sizeof buffer && (std::strchr("+-.0123456789eE", v[i]) != nullptr)) buffer[n++] = v[i++];
    buffer[n] = 0;
    if (n == 0) ++i;
    return std::strtod(buffer, nullptr);
  }

 private:
  static bool IsNameChar(char c) { return std::strchr(" \t\r\n()<>[]{}/%", c) == nullptr; }
  std::string_view m_text;
};

int WeightFromName(const std::string& weight) {
  struct SWeight {
    const char* word;
    int value;
  };
  // Longer words first: "extrabold" before "bold", "semibold" before "bold".
  static constexpr SWeight kWeights[] = {
      {"thin", 100},     {"extralight", 200}, {"ultralight", 200}, {"light", 300},   {"extrabold", 800},
      {"ultrabold", 800}, {"heavy", 800},     {"black", 900},      {"semibold", 600}, {"demibold", 600},
      {"demi", 600},     {"bold", 700},       {"medium", 500},
  };
  for (const SWeight& w : kWeights)
    if (ContainsNoCase(weight, w.word)) return w.value;
  return FW_NORMAL;
}

bool ScanType1(const CFontFile& file, SFaceInfo& out) {
  CBytes b;
  uint64_t length = file.Size() < 65536 ? file.Size() : 65536;
  if (!file.Read(0, length, b) || b.Size() < 16) return false;
  std::string_view text(reinterpret_cast<const char*>(b.Data()), b.Size());
  if (b.U8(0) == 0x80 && b.U8(1) == 1) {
    uint32_t segment = b.U8(2) | (b.U8(3) << 8) | (b.U8(4) << 16) | (static_cast<uint32_t>(b.U8(5)) << 24);
    text = text.substr(6, segment < text.size() - 6 ? segment : text.size() - 6);
  } else {
    size_t eexec = text.find("eexec");
    if (eexec != std::string_view::npos) text = text.substr(0, eexec);
  }
  if (text.substr(0, 2) != "%!") return false;
  CType1Header header(text);
  out.sfnt = false;
  out.family = header.StringOf("/FamilyName");
  out.fullName = header.StringOf("/FullName");
  std::string weight = header.StringOf("/Weight");
  if (out.family.empty()) {
    std::string_view name = header.ValueOf("/FontName");
    if (!name.empty() && name[0] == '/') {
      size_t end = name.find_first_of(" \t\r\n", 1);
      out.family = std::string(name.substr(1, end == std::string_view::npos ? std::string_view::npos : end - 1));
    }
  }
  if (out.family.empty()) return false;
  if (out.fullName.empty()) out.fullName = out.family;
  out.style = out.fullName.compare(0, out.family.size(), out.family) == 0 ? out.fullName.substr(out.family.size()) : weight;
  while (!out.style.empty() && out.style[0] == ' ') out.style.erase(0, 1);
  if (out.style.empty()) out.style = "Regular";

  std::string_view angle = header.ValueOf("/ItalicAngle");
  size_t i = 0;
  out.italic = (!angle.empty() && CType1Header::NumberAt(angle, i) != 0) || ContainsNoCase(out.style, "italic") ||
               ContainsNoCase(out.style, "oblique");
  out.weight = WeightFromName(weight.empty() ? out.style : weight);
  bool fixed = header.ValueOf("/isFixedPitch").substr(0, 4) == "true";
  std::string_view encoding = header.ValueOf("/Encoding");
  out.symbolEncoded = !encoding.empty() && encoding.substr(0, 16) != "StandardEncoding" &&
                      encoding.substr(0, 17) != "ISOLatin1Encoding";

  double matrix[6] = {0.001, 0, 0, 0.001, 0, 0};
  header.NumbersOf("/FontMatrix", matrix, 6);
  out.unitsPerEm = matrix[0] > 0 && matrix[0] < 1 ? static_cast<int>(std::lround(1 / matrix[0])) : 1000;
  if (out.unitsPerEm < 16 || out.unitsPerEm > 16384) out.unitsPerEm = 1000;
  double box[4] = {0, 0, 0, 0};
  if (header.NumbersOf("/FontBBox", box, 4) == 4 && box[3] > box[1] && box[3] - box[1] < 100000) {
    out.ascent = static_cast<int>(std::lround(box[3]));
    out.descent = static_cast<int>(std::lround(-box[1]));
    out.maxWidth = static_cast<int>(std::lround(box[2] - box[0]));
  } else {
    out.ascent = out.unitsPerEm * 8 / 10;
    out.descent = out.unitsPerEm - out.ascent;
  }
  if (out.descent < 0) out.descent = 0;
  out.pitchAndFamily = fixed ? (FIXED_PITCH | FF_MODERN) : (VARIABLE_PITCH | (out.symbolEncoded ? FF_DECORATIVE : FF_DONTCARE));
  out.codePages = out.symbolEncoded ? 0x80000000u : 1u;
  return true;
}

}  // namespace

bool ScanFontFile(const std::string& path, int index, bool type1, SFaceInfo& out) {
  CFontFile file(path);
  if (file.Size() == 0) return false;
  out.file = path;
  out.index = index;
  out.fileSize = file.Size();
  return type1 ? index == 0 && ScanType1(file, out) : ScanSfnt(file, index, out);
}

const SFaceTable* FindFaceTable(const SFaceInfo& face, uint32_t tag, SFaceTable& whole) {
  if (!face.sfnt) return nullptr;
  if (tag == 0) {
    if (face.fileSize > UINT32_MAX) return nullptr;
    whole = SFaceTable{0, 0, static_cast<uint32_t>(face.fileSize)};
    return &whole;
  }
  for (const SFaceTable& t : face.tables)
    if (t.tag == tag && t.length != 0) return &t;  // an empty table counts as none, as in GDI
  return nullptr;
}

bool ReadFaceBytes(const SFaceInfo& face, uint64_t offset, void* buffer, uint64_t length) {
  CFontFile file(face.file);
  // A file that changed since the scan is no longer the face that was described.
  return file.Size() == face.fileSize && file.ReadInto(offset, buffer, length);
}

}  // namespace Platform::Gdi
