// platform/internal/GdiObjects.h: what the GDI handles point to, shared by the GDI stand-in's
// files: device contexts, fonts (with their FreeType faces) and the selection bookkeeping.
#pragma once

#include <memory>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/Gdi.h"
#include "platform/internal/FontFaces.h"

namespace Platform::Gdi {

/// Bookkeeping every GDI object carries beside its handle type.
struct SObjectState {
  virtual ~SObjectState() = default;
  int selections = 0;  ///< device contexts that have the object selected
  bool stock = false;  ///< stock objects are never deleted
};

/// One opened FreeType face; closed when the last font that uses it goes.
class CFreeTypeFace {
 public:
  explicit CFreeTypeFace(FT_Face face) : m_face(face) {}
  ~CFreeTypeFace();
  CFreeTypeFace(const CFreeTypeFace&) = delete;
  CFreeTypeFace& operator=(const CFreeTypeFace&) = delete;
  FT_Face Get() const { return m_face; }

 private:
  FT_Face m_face;
};

/// The FreeType face of an installed face, opened on first use and shared; null when
/// FreeType cannot open the file.
std::shared_ptr<CFreeTypeFace> OpenFreeTypeFace(const SFaceInfo& face);

/// A realised font: the LOGFONT it was made from and what the font mapper chose for it.
struct CFontObject final : HFONT__, SObjectState {
  LOGFONTA logFont{};
  std::shared_ptr<const SFaceInfo> face;  ///< null only when no font is installed at all
  bool syntheticBold = false;
  bool syntheticItalic = false;
  int ppem = 0;         ///< em height in pixels
  double xScale = 1.0;  ///< horizontal scale that gives lfWidth its average width
  TEXTMETRICA metrics{};
  std::shared_ptr<CFreeTypeFace> freeType;  ///< opened on the first table or glyph request

  /// The FreeType face, opened on demand; null when there is none.
  FT_Face FreeTypeFace();
};

struct CPenObject final : HPEN__, SObjectState {
  LOGPEN logPen{};
};

struct CBrushObject final : HBRUSH__, SObjectState {
  LOGBRUSH logBrush{};
};

/// A memory device context and the state GDI keeps on it. The selected objects are never null
/// while the device context lives.
struct CDeviceContext final : HDC__ {
  CFontObject* font = nullptr;
  CPenObject* pen = nullptr;
  CBrushObject* brush = nullptr;
};

/// Makes an object known to the handle checks and hands out its handle (the caller of the
/// creating GDI call owns it until DeleteObject).
void AddLiveObject(HGDIOBJ object);
template <class T>
T* RegisterObject(std::unique_ptr<T> object) {
  T* raw = object.release();
  AddLiveObject(raw);
  return raw;
}

/// The device context behind a handle, or null for a handle that is none.
CDeviceContext* AsDeviceContext(HDC hdc);
CFontObject* AsFont(HGDIOBJ object);
/// The stock font that a new device context holds (SYSTEM_FONT) or DEFAULT_GUI_FONT.
CFontObject* StockFont(int which);

}  // namespace Platform::Gdi
