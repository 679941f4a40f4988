// fuzz/SeedWriter.cpp: writes the seed inputs of the fuzz targets that the project's own writers
// make (text in each encoding through the stream text layer, compiled configuration files, font
// tables with the table tests' byte builder).
// Usage: fuzz_seeds <corpus folder>, normally fuzz/corpus; each seed goes to
// <corpus folder>/<target>/seeds/<name>.

#include "framework/config/VarList.h"
#include "framework/files/FSPath.h"
#include "framework/text/FileStream.h"
#include "framework/text/MemStream.h"
#include "framework/text/Stream.h"
#include "graphics/tests/FontTableBytes.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Ulvo::CMemStream;
using Ulvo::CStream;

std::filesystem::path g_root;

void Save(const char* target, const char* name, CMemStream& stream) {
  std::filesystem::path folder = g_root / target / "seeds";
  std::filesystem::create_directories(folder);
  uint32_t length = 0;
  stream.GetLength(length);
  std::ofstream file(folder / name, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(stream.GetData()), length);
  if (!file) std::fprintf(stderr, "fuzz_seeds: cannot write %s/%s\n", target, name);
}

void Save(const char* target, const char* name, const Ulvo::Testing::CTableBytes& table) {
  CMemStream stream;
  stream.WriteBytes(table.Size(), table.Data());
  Save(target, name, stream);
}

// The stream text target: an options byte (see StreamTextFuzz.cpp), then text with a mark.
void WriteStreamTextSeeds() {
  const char16_t* text = u"Line one\r\nzwei \u00e9\u00df\n\u0391\u2211 \U0001D44E\rend; more;\n\n  last";
  struct {
    const char* name;
    uint8_t options;
    int32_t encoding;
    bool little;
  } seeds[] = {
      {"utf8_bom_wchars", 0x00, CStream::kUtf8, true},
      {"utf16le_bom_lines", 0x48, CStream::kUtf16, true},
      {"utf16be_told_counted", 0xDF, CStream::kUtf16, false},
      {"utf8_told_buffer", 0x8A, CStream::kUtf8, true},
      {"utf16be_told_words", 0xC7, CStream::kUtf16, false},
      {"utf8_narrow_copy", 0x29, CStream::kUtf8, true},
      {"utf16le_wide_semicolons", 0xA3, CStream::kUtf16, true},
  };
  for (const auto& seed : seeds) {
    CMemStream stream;
    stream.WriteByte(seed.options);
    stream.SetTextEncoding(seed.encoding, seed.little);
    stream.WriteWString(text);
    Save("fuzz_stream_text", seed.name, stream);
  }
  CMemStream ansi;
  ansi.WriteByte(0x61);
  ansi.WriteString("plain ANSI text\r\nwith two lines\n");
  Save("fuzz_stream_text", "ansi_narrow", ansi);
}

// A markup document in UTF-16 with its mark, as an editor may save it.
void WriteMarkupSeeds() {
  const char16_t* text =
      u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<html xmlns=\"http://www.w3.org/1999/xhtml\">"
      u"<body><p>\u00c9t\u00e9: <math><mi>\u03b1</mi><mo>\u2264</mo><mn>2</mn></math></p></body></html>\r\n";
  for (bool little : {true, false}) {
    CMemStream stream;
    stream.SetTextEncoding(CStream::kUtf16, little);
    stream.WriteWString(text);
    Save("fuzz_markup", little ? "utf16le_xhtml" : "utf16be_xhtml", stream);
  }
}

// Compiled configuration files as the configuration writer writes them, kept as their bytes
// before scrambling (the target scrambles its input).
void WriteCompiledConfigSeeds() {
  Ulvo::CVarList lists[2];
  lists[0].Set("QXCMajVersion", "1.00");
  lists[0].Set("%LogFolder", "/var/log/ostrevel");
  lists[0].Set("Empty", "");
  lists[0].Set("Template", "<LogFolder>/run.log");
  lists[1].Set("%Mode", "batch");
  const char* names[] = {"four_variables", "one_fixed"};
  std::filesystem::path temporary = std::filesystem::temp_directory_path() / "ulvo-fuzz-seed.qxc";
  Ulvo::CFSPath path(temporary.c_str());
  for (int i = 0; i < 2; ++i) {
    if (lists[i].WriteCompiled(path).Failed()) {
      std::fprintf(stderr, "fuzz_seeds: cannot write %s\n", temporary.c_str());
      continue;
    }
    Ulvo::CFileStream file;
    if (file.Open(path, CStream::kReadOnly | CStream::kScrambled).Failed()) continue;
    CMemStream plain;
    uint8_t block[512];
    uint32_t got = 0;
    while (file.ReadBytes(sizeof block, block, got) && got > 0) plain.WriteBytes(got, block);
    Save("fuzz_config_compiled", names[i], plain);
  }
  std::filesystem::remove(temporary);
}

using Ulvo::Testing::CTableBytes;
using Ulvo::Testing::Format4;

void WriteCMapSeeds() {
  // Latin letters by delta, Greek capitals by delta, four operators through the glyph array
  // (its entries start 2 * (segments left) bytes behind the segment's range offset).
  CTableBytes unicode = Format4({{0x20, 0x7E, 0x10000 - 29, 0}, {0x391, 0x3A9, 0x10000 - 0x300, 0}, {0x2200, 0x2203, 5, 2 * 2}},
                           {10, 11, 0, 13});
  CTableBytes symbol = Format4({{0xF020, 0xF0FF, 0x10000 - 0xF000, 0}}, {});
  CTableBytes bytes;
  bytes.U16(0).U16(262).U16(0);
  for (uint32_t code = 0; code < 256; ++code) bytes.U8(code < 0x20 ? 0 : code - 0x1D);
  CTableBytes groups;
  groups.U16(12).U16(0).U32(16 + 12 * 2).U32(0).U32(2);
  groups.U32(0x20).U32(0x7E).U32(3).U32(0x1D400).U32(0x1D433).U32(200);
  CTableBytes full = Ulvo::Testing::CMap({{0, 3, unicode}, {1, 0, bytes}, {3, 0, symbol}, {3, 1, unicode}, {3, 10, groups}});
  Save("fuzz_cmap_table", "five_subtables", full);
  CTableBytes windows = Ulvo::Testing::CMap({{3, 1, unicode}});
  Save("fuzz_cmap_table", "windows_unicode", windows);
  CTableBytes symbolOnly = Ulvo::Testing::CMap({{3, 0, symbol}, {1, 0, bytes}});
  Save("fuzz_cmap_table", "symbol_and_mac", symbolOnly);
}

// The 32-byte header of every 'post' version.
CTableBytes PostHeader(uint32_t version) {
  CTableBytes t;
  t.U32(version).U32(0).U16(0x10000 - 100).U16(50).U32(0).U32(0).U32(0).U32(0).U32(0);
  return t;
}

void WritePostSeeds() {
  CTableBytes v2 = PostHeader(0x00020000);
  const uint32_t indexes[] = {0, 3, 258, 259, 36, 260};
  v2.U16(6);
  for (uint32_t index : indexes) v2.U16(index);
  for (const char* name : {"alpha", "uni2211", "summation.display"}) {
    v2.U8(static_cast<uint32_t>(std::char_traits<char>::length(name))).Text(name);
  }
  Save("fuzz_post_table", "version2_names", v2);
  CTableBytes v1 = PostHeader(0x00010000);
  Save("fuzz_post_table", "version1", v1);
  CTableBytes v3 = PostHeader(0x00030000);
  Save("fuzz_post_table", "version3", v3);
}

void WriteNameSeeds() {
  const std::u16string postScript = u"FuzzSerif-BoldItalic";
  const std::string mac = "FuzzSerif";
  CTableBytes t;
  t.U16(0).U16(3).U16(6 + 12 * 3);
  t.U16(1).U16(0).U16(0).U16(6).U16(static_cast<uint32_t>(mac.size())).U16(0);
  t.U16(3).U16(1).U16(0x409).U16(1).U16(static_cast<uint32_t>(2 * mac.size())).U16(static_cast<uint32_t>(mac.size()));
  t.U16(3).U16(1).U16(0x409).U16(6).U16(static_cast<uint32_t>(2 * postScript.size())).U16(static_cast<uint32_t>(3 * mac.size()));
  t.Text(mac);
  for (char c : mac) t.U16(static_cast<uint8_t>(c));
  for (char16_t c : postScript) t.U16(c);
  Save("fuzz_name_table", "mac_and_windows", t);
}

// A CFF INDEX of one-byte offsets.
CTableBytes Index(const std::vector<std::string>& elements) {
  CTableBytes t;
  t.U16(static_cast<uint32_t>(elements.size()));
  if (elements.empty()) return t;
  t.U8(1);
  uint32_t offset = 1;
  t.U8(offset);
  for (const auto& e : elements) t.U8(offset += static_cast<uint32_t>(e.size()));
  for (const auto& e : elements) t.Text(e);
  return t;
}

// An operand the DICT parser reads as a 16-bit integer, whatever its value.
std::string Operand(uint32_t value) { return std::string{char(28), char(value >> 8), char(value & 0xFF)}; }

// A CFF table: header, Name INDEX, Top DICT INDEX (the DICT begins with `dictHead`, then the
// charset operator when asked, CharStrings and Private), String INDEX, Global Subr INDEX,
// charset, CharStrings INDEX of `glyphs` glyphs.
CTableBytes CFF(const std::string& dictHead, bool charsetOperator, const std::string& charset, int glyphs) {
  CTableBytes header;
  header.U8(1).U8(0).U8(4).U8(1);
  CTableBytes names = Index({"FuzzSerif"});
  CTableBytes strings = Index({"FuzzSerif-Regular", "alpha.alt", "summation.display"});
  CTableBytes globals = Index({});
  // Every operand has the same width, so the offsets do not change the DICT's size. The
  // Private DICT is empty, at the end.
  auto dict = [&](uint32_t charsetAt, uint32_t charStringsAt, uint32_t privateAt) {
    std::string d = dictHead;
    if (charsetOperator) d += Operand(charsetAt) + char(15);
    return d + Operand(charStringsAt) + char(17) + Operand(0) + Operand(privateAt) + char(18);
  };
  CTableBytes charStrings = Index(std::vector<std::string>(static_cast<size_t>(glyphs), std::string(1, char(14))));
  uint32_t before = header.Size() + names.Size() + Index({dict(0, 0, 0)}).Size() + strings.Size() + globals.Size();
  uint32_t charsetAt = before;
  uint32_t charStringsAt = before + static_cast<uint32_t>(charset.size());
  CTableBytes top = Index({dict(charsetAt, charStringsAt, charStringsAt + charStrings.Size())});
  CTableBytes t;
  t.Append(header).Append(names).Append(top).Append(strings).Append(globals).Text(charset).Append(charStrings);
  return t;
}

void WriteCFFSeeds() {
  // version (a custom string), FontMatrix 0.001 0 0 0.001 0 0 in reals and small integers.
  const std::string reals = std::string{char(30), char(0x0a), char(0x00), char(0x1f)};
  const std::string zero(1, char(139));
  const std::string head = Operand(391) + char(0) + reals + zero + zero + reals + zero + zero + char(12) + char(7);
  CTableBytes format0 = CFF(head, true, std::string{0, 0, 1, char(1), char(0x87), char(1), char(0x88), 0, 34}, 5);
  Save("fuzz_cff_table", "custom_charset_format0", format0);
  CTableBytes format1 = CFF(head, true, std::string{1, 0, 34, 2, char(1), char(0x87), 0}, 5);
  Save("fuzz_cff_table", "custom_charset_format1", format1);
  CTableBytes format2 = CFF(head, true, std::string{2, 0, 1, 0, 3}, 5);
  Save("fuzz_cff_table", "custom_charset_format2", format2);
  CTableBytes isoAdobe = CFF(head + Operand(0) + char(15), false, "", 229);
  Save("fuzz_cff_table", "isoadobe_charset", isoAdobe);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds <corpus folder>\n");
    return 2;
  }
  g_root = argv[1];
  WriteStreamTextSeeds();
  WriteMarkupSeeds();
  WriteCompiledConfigSeeds();
  WriteCMapSeeds();
  WritePostSeeds();
  WriteNameSeeds();
  WriteCFFSeeds();
  return 0;
}
