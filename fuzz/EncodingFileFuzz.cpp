// fuzz/EncodingFileFuzz.cpp: font-encoding files as font set-up loads them, from a file named in
// the font-information file, under a font-information error context.

#include "graphics/fonts/Encoding.h"
#include "graphics/fonts/EncodingFile.h"
#include "graphics/fonts/FontErrorContext.h"
#include "fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>

namespace {

// The name the seeds' headers carry.
constexpr const char* kName = "FuzzSymbols";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace Ulvo;
  static Fuzz::CScratchFile file(".enc");
  const CFSPath& path = file.Rewrite(data, size);
  Fuzz::CDiscardingErrorHandler handler;
  CFSPath infoPath("/usr/share/ulvo/fontinfo.ini");
  {
    CFontInfoErrorContext context(handler, infoPath);
    if (LoadEncodingFile(kName, path, context).Succeeded()) {
      // Later inputs must not pile up encodings in the registry.
      CEncoding* encoding = GetEncodingList().FindByName(kName);
      if (encoding) {
        for (int32_t n = 0; n < 512 && encoding->NthCode(n) != 0; ++n) encoding->FromUnicode(encoding->ToUnicode(encoding->NthCode(n)), 0);
        GetEncodingList().Remove(encoding);
      }
    }
  }
  return 0;
}
