// fuzz/RegistryTextFuzz.cpp: registry text files ("!QXREG 1.0", or INI-style when the header is
// missing) loaded by path as a file store loads them; the tree is then walked and written back,
// and what was written must read back.

#include "framework/config/RegDir.h"
#include "framework/text/MemStream.h"
#include "framework/text/String.h"
#include "fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using namespace Ulvo;

// Every entry by name and kind, directories through a list of open handles (no recursion).
void Walk(const CRegDir& root) {
  std::vector<CRegDir> pending{root};
  CString name;
  CString value;
  while (!pending.empty()) {
    CRegDir dir = pending.back();
    pending.pop_back();
    for (int n = 0; dir.GetEntryName(n, name); ++n) {
      CRegDir sub;
      if (dir.OpenSubDir(name.GetText(), sub)) {
        pending.push_back(sub);
      } else {
        dir.GetValue(name.GetText(), value);
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Fuzz::CScratchFile file(".ini");
  const CFSPath& path = file.Rewrite(data, size);
  CFileRegistry store(path);
  (void)store.Load();
  Walk(store);
  // One stream for all inputs, its room made once: a memory stream grows by 1,000 bytes, and
  // the text of a tree nested 1,000 deep holds half a million tabs.
  static CMemStream text;
  static bool roomMade = text.SetLength(8u << 20);
  (void)roomMade;
  text.SetLength(0);
  if (store.WriteText(text).Failed()) return 0;
  text.SetPos(0);
  CMemRegistry copy;
  int line = 0;
  if (copy.ReadText(text, &line).Failed()) {
    // A tree the writer wrote must read back, or a saved store would be lost.
    std::fprintf(stderr, "fuzz: the written registry text does not read back (line %d)\n", line);
    std::abort();
  }
  return 0;
}
