// graphics/fonts/FaceSubstitute.cpp: face names resolved through the font mapper.

#include "graphics/fonts/FaceSubstitute.h"

#include "graphics/fonts/SystemFontList.h"
#include "framework/text/StringUtils.h"
#include "platform/Gdi.h"

#include <cstring>

namespace Ulvo {

CString GetMapperFaceName(const char* faceName) {
  LOGFONTA request{};
  request.lfCharSet = DEFAULT_CHARSET;
  // The request is zeroed and at most LF_FACESIZE - 1 characters are copied, so the name stays
  // terminated even when it is cut.
  if (faceName) std::strncpy(request.lfFaceName, faceName, LF_FACESIZE - 1);
  HFONT font = CreateFontIndirectA(&request);
  if (!font) return CString();
  char name[LF_FACESIZE] = {};
  if (HDC dc = CreateCompatibleDC(nullptr)) {
    HGDIOBJ old = SelectObject(dc, font);
    GetTextFaceA(dc, LF_FACESIZE, name);
    // The font must be out of the device context before it is deleted, because GDI does not delete
    // an object that is still selected.
    SelectObject(dc, old);
    DeleteDC(dc);
  }
  DeleteObject(font);
  return CString(name);
}

CSystemFont* FindFontForFace(const CSystemFontList& list, const char* faceName) {
  if (!faceName || !*faceName) return nullptr;
  if (CSystemFont* font = list.FindByName(faceName)) return font;
  // A request cuts longer names, and the cut name may stand for another face.
  if (std::strlen(faceName) >= static_cast<size_t>(LF_FACESIZE)) return nullptr;
  CString substitute = GetMapperFaceName(faceName);
  // Asking again without a name yields the mapper's default face; getting that same face for this
  // name is taken as "unknown", not as a substitute.
  if (substitute.IsEmpty() || StrICmpAscii(substitute.GetText(), GetMapperFaceName(nullptr).GetText()) == 0) {
    return nullptr;
  }
  return list.FindByName(substitute.GetText());
}

}  // namespace Ulvo
