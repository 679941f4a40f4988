// renderer/records/RenderOptions.cpp: the render options' defaults, completeness and equality.

#include "renderer/records/RenderOptions.h"

#include "graphics/canvas/ScreenResolution.h"

#include <algorithm>

namespace {

// Fills a render options record with its starting values and decides whether two records count as
// the same. Equality first asks both records for completeness, so a default record, which has no
// family and no colours, does not equal even itself. Texts are compared by length and then unit by
// unit, so case matters.
bool SameText(const CComBSTR& a, const CComBSTR& b) {
  const BSTR x = a, y = b;
  if (!x || !y) return x == y;
  return a.Length() == b.Length() && std::equal(x, x + a.Length(), y);
}

}  // namespace

CRenderOptions::CRenderOptions()
    : resolution(static_cast<int32_t>(Ulvo::GetScreenDpi())), lineBreakWidth(u"0px"), opDictPath(u"0") {}

CRenderOptions::CRenderOptions(const OLECHAR* family, double pointSize_, int32_t resolution_,
                               const OLECHAR* lineBreakWidth_)
    : fontFamily(family),
      pointSize(pointSize_),
      resolution(resolution_ != 0 ? resolution_ : static_cast<int32_t>(Ulvo::GetScreenDpi())),
      foreground(u"Black"),
      background(u"White"),
      lineBreakWidth(lineBreakWidth_),
      opDictPath(u"") {}

// Only null and zero count as not given: a negative size or resolution passes.
bool CRenderOptions::IsComplete() const {
  return fontFamily && foreground && background && pointSize != 0 && resolution != 0;
}

bool operator==(const CRenderOptions& a, const CRenderOptions& b) {
  return a.IsComplete() && b.IsComplete() && SameText(a.fontFamily, b.fontFamily) && a.italic == b.italic &&
         a.bold == b.bold && a.displayStyle == b.displayStyle && a.pointSize == b.pointSize &&
         a.resolution == b.resolution && SameText(a.foreground, b.foreground) && SameText(a.background, b.background) &&
         SameText(a.lineBreakWidth, b.lineBreakWidth) && SameText(a.opDictPath, b.opDictPath);
}
