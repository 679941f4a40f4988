// platform/internal/GdiObjects.h: what the GDI handles point to, shared by the GDI stand-in's
// files: device contexts, fonts (with their FreeType faces) and the selection bookkeeping.
#pragma once

#include <memory>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/Gdi.h"
#include "platform/GdiDraw.h"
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
  /// Makes the character size (26.6 points at 72 dpi) the face's, for glyphs hinted for
  /// monochrome or grey rendering. Each size set on a size object, and each change of hinting
  /// target on it, makes FreeType run the font's size program at its next glyph, so the face
  /// keeps one size object for each of the last few sizes and targets and switches between them.
  bool SetCharSize(FT_F26Dot6 width, FT_F26Dot6 height, bool mono);

 private:
  struct SSize {
    FT_Size size;
    FT_F26Dot6 width = -1;  ///< -1 while the size object has no size set
    FT_F26Dot6 height = -1;
    bool mono = false;
  };
  static constexpr size_t kMaxSizes = 32;

  FT_Face m_face;
  std::vector<SSize> m_sizes;  ///< the first is the face's own; FreeType frees them with it
  size_t m_active = 0;         ///< index in m_sizes, when m_sizes is not empty
  size_t m_nextReused = 0;     ///< the size object to take for a new size once all are taken
};

/// The FreeType face of an installed face, opened on first use and shared; null when
/// FreeType cannot open the file.
std::shared_ptr<CFreeTypeFace> OpenFreeTypeFace(const SFaceInfo& face);

/// The FreeType library of the stand-in (never freed).
FT_Library FreeTypeLibrary();

class CGlyphCache;

/// A font object: the LOGFONT it was made from and what the font mapper chose for it.
struct CFontObject final : HFONT__, SObjectState {
  CFontObject();
  /// A font of the request, mapped when first asked for what it is (Realised).
  explicit CFontObject(const LOGFONTA& request);
  ~CFontObject() override;

  LOGFONTA logFont{};
  std::shared_ptr<const SFaceInfo> face;  ///< null only when no font is installed at all
  bool syntheticBold = false;
  bool syntheticItalic = false;
  int ppem = 0;         ///< em height in pixels
  double xScale = 1.0;  ///< horizontal scale that gives lfWidth its average width
  TEXTMETRICA metrics{};
  std::shared_ptr<CFreeTypeFace> freeType;  ///< opened on the first table or glyph request
  std::unique_ptr<CGlyphCache> glyphs;      ///< the glyphs it has asked for (shared, see GdiText.cpp)

  /// The font with what the font mapper chose for it: face, sizes and metrics are only
  /// valid on the object this returns. Every memory DC starts with the stock font, which
  /// few of them draw with, and mapping it asks fontconfig to weigh every installed face.
  CFontObject& Realised();
  /// The FreeType face, opened on demand; null when there is none.
  FT_Face FreeTypeFace();
  /// The glyph cache, made on first use.
  CGlyphCache& Glyphs();

 private:
  bool m_mapped = true;
};

struct CPenObject final : HPEN__, SObjectState {
  LOGPEN logPen{};
};

struct CBrushObject final : HBRUSH__, SObjectState {
  LOGBRUSH logBrush{};
};

/// A bitmap: its own pixels or pixels its creator keeps (rows top-down, `stride` bytes apart).
struct CBitmapObject final : HBITMAP__, SObjectState {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 24;  ///< 1, 8 or 24
  int stride = 0;
  uint8_t* pixels = nullptr;
  std::unique_ptr<uint8_t[]> owned;
  std::vector<COLORREF> colours;  ///< the colour table of 1- and 8-bit bitmaps
  HDC__* selectedInto = nullptr;  ///< a bitmap is selected into one device context at a time

  /// The bytes of a row as GDI hands rows over (CreateBitmap, GetBitmapBits, GetObjectA):
  /// 2-byte aligned.
  size_t WordAlignedRowBytes() const { return ((static_cast<size_t>(width) * bitsPerPixel + 15) / 16) * 2; }
  COLORREF GetPixel(int x, int y) const;
  /// The table index whose colour is nearest (the first of equals).
  int NearestIndex(COLORREF colour) const;
};

/// A region: rectangles that do not overlap (device coordinates).
struct CRegionObject final : HRGN__, SObjectState {
  std::vector<RECT> rects;
};

/// What SaveDC keeps and RestoreDC puts back.
struct SDCState {
  CFontObject* font = nullptr;
  CPenObject* pen = nullptr;
  CBrushObject* brush = nullptr;
  CBitmapObject* bitmap = nullptr;
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF bkColor = RGB(255, 255, 255);
  int bkMode = OPAQUE;
  UINT textAlign = TA_TOP | TA_LEFT;
  DWORD mapperFlags = 0;
  int polyFillMode = ALTERNATE;
  int stretchMode = BLACKONWHITE;
  POINT viewportOrg{0, 0};
  POINT position{0, 0};
  bool hasClip = false;
  std::vector<RECT> clip;  ///< device coordinates, when hasClip
};

/// A memory device context and the state GDI keeps on it. The selected objects are never null
/// while the device context lives; objects held by saved states count as selected.
struct CDeviceContext final : HDC__ {
  SDCState state;
  std::vector<SDCState> saved;
};

/// A short list kept in place up to N items, for what every drawing call makes afresh (clip
/// rectangles, codes, glyphs), so that those calls need not allocate.
template <class T, size_t N>
class TInlineList {
 public:
  void push_back(const T& item) {
    if (m_count < N) {
      m_inline[m_count] = item;
    } else {
      if (m_count == N) m_more.assign(m_inline, m_inline + N);
      m_more.push_back(item);
    }
    ++m_count;
  }
  size_t size() const { return m_count; }
  bool empty() const { return m_count == 0; }
  const T* data() const { return m_count <= N ? m_inline : m_more.data(); }
  const T* begin() const { return data(); }
  const T* end() const { return data() + m_count; }
  const T& front() const { return *data(); }

 private:
  T m_inline[N];
  std::vector<T> m_more;  ///< all the items, once there are more than N
  size_t m_count = 0;
};

/// The clipped drawing surface of one call: the device context's bitmap, its clip rectangles
/// (device coordinates, inside the bitmap) and the logical-to-device offset.
class CSurface {
 public:
  explicit CSurface(CDeviceContext& dc);
  bool IsEmpty() const { return m_clip.empty(); }
  int OffsetX() const { return m_offsetX; }
  int OffsetY() const { return m_offsetY; }
  const RECT& Bounds() const { return m_bounds; }
  CBitmapObject& Bitmap() const { return *m_bitmap; }

  /// Device pixels [x0, x1) of row y, clipped.
  void FillSpan(int y, int x0, int x1, COLORREF colour);
  /// The same, mixed with `coverage` (0-255) of the colour; 1- and 8-bit targets take the
  /// colour where the coverage is at least half.
  void BlendSpan(int y, int x0, int x1, COLORREF colour, int coverage);
  /// A run of one coverage along a row of a glyph's raster (y up from the origin, x from it).
  struct SCoverage {
    int y;
    int x;
    int len;
    int coverage;
  };
  /// Blends a glyph's coverage with its origin at device (originX, baseline), as BlendSpan of
  /// each run; `box` holds every run (x and y up from the origin, maxima exclusive). Coverage
  /// is taken as all or nothing when `threshold`.
  void BlendCoverage(const std::vector<SCoverage>& runs, const FT_BBox& box, int originX, int baseline,
                     COLORREF colour, bool threshold);
  /// A glyph's coverage as drawn: all or nothing when `threshold`.
  static int CoverageLevel(int coverage, bool threshold) { return threshold ? (coverage >= 128 ? 255 : 0) : coverage; }
  void InvertSpan(int y, int x0, int x1);
  bool IsVisible(int x, int y) const;
  /// Whether some pixel of the device rectangle lies inside the clip.
  bool IsRectVisible(const RECT& r) const;

 private:
  template <class Write>
  void ForClipped(int y, int x0, int x1, Write write);

  CBitmapObject* m_bitmap;
  TInlineList<RECT, 4> m_clip;
  RECT m_bounds{};
  int m_offsetX = 0;
  int m_offsetY = 0;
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
CPenObject* AsPen(HGDIOBJ object);
CBrushObject* AsBrush(HGDIOBJ object);
CBitmapObject* AsBitmap(HGDIOBJ object);
CRegionObject* AsRegion(HGDIOBJ object);
/// The stock font that a new device context holds (SYSTEM_FONT) or DEFAULT_GUI_FONT.
CFontObject* StockFont(int which);

}  // namespace Platform::Gdi
