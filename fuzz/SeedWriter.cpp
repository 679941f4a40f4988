// fuzz/SeedWriter.cpp: writes the seed inputs of the fuzz targets that the project's own writers
// make (text in each encoding through the stream text layer, compiled configuration files).
// Usage: fuzz_seeds <corpus folder>, normally fuzz/corpus; each seed goes to
// <corpus folder>/<target>/seeds/<name>.

#include "framework/config/VarList.h"
#include "framework/files/FSPath.h"
#include "framework/text/FileStream.h"
#include "framework/text/MemStream.h"
#include "framework/text/Stream.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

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
  return 0;
}
