// fuzz/StreamTextFuzz.cpp: the streams' text layer reading arbitrary bytes as ANSI, UTF-8 or
// UTF-16 text (by its byte-order mark or as told) in each of the reading forms, and writing
// what it read out again in another encoding.
//
// The first byte chooses: bits 0-1 the encoding (0 by the mark, 1 ANSI, 2 UTF-8, 3 UTF-16),
// bit 2 big-endian UTF-16, bit 3 line-end translation, bit 4 line counting, bits 5-7 the form.

#include "framework/text/MemStream.h"
#include "framework/text/NullStream.h"
#include "framework/text/Stream.h"
#include "framework/text/String.h"

#include <cstddef>
#include <cstdint>

namespace {

using Ulvo::CMemStream;
using Ulvo::CStream;

void ReadAll(CStream& in, CStream& out, int form) {
  int status = 0;
  int count = 0;
  switch (form) {
    case 0:
      for (char16_t c = in.ReadWChar(status); status == 0; c = in.ReadWChar(status)) out.WriteWChar(c);
      break;
    case 1:
      for (char c = in.ReadChar(status); status == 0; c = in.ReadChar(status)) out.WriteChar(c);
      break;
    case 2: {
      Ulvo::CWString line;
      while (in.ReadWStringUntil(line, u'\n', 0, count)) out.WriteWString(line.GetText());
      out.WriteWString(line.GetText());
      break;
    }
    case 3: {
      Ulvo::CString line;
      while (in.ReadStringUntil(line, '\n', 0, count)) out.WriteString(line.GetText());
      out.WriteString(line.GetText());
      break;
    }
    case 4: {
      // Lines of at most 100 characters, as the font-encoding reader reads them.
      char line[101];
      while (in.ReadUntil(line, '\n', 100, count)) out.WriteString(line);
      break;
    }
    case 5: {
      char16_t line[41];
      while (in.ReadWCharsUntil(line, u';', 40, count)) out.WriteWString(line);
      break;
    }
    case 6:
      // Words between white space, each first character pushed back once.
      while (in.SkipWhiteSpace()) {
        char c = in.ReadChar(status);
        if (status != 0) break;
        in.PushBack(c);
        c = in.ReadChar(status);
        if (status != 0) break;
        out.WriteChar(c);
      }
      break;
    default: {
      uint32_t copied = 0;
      out.CopyFrom(in, -1, copied);
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t options = data[0];
  uint32_t flags = CStream::kReadOnly;
  if (options & 0x08) flags |= CStream::kTranslateLineEnds;
  if (options & 0x10) flags |= CStream::kCountLines;
  CMemStream in(static_cast<const void*>(data + 1), static_cast<uint32_t>(size - 1), flags);
  switch (options & 3) {
    case 0:
      in.DetectTextEncoding();
      break;
    case 1:
      break;
    case 2:
      in.SetTextEncoding(CStream::kUtf8);
      break;
    default:
      in.SetTextEncoding(CStream::kUtf16, !(options & 0x04));
      break;
  }
  // Out in another encoding than in, so that every conversion path is taken; into nothing, as
  // a memory stream's growth by 1,000 bytes would make a long text the writer's cost.
  Ulvo::CNullStream out;
  out.SetFlags(CStream::kTranslateLineEnds);
  out.SetTextEncoding(in.GetTextEncoding() == CStream::kUtf16 ? CStream::kUtf8 : CStream::kUtf16, !(options & 0x04));
  ReadAll(in, out, options >> 5);
  return 0;
}
