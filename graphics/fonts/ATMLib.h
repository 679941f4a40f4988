// graphics/fonts/ATMLib.h: Ulvo::CATMLib, the optional link to a Type 1 font manager library
// ("atmlib.dll"), loaded by name at the first request that needs it. It offers PostScript
// names and font files of Type 1 faces. Without the library (there is none on this platform)
// every request answers false and nothing is reported: PostScript names then come from the
// fonts' 'name' tables, and Type 1 versions are unknown.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/app/ImportLibrary.h"
#include "framework/text/String.h"

namespace Ulvo {

class CATMLib : private CImportLibrary {
 public:
  CATMLib() = default;
  /// Calls "ATMFinish" when the library was loaded.
  ~CATMLib() override;

  /// Loads the library once per process and resolves its four functions; a library that lacks
  /// one of them counts as absent.
  void Load();
  bool IsAvailable();
  /// The PostScript name of a face and style bits (0x1 bold, 0x2 italic).
  bool GetPostScriptName(const char* face, uint32_t styleBits, CString& name);
  /// The font file of a face and style bits.
  bool GetFontPaths(const char* face, uint32_t styleBits, CString& path);
  /// The version "major.minor" at the end of the first line (from byte 6) of a Type 1 file.
  bool ReadType1Version(const char* path, int32_t& major, int32_t& minor);
  bool GetType1FontVersion(const char* face, uint32_t styleBits, int32_t& major, int32_t& minor);

  /// The request the library's functions take.
  struct SFontRequest {
    char faceName[32];
    int32_t style;  ///< 0 plain, 1 italic, 2 bold, 3 bold italic
  };

 private:
  using ProperlyLoaded = int (*)();
  using Finish = int (*)();
  using QueryText = int (*)(const SFontRequest* request, char* text);

  static SFontRequest MakeRequest(const char* face, uint32_t styleBits);
  bool Query(QueryText function, const char* face, uint32_t styleBits, size_t size, CString& out);

  bool m_loadAttempted = false;
  ProperlyLoaded m_properlyLoaded = nullptr;
  Finish m_finish = nullptr;
  QueryText m_getPostScriptName = nullptr;
  QueryText m_getFontPaths = nullptr;
};

/// The process-wide link (made on first use, kept until exit).
CATMLib& GetATMLib();

}  // namespace Ulvo
