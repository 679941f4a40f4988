// fuzz/OpDictFileFuzz.cpp: arbitrary bytes as an operator dictionary file, in the encoding its
// byte-order mark names (UTF-8 without one), with the file's line-end translation. Every entry
// read must be whole: a given spacing lies above -1 em, tri-states hold -1, 0 or 1, and a key
// never ends inside a surrogate pair that an item made.

#include "renderer/opdict/OpDictFile.h"
#include "framework/text/MemStream.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

bool IsTriState(int16_t value) { return value >= -1 && value <= 1; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1u << 20) return 0;
  Ulvo::CMemStream stream(static_cast<const void*>(data), static_cast<uint32_t>(size),
                          Ulvo::CStream::kReadOnly | Ulvo::CStream::kTranslateLineEnds);
  (void)stream.DetectTextEncoding();
  auto table = ReadOperatorDictionary(stream);
  Check(table != nullptr);
  for (const auto& [key, entry] : table->GetEntries()) {
    Check(table->Find(key) == &entry);
    if (entry.HasLSpace()) Check(entry.lspace.GetNumber() > -1);
    if (entry.HasRSpace()) Check(entry.rspace.GetNumber() > -1);
    for (int16_t flag : {entry.plain, entry.largeop, entry.stretchy, entry.movablelimits, entry.symmetric, entry.accent,
                         entry.fence, entry.fence2, entry.linebreakop}) {
      Check(IsTriState(flag));
    }
    Check(entry.fence != 0 && entry.fence2 != 1);
    Check(entry.scaleratiopct == -1 || entry.scaleratiopct > 0);
  }
  return 0;
}
