// fuzz/SeedWriter.cpp: writes the seed inputs of the fuzz targets that the project's own writers
// make (text in each encoding through the stream text layer). Usage: fuzz_seeds <corpus folder>,
// normally fuzz/corpus; each seed goes to <corpus folder>/<target>/seeds/<name>.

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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds <corpus folder>\n");
    return 2;
  }
  g_root = argv[1];
  WriteStreamTextSeeds();
  return 0;
}
