// mathml/values/Distance.cpp: the unit records and their list, distances read from text, and the
// padding named-space table.

#include "mathml/values/Distance.h"

#include "mathml/internal/NumberText.h"

#include "framework/text/String.h"
#include "framework/text/StringUtils.h"
#include "framework/text/WideChar.h"

#include <iterator>
#include <string>

namespace Ulvo {

namespace {

// The display-free screen of the platform layer answers 96 pixels per inch.
constexpr double kScreenDpi = 96;

}  // namespace

// The list in the order the records join it, each linking to the one before.
constinit const CDistanceUnit CDistanceUnit::kPt{u"pt", "pt", 1, nullptr};
constinit const CDistanceUnit CDistanceUnit::kPx{u"px", "px", 72 / kScreenDpi, &kPt};
constinit const CDistanceUnit CDistanceUnit::kCm{u"cm", "cm", 72 / 2.54, &kPx};
constinit const CDistanceUnit CDistanceUnit::kEm{u"em", "em", 0, &kCm};
constinit const CDistanceUnit CDistanceUnit::kEx{u"ex", "ex", 0, &kEm};
constinit const CDistanceUnit CDistanceUnit::kIn{u"in", "in", 72, &kEx};
constinit const CDistanceUnit CDistanceUnit::kMm{u"mm", "mm", 72 / 25.4, &kIn};
constinit const CDistanceUnit CDistanceUnit::kPi{u"pi", "pi", 12, &kMm};
constinit const CDistanceUnit CDistanceUnit::kPc{u"pc", "pc", 12, &kPi};
constinit const CDistanceUnit CDistanceUnit::kPercentFont{u"%", "% font", 0, &kPc};
constinit const CDistanceUnit CDistanceUnit::kPercentNorm{u"%", "% norm", 0, &kPercentFont};
constinit const CDistanceUnit CDistanceUnit::kTimesNorm{u"", "x norm", 0, &kPercentNorm};
constinit const CDistanceUnit CDistanceUnit::kAbsolute{u"", "absolute", 1, &kTimesNorm};
constinit const CDistanceUnit CDistanceUnit::kHpt{nullptr, "hpt", 1.0 / 32, nullptr};

const CDistanceUnit* CDistanceUnit::GetListHead() { return &kAbsolute; }

const CDistanceUnit* CDistanceUnit::FindByName(std::u16string_view text, int* length) {
  for (const CDistanceUnit* unit = GetListHead(); unit; unit = unit->m_next) {
    if (unit == &kTimesNorm || unit == &kAbsolute) continue;
    if (text == std::u16string_view(unit->m_parseName)) {
      if (length) *length = static_cast<int>(text.size());
      return unit;
    }
  }
  return nullptr;
}

const CDistanceUnit* CDistanceUnit::FindByName(const char16_t* text, int* length) {
  return FindByName(std::u16string_view(text), length);
}

const CDistanceUnit* CDistanceUnit::FindByPaddedName(const char16_t* text) {
  const char16_t* name = SkipWSpace(text);
  const char16_t* end = name + std::char_traits<char16_t>::length(name);
  while (end > name && IsWSpace(end[-1])) --end;
  return FindByName(std::u16string_view(name, static_cast<size_t>(end - name)));
}

double CDistanceUnit::FromPoints(double points) const { return IsRelative() ? 0 : points / m_factor; }

CDistance::CDistance(const char16_t* text) {
  NumberText::TScan<double> scan = NumberText::ScanDouble(text);
  // A number beyond range is no length at all: an infinite one would reach layout's pixel sums.
  if (scan.outOfRange) return;
  m_value = scan.value;
  // White space after the unit is ignored: "500px " is still five hundred pixels.
  m_unit = CDistanceUnit::FindByPaddedName(scan.end);
}

double CDistance::ValueIn(const CDistanceUnit& target) const {
  if (!m_unit || m_unit->IsRelative() || target.IsRelative()) return 0;
  return m_value * m_unit->GetFactor() / target.GetFactor();
}

namespace {

constexpr const char16_t* kPadNamedSpaces[] = {
    u"explicit",          u"auto",           u"fit",
    u"veryverythinmathspace", u"verythinmathspace", u"thinmathspace",
    u"mediummathspace",   u"thickmathspace", u"verythickmathspace",
    u"veryverythickmathspace",
};
static_assert(std::size(kPadNamedSpaces) == kPadNamedSpaceCount);

}  // namespace

bool FindNamedSpaceByPrefix(const char16_t* text, uint32_t& value) {
  std::u16string_view view(text);
  for (uint32_t i = 0; i < kPadNamedSpaceCount; ++i) {
    if (view.starts_with(kPadNamedSpaces[i])) {
      value = i;
      return true;
    }
  }
  return false;
}

bool GetNamedSpaceName(uint32_t value, CWString& out) {
  if (value >= kPadNamedSpaceCount) {
    out.Clear();
    return false;
  }
  out.Assign(kPadNamedSpaces[value]);
  return true;
}

}  // namespace Ulvo
