// renderer/equation/ImageBackground.cpp: background colours and the EPS background rectangle.

#include "renderer/equation/ImageBackground.h"

#include "renderer/records/AmbientEnvironment.h"
#include "mathml/dictionaries/AttrKeywords.h"
#include "mathml/values/ColorAttrVal.h"
#include "framework/text/StringUtils.h"

namespace {

// Truncation of x + 0.999: the rounding up of the point arithmetic.
int32_t Up(double x) { return static_cast<int32_t>(x + 0.999); }

}  // namespace

COLORREF ChooseImageKeyColor(const char16_t* textColor) {
  return textColor != nullptr && Ulvo::WcsICmp(textColor, u"#f5f5f5") == 0 ? kImageAlternateKeyColor : kImageKeyColor;
}

SImageBackground GetImageBackground(const CAmbientEnvironment* environment) {
  SImageBackground background;
  if (environment == nullptr) return background;
  auto* value = dynamic_cast<const Ulvo::CTransOSColorAttrVal*>(environment->Find(&Ulvo::AttrKw::Background));
  if (value == nullptr) return background;
  if (!value->IsTransparent()) {
    background.color = value->GetColor();
    return background;
  }
  background.transparent = true;
  Ulvo::CWString text;
  const bool hasText = environment->GetText(&Ulvo::AttrKw::Color, text);
  background.color = ChooseImageKeyColor(hasText ? text.GetText() : nullptr);
  return background;
}

Ulvo::CRect ComputeEPSBackgroundRect(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t resolution) {
  if (resolution < 1) return {left, top, right, bottom};
  const double r = resolution;
  const auto pl = static_cast<int32_t>(int64_t{left} * 72 / r);
  const auto pt = static_cast<int32_t>(int64_t{top} * 72 / r);
  const int32_t pr = Up((int64_t{right} + 1) * 72 / r);
  const int32_t pb = Up((int64_t{bottom} + 1) * 72 / r);
  const int32_t shift = Up(int64_t{resolution} * pb / 72.0) - (bottom + 1);
  return {static_cast<int32_t>(int64_t{resolution} * pl / 72.0),
          static_cast<int32_t>(int64_t{resolution} * pt / 72.0) - shift, Up(int64_t{resolution} * pr / 72.0), bottom + 1};
}
