// fuzz/ConfigCompiledFuzz.cpp: compiled configuration files (".qxc"), loaded by path as the
// application loads its configuration file. The input is the file's bytes before scrambling;
// the target scrambles them with the stream layer, so that mutations act on the layout itself.

#include "framework/config/VarList.h"
#include "framework/text/MemStream.h"
#include "framework/text/NullStream.h"
#include "fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace Ulvo;
  static Fuzz::CScratchFile file(".qxc");
  CMemStream scrambled(CStream::kScrambled);
  scrambled.WriteBytes(static_cast<uint32_t>(size), data);
  const CFSPath& path = file.Rewrite(scrambled.GetData(), size);
  CVarList list;
  Fuzz::CDiscardingErrorHandler handler;
  (void)list.LoadConfigFile(path, handler);
  CNullStream sink;
  list.WriteReadable(sink);
  return 0;
}
