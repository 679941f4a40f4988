// graphics/fonts/ATMLib.cpp: the optional Type 1 font manager library.

#include "graphics/fonts/ATMLib.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "framework/files/FSPath.h"
#include "framework/text/FileStream.h"

namespace Ulvo {

// Links at run time to a font manager library and reads version numbers out of Type 1 files. Load
// makes a single attempt and keeps either all four function pointers or none, so a set m_finish
// means a complete library, and this destructor calls it before the base class is destroyed. Query
// holds the request and buffer handling that the two text lookups share.
CATMLib::~CATMLib() {
  if (m_loadAttempted && m_finish) m_finish();
  m_properlyLoaded = m_finish = nullptr;
  m_getPostScriptName = m_getFontPaths = nullptr;
}

void CATMLib::Load() {
  if (m_loadAttempted) return;
  // Set before the attempt, so a failed load is not tried again.
  m_loadAttempted = true;
  if (CImportLibrary::Load("atmlib.dll").Failed()) return;
  m_properlyLoaded = GetFunction<ProperlyLoaded>("ATMProperlyLoaded");
  m_finish = GetFunction<Finish>("ATMFinish");
  m_getPostScriptName = GetFunction<QueryText>("ATMGetPostScriptName");
  m_getFontPaths = GetFunction<QueryText>("ATMGetFontPaths");
  if (!m_properlyLoaded || !m_finish || !m_getPostScriptName || !m_getFontPaths) {
    // Cleared before Free, so no pointer into the released library remains and the destructor has
    // nothing to call.
    m_properlyLoaded = m_finish = nullptr;
    m_getPostScriptName = m_getFontPaths = nullptr;
    Free();
    return;
  }
  m_properlyLoaded();
}

bool CATMLib::IsAvailable() {
  Load();
  return IsLoaded();
}

CATMLib::SFontRequest CATMLib::MakeRequest(const char* face, uint32_t styleBits) {
  SFontRequest request{};
  // The request starts zeroed and at most 31 characters are copied, so the name stays terminated;
  // longer names are cut.
  std::strncpy(request.faceName, face ? face : "", sizeof request.faceName - 1);
  // The two bits change places: 0x1 becomes 2, 0x2 becomes 1, and both together give 3.
  request.style = ((styleBits & 0x1) ? 2 : 0) + ((styleBits & 0x2) ? 1 : 0);
  return request;
}

bool CATMLib::Query(QueryText function, const char* face, uint32_t styleBits, size_t size, CString& out) {
  if (!IsAvailable()) return false;
  SFontRequest request = MakeRequest(face, styleBits);
  std::vector<char> text(size + 1, 0);
  // Any answer but 0 counts as failure and leaves `out` unchanged.
  if (function(&request, text.data()) != 0) return false;
  text[size] = 0;  // the library's text is taken up to its terminator, never past the buffer
  out = text.data();
  return true;
}

bool CATMLib::GetPostScriptName(const char* face, uint32_t styleBits, CString& name) {
  return Query(m_getPostScriptName, face, styleBits, 64, name);
}

bool CATMLib::GetFontPaths(const char* face, uint32_t styleBits, CString& path) {
  return Query(m_getFontPaths, face, styleBits, 1023, path);
}

bool CATMLib::ReadType1Version(const char* path, int32_t& major, int32_t& minor) {
  major = minor = 0;
  if (!IsAvailable()) return false;
  CFileStream file;
  if (file.Open(CFSPath(path), CStream::kReadOnly).Failed() || !file.SetPos(6)) return false;
  char line[201];
  int count = 0;
  // A failed read still counts when it delivered characters, such as a last line without a line
  // end.
  if (!file.ReadUntil(line, '\n', 200, count) && count == 0) return false;
  line[count] = 0;
  const char* dot = std::strrchr(line, '.');
  const char* blank = std::strrchr(line, ' ');
  // The number must follow the last blank: "Name 001.007" gives 1 and 7, while "1.0 Name" is
  // refused.
  if (!dot || !blank || blank > dot) return false;
  major = std::atoi(blank + 1);
  minor = std::atoi(dot + 1);
  return true;
}

bool CATMLib::GetType1FontVersion(const char* face, uint32_t styleBits, int32_t& major, int32_t& minor) {
  CString path;
  return GetFontPaths(face, styleBits, path) && ReadType1Version(path.GetText(), major, minor);
}

CATMLib& GetATMLib() {
  static CATMLib library;
  return library;
}

}  // namespace Ulvo
