// framework/text/HexDump.cpp: the hex dump.

#include "framework/text/HexDump.h"

#include <cstdint>

#include "framework/text/String.h"

namespace Ulvo {
namespace {
// Renders a memory block as text lines and writes each to the stream as soon as it is complete.
// One string is cleared and refilled for every line, first with the hex cells and then with the
// characters.
constexpr int kBytesPerLine = 16;
}  // namespace

bool HexDump(CStream& stream, const void* first, const void* end, const char* prefix) {
  const auto* p = static_cast<const uint8_t*>(first);
  const auto* stop = static_cast<const uint8_t*>(end);
  if (!p || !stop || stop <= p) return true;
  CString line;
  for (size_t offset = 0; p + offset < stop; offset += kBytesPerLine) {
    line.Clear();
    if (prefix) line.Append(prefix);
    line.AppendFormat("0x%04x: ", static_cast<unsigned>(offset));
    // The last line may hold fewer than 16 bytes; blank cells keep its character column aligned.
    size_t left = static_cast<size_t>(stop - (p + offset));
    for (int i = 0; i < kBytesPerLine; ++i) {
      if (i == 4 || i == 8 || i == 12) line.AppendChar(' ');
      if (static_cast<size_t>(i) < left) {
        line.AppendFormat("%02x ", p[offset + i]);
      } else {
        line.Append("   ");
      }
    }
    line.Append(" |");
    for (int i = 0; i < kBytesPerLine; ++i) {
      if (i == 4 || i == 8 || i == 12) line.AppendChar(' ');
      if (static_cast<size_t>(i) >= left) {
        line.AppendChar(' ');
        continue;
      }
      uint8_t b = p[offset + i];
      // A fixed ASCII range, independent of the locale.
      line.AppendChar(b >= 32 && b <= 126 ? static_cast<char>(b) : '.');
    }
    line.Append("|\n");
    // A failed write ends the dump; earlier lines stay written.
    if (!stream.WriteString(line.GetText(), line.GetLength())) return false;
  }
  return true;
}

}  // namespace Ulvo
