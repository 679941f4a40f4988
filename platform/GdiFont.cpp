// platform/GdiFont.cpp: font objects of the GDI stand-in: the font mapper (CreateFontIndirectA),
// text metrics, face names and font tables (GetFontData straight from the file, by the table
// directory the scan kept), and the FreeType faces behind them.

#include "platform/internal/GdiObjects.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include FT_SIZES_H

namespace Platform::Gdi {
namespace {

// Glyph spans of FreeType's rasteriser are 16-bit, so a glyph must stay below 32768 pixels.
constexpr int kMaxPpem = 16384;
// Used when lfHeight is zero, which asks for no particular height.
constexpr int kDefaultCellHeight = 16;

// Holds weak references by file and face index: fonts on the same face share one FT_Face, and it
// closes with the last of them. An expired entry stays in the map until the face is opened again.
std::map<std::pair<std::string, int>, std::weak_ptr<CFreeTypeFace>>& OpenFaces() {
  static std::map<std::pair<std::string, int>, std::weak_ptr<CFreeTypeFace>> faces;
  return faces;
}

// A negative height is the em size itself; a positive one is the cell, ascent plus descent, and is
// scaled back to the em. With 2048 units per em, ascent 1854 and descent 434, a height of 16 gives
// (32768 + 1144) / 2288, so 14.
int ResolvePpem(const SFaceInfo& face, LONG height) {
  int64_t ppem;
  if (height < 0) {
    // Widened before the sign is turned, since the lowest LONG has no positive counterpart.
    ppem = -static_cast<int64_t>(height);
  } else {
    int64_t cell = height > 0 ? height : kDefaultCellHeight;
    // A face without usable ascent and descent counts its em as the cell, which also keeps the
    // divisor from being zero.
    int64_t box = face.ascent + face.descent > 0 ? face.ascent + face.descent : face.unitsPerEm;
    ppem = (cell * face.unitsPerEm + box / 2) / box;
  }
  return static_cast<int>(std::clamp<int64_t>(ppem, 1, kMaxPpem));
}

std::shared_ptr<const SFamily> MapFamily(const LOGFONTA& font) {
  if (font.lfFaceName[0]) {
    bool wantType1 = font.lfOutPrecision == OUT_PS_ONLY_PRECIS;
    std::shared_ptr<const SFamily> chosen;
    // One name may stand for a TrueType and a Type 1 family. The first is taken whatever its kind,
    // and a later one replaces it only if it is of the kind wanted.
    for (const auto& family : FamiliesNamed(font.lfFaceName))
      if (!chosen || family->type1 == wantType1) chosen = family;
    if (chosen) return chosen;
  }
  return SubstituteFamily(font);
}

}  // namespace

FT_Library FreeTypeLibrary() {
  // Never freed: fonts that outlive everything else at exit still close their faces on it.
  static FT_Library library = [] {
    FT_Library l = nullptr;
    // A failed start is remembered as null and not tried again.
    return FT_Init_FreeType(&l) == 0 ? l : nullptr;
  }();
  return library;
}

CFreeTypeFace::~CFreeTypeFace() {
  // FreeType frees the face's size objects along with it, so m_sizes needs no release of its own.
  if (m_face) FT_Done_Face(m_face);
}

// Keeps several FreeType size objects, so that going back to an earlier size only activates it.
// The mono flag is not passed to FreeType here, but it is part of the match, so mono and other
// requests never share a slot.
bool CFreeTypeFace::SetCharSize(FT_F26Dot6 width, FT_F26Dot6 height, bool mono) {
  auto same = [&](const SSize& s) { return s.width == width && s.height == height && s.mono == mono; };
  if (!m_sizes.empty() && same(m_sizes[m_active])) return true;
  // An index equal to the count means "not found". If a slot is appended below, the same index
  // names it; if none is, it still equals the count and a slot is reused.
  size_t chosen = m_sizes.size();
  for (size_t i = 0; i < m_sizes.size(); ++i)
    if (same(m_sizes[i])) chosen = i;
  if (chosen < m_sizes.size()) {
    if (FT_Activate_Size(m_sizes[chosen].size) != 0) return false;
    m_active = chosen;
    return true;
  }
  if (m_sizes.empty()) {
    // The first slot takes the size object that FreeType made with the face.
    m_sizes.push_back({m_face->size});
  } else if (m_sizes.size() < kMaxSizes) {
    FT_Size added = nullptr;
    if (FT_New_Size(m_face, &added) == 0) m_sizes.push_back({added});
  }
  // A size object of its own when FreeType gave one, else the one whose size was set longest ago.
  if (chosen == m_sizes.size()) {
    chosen = m_nextReused;
    m_nextReused = (m_nextReused + 1) % m_sizes.size();
  }
  SSize& slot = m_sizes[chosen];
  // Unset until the new size has been accepted: after a failure the slot must not pass for its old
  // size.
  slot.width = slot.height = -1;
  if (FT_Activate_Size(slot.size) != 0) return false;
  m_active = chosen;
  // Works on the active size object, hence the activation first. At 72 dpi a point is a pixel, so
  // a height of 768 in 26.6 units is 12 pixels per em.
  if (FT_Set_Char_Size(m_face, width, height, 72, 72) != 0) return false;
  slot.width = width;
  slot.height = height;
  slot.mono = mono;
  return true;
}

std::shared_ptr<CFreeTypeFace> OpenFreeTypeFace(const SFaceInfo& face) {
  auto key = std::make_pair(face.file, face.index);
  auto& faces = OpenFaces();
  // A missing key is inserted with an empty reference, so a face that fails to open is tried again
  // on the next call.
  if (auto open = faces[key].lock()) return open;
  FT_Library library = FreeTypeLibrary();
  FT_Face opened = nullptr;
  if (!library || FT_New_Face(library, face.file.c_str(), face.index, &opened) != 0) return nullptr;
  auto holder = std::make_shared<CFreeTypeFace>(opened);
  faces[key] = holder;
  return holder;
}

// Opened on first use only: metrics and names come from the scanned description and need no
// FreeType face.
FT_Face CFontObject::FreeTypeFace() {
  if (!freeType && Realised().face) freeType = OpenFreeTypeFace(*face);
  return freeType ? freeType->Get() : nullptr;
}

// Maps the request once and keeps the result; the fields it fills are valid only after this call.
CFontObject& CFontObject::Realised() {
  if (m_mapped) return *this;
  m_mapped = true;
  const LOGFONTA& lf = logFont;
  LONG weight = RequestedWeight(lf);
  bool italic = lf.lfItalic != 0;
  if (auto family = MapFamily(lf)) {
    face = family->ClosestStyle(weight, italic);
    const SFaceInfo& chosen = *face;
    // A request for 700 is emboldened from a face of 400, but not from one of 600, which is near
    // enough.
    syntheticBold = weight >= 600 && weight - chosen.weight >= 200;
    syntheticItalic = italic && !chosen.italic;
    ppem = ResolvePpem(chosen, lf.lfHeight);
    if (lf.lfWidth != 0 && chosen.avgWidth > 0) {
      // The average width at this size, in pixels. With 1024 of 2048 units at 16 pixels per em it
      // is 8, so an lfWidth of 12 stretches by 1.5.
      double natural = static_cast<double>(chosen.avgWidth) * ppem / chosen.unitsPerEm;
      xScale = std::clamp(std::abs(static_cast<double>(lf.lfWidth)) / natural, 1.0 / 64, 64.0);
    }
    ComputeTextMetrics(chosen, ppem, xScale, metrics);
    // ComputeTextMetrics clears the whole structure, so these changes must follow it.
    if (syntheticBold) metrics.tmWeight = weight;
    if (syntheticItalic) metrics.tmItalic = 1;
  } else {
    ppem = lf.lfHeight < 0 ? static_cast<int>(std::min<int64_t>(-static_cast<int64_t>(lf.lfHeight), kMaxPpem))
                           : kDefaultCellHeight;
    // With no face to measure, four fifths of the size lie above the baseline: 16 splits into 12
    // and 4.
    metrics.tmAscent = ppem * 4 / 5;
    metrics.tmDescent = ppem - metrics.tmAscent;
    metrics.tmHeight = ppem;
    metrics.tmWeight = weight;
  }
  metrics.tmUnderlined = lf.lfUnderline ? 1 : 0;
  metrics.tmStruckOut = lf.lfStrikeOut ? 1 : 0;
  // The charset asked for is reported back, but a symbol face keeps SYMBOL_CHARSET.
  if (lf.lfCharSet != DEFAULT_CHARSET && face && !face->symbolEncoded) metrics.tmCharSet = lf.lfCharSet;
  return *this;
}

}  // namespace Platform::Gdi

using namespace Platform::Gdi;

HFONT CreateFontIndirectA(const LOGFONTA* request) {
  if (!request) return nullptr;
  auto font = std::make_unique<CFontObject>(*request);
  font->Realised();
  return RegisterObject(std::move(font));
}

BOOL GetTextMetricsA(HDC hdc, TEXTMETRICA* metrics) {
  CDeviceContext* dc = AsDeviceContext(hdc);
  if (!dc || !metrics) return 0;
  *metrics = dc->state.font->Realised().metrics;
  return 1;
}

int GetTextFaceA(HDC hdc, int size, CHAR* name) {
  CDeviceContext* dc = AsDeviceContext(hdc);
  if (!dc || !name || size <= 0) return 0;
  const CFontObject& font = dc->state.font->Realised();
  // The conditional yields a temporary string, which this reference keeps alive to the end of the
  // function.
  const std::string& family = font.face ? font.face->family : std::string();
  // Leaves room for the terminator, which the result does not count: "Arial" with a size of 5
  // gives "Aria" and 4.
  size_t n = std::min(family.size(), static_cast<size_t>(size - 1));
  std::memcpy(name, family.data(), n);
  name[n] = 0;
  return static_cast<int>(n);
}

DWORD GetFontData(HDC hdc, DWORD table, DWORD offset, void* buffer, DWORD size) {
  CDeviceContext* dc = AsDeviceContext(hdc);
  if (!dc || !dc->state.font->Realised().face) return GDI_ERROR;
  const SFaceInfo& face = *dc->state.font->face;
  // GDI packs the tag with its first character in the low byte, the file in the high one.
  uint32_t tag = ((table & 0xFF) << 24) | ((table & 0xFF00) << 8) | ((table >> 8) & 0xFF00) | (table >> 24);
  SFaceTable whole{};
  const SFaceTable* found = FindFaceTable(face, tag, whole);
  if (!found) return GDI_ERROR;
  // Without a buffer the call asks for the length, whatever the offset.
  if (!buffer || size == 0) return found->length;
  if (offset >= found->length) return GDI_ERROR;
  // The offset is below the length here, so the subtraction cannot wrap.
  DWORD count = std::min<DWORD>(size, found->length - offset);
  if (!ReadFaceBytes(face, static_cast<uint64_t>(found->offset) + offset, buffer, count)) return GDI_ERROR;
  return count;
}
