// fuzz/TokenReaderFuzz.cpp: the stream text tools' token reader over arbitrary text. The first
// byte chooses whether bare identifiers count as strings; the rest is the text.

#include "framework/text/MemStream.h"
#include "framework/text/String.h"
#include "framework/text/TokenReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace Ulvo;
  if (size < 1) return 0;
  bool identifiers = data[0] & 1;
  CMemStream stream(static_cast<const void*>(data + 1), static_cast<uint32_t>(size - 1), CStream::kReadOnly);
  CTokenReader reader(stream, identifiers);
  CString text;
  try {
    // Every token takes at least one character, so the input bounds the loop.
    while (reader.NextToken() != CTokenReader::kTokenEnd) reader.DescribeToken(text);
    reader.DescribeToken(text);
  } catch (const CTokenError& error) {
    text = error.GetText();
  }
  return 0;
}
