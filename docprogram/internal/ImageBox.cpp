// docprogram/internal/ImageBox.cpp: an image's box in CSS pixels and its attribute texts.

#include "docprogram/internal/ImageBox.h"

#include "framework/text/PlainFormat.h"
#include "graphics/canvas/ScreenResolution.h"
#include "renderer/equation/EquationMetrics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace Lumidrax {
namespace {

constexpr double kCSSPixelsPerInch = 96;
constexpr double kPointsPerInch = 72;

// The numbers after a header comment's keyword, in the header only.
bool ReadComment(std::string_view eps, std::string_view keyword, double* values, int count) {
  for (size_t start = 0; start < eps.size();) {
    size_t end = eps.find('\n', start);
    if (end == std::string_view::npos) end = eps.size();
    const std::string_view line = eps.substr(start, end - start);
    if (line.starts_with("%%EndComments")) return false;
    if (line.starts_with(keyword)) {
      std::string rest(line.substr(keyword.size()));
      const char* p = rest.c_str();
      for (int i = 0; i < count; ++i) {
        while (*p == ' ' || *p == '\t') ++p;
        if (*p == '\0' || *p == '\r') return false;
        values[i] = Ulvo::ReadLeadingDecimal(p);
        while (*p != '\0' && *p != ' ' && *p != '\t') ++p;
      }
      return true;
    }
    start = end + 1;
  }
  return false;
}

}  // namespace

SImageBox ImageBoxFromMetrics(const CEquationMetrics& metrics, int32_t dpi) {
  const double resolution = dpi > 0 ? dpi : static_cast<double>(Ulvo::GetScreenDpi());
  const double scale = resolution > 0 ? kCSSPixelsPerInch / resolution : 1;
  return {metrics.imageWidth * scale, metrics.imageHeight * scale, metrics.imageDepth * scale};
}

bool ReadEPSImageBox(std::string_view eps, SImageBox& box) {
  double bounds[4];
  double baseline = 0;
  if (!ReadComment(eps, "%%HiResBoundingBox:", bounds, 4) || !ReadComment(eps, "%%Baseline:", &baseline, 1))
    return false;
  constexpr double scale = kCSSPixelsPerInch / kPointsPerInch;
  const double height = bounds[3] - bounds[1];
  box = {(bounds[2] - bounds[0]) * scale, height * scale, std::max(0.0, std::min(height - baseline, height)) * scale};
  return true;
}

SImageAttributes FormatImageBox(const SImageBox& box) {
  const double width = std::max(1.0, std::round(box.width));
  const double height = std::max(1.0, std::round(box.height));
  // The page shows the image at the whole-pixel height, which carries the baseline along.
  const double depth = box.height > 0 ? box.depth * height / box.height : 0;
  char number[32];
  std::snprintf(number, sizeof number, "%.2f", depth);
  std::string valign(number);
  while (valign.back() == '0') valign.pop_back();
  if (valign.back() == '.') valign.pop_back();
  valign = (valign == "0" ? valign : "-" + valign) + "px";
  return {Ulvo::FormatInteger(static_cast<int64_t>(width)), Ulvo::FormatInteger(static_cast<int64_t>(height)),
          Ulvo::CString(valign)};
}

}  // namespace Lumidrax
