// fuzz/ConfigSourceFuzz.cpp: configuration files in source form, loaded by path as the
// application loads its configuration file, then substituted into a template and dumped.

#include "framework/config/VarList.h"
#include "framework/text/NullStream.h"
#include "framework/text/String.h"
#include "fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace Ulvo;
  static Fuzz::CScratchFile file(".cfg");
  const CFSPath& path = file.Rewrite(data, size);
  CVarList list;
  Fuzz::CDiscardingErrorHandler handler;
  (void)list.LoadConfigFile(path, handler);
  CString text("<AppName> <ConfigPath> <QXCMajVersion> <Mode>");
  list.Substitute(text);
  CNullStream sink;
  list.WriteReadable(sink);
  return 0;
}
