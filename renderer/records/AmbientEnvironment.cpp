// renderer/records/AmbientEnvironment.cpp: building the environment's attributes from the
// render options, and the base font's metrics.

#include "renderer/records/AmbientEnvironment.h"

#include "renderer/opdict/OpDictFile.h"
#include "renderer/records/RenderOptions.h"
#include "mathml/dictionaries/AttrKeywords.h"
#include "mathml/values/ColorAttrVal.h"
#include "mathml/values/DistanceAttrVal.h"
#include "mathml/values/EnumAttrVal.h"
#include "mathml/values/ScalarAttrVal.h"
#include "graphics/fonts/FontFamilyList.h"
#include "graphics/fonts/FontFaces.h"
#include "graphics/fonts/FontSpec.h"
#include "graphics/fonts/SystemFontList.h"

#include <memory>

namespace {

// Turns render options into the default attributes of an equation and answers questions about the
// resulting font. The constructor sets font attributes, then colours and display flags, then
// fetches the operator dictionary table. The attribute collection is the working state: the script
// multipliers and the font metrics are worked out from attributes set earlier, not from the
// options, so the font size must be in place before the multipliers are chosen.
constexpr uint32_t kItalic = 1;  // CFontStyle "italic"
constexpr uint32_t kBold = 2;    // CFontWeight "bold"

// The view borrows the string's characters and must not outlive it. An absent string gives an
// empty view.
std::u16string_view TextOf(const CComBSTR& text) {
  return text ? std::u16string_view(text, text.Length()) : std::u16string_view();
}

// A value of the text, or null when the text is absent, empty or does not parse.
template <class Value>
std::unique_ptr<Value> Parsed(const CComBSTR& text) {
  if (!text || text.Length() == 0) return nullptr;
  auto value = std::make_unique<Value>();
  // A value that fails to parse is dropped whole, so the caller sees the same null as for an
  // absent text.
  if (value->Parse(text) != Ulvo::kAttrValid) return nullptr;
  return value;
}

}  // namespace

CAmbientEnvironment::CAmbientEnvironment(const CRenderOptions& options) {
  AddFontAttributes(options);
  AddColorAndDisplayAttributes(options);
  LoadOperatorDictionaryFile(TextOf(options.opDictPath));
}

CAmbientEnvironment::~CAmbientEnvironment() = default;

void CAmbientEnvironment::AddFontAttributes(const CRenderOptions& options) {
  using namespace Ulvo;
  // Copied to get a terminated string, which also means the family ends at its first zero unit. An
  // absent family still sets the attribute, with empty text.
  std::u16string family(TextOf(options.fontFamily));
  Set(&AttrKw::Fontfamily, std::make_unique<CStringAttrVal>(family.c_str()));
  Set(&AttrKw::Fontsize, std::make_unique<CReqNamedspaceAttrVal>(options.pointSize, &CDistanceUnit::kPt));
  // Must follow the Fontsize line, because it reads that attribute back.
  AddScriptSizeMultipliers();
  // A false flag leaves the attribute out; no "normal" value is written for it.
  if (options.italic) Set(&AttrKw::Fontstyle, std::make_unique<TEnumAttrVal<CFontStyle>>(kItalic));
  if (options.bold) Set(&AttrKw::Fontweight, std::make_unique<TEnumAttrVal<CFontWeight>>(kBold));
}

void CAmbientEnvironment::AddScriptSizeMultipliers() {
  using namespace Ulvo;
  const double points = GetFontSizePoints();
  // Larger text gets relatively smaller scripts, and the bounds belong to the lower step: 24
  // points gives 0.71, 18 and 12 give 0.8, 10 gives 0.9.
  double multiplier = points > 18 ? 0.71 : points > 10 ? 0.8 : 0.9;
  Set(&AttrKw::QxiScriptsizemultiplier1, std::make_unique<CDoubleAttrVal>(multiplier));
  Set(&AttrKw::QxiScriptsizemultiplier2, std::make_unique<CDoubleAttrVal>(multiplier));
}

void CAmbientEnvironment::AddColorAndDisplayAttributes(const CRenderOptions& options) {
  using namespace Ulvo;
  if (auto color = Parsed<COSColorAttrVal>(options.foreground)) Set(&AttrKw::Color, std::move(color));
  if (auto background = Parsed<CTransOSColorAttrVal>(options.background)) {
    Set(&AttrKw::Background, std::move(background));
  }
  // Unlike italic and bold, these two flags are written even when false.
  Set(&AttrKw::Displaystyle, std::make_unique<CBoolAttrVal>(options.displayStyle));
  Set(&AttrKw::QxiScriptsatsameheight, std::make_unique<CBoolAttrVal>(options.scriptsAtSameHeight));
}

double CAmbientEnvironment::GetFontSizePoints() const {
  using namespace Ulvo;
  const CAttrValue* value = Find(&AttrKw::Fontsize);
  // A missing size counts as 12, an unusable one as 0; the multiplier choice turns these into 0.8
  // and 0.9.
  if (value == nullptr) return 12;
  auto* size = dynamic_cast<const CReqNamedspaceAttrVal*>(value);
  return size && size->IsDistance() ? size->GetNumber() * size->GetUnit()->GetFactor() : 0;
}

void CAmbientEnvironment::LoadOperatorDictionaryFile(std::u16string_view path) {
  // The leading :: picks the free function; without it the name would find this member. A null
  // answer also replaces an earlier table, which lives on while others hold it.
  m_opDictTable = ::LoadOperatorDictionaryFile(path);
}

void CAmbientEnvironment::GetFontMetrics(int32_t pixelSize, int32_t& ascent, int32_t& descent) const {
  using namespace Ulvo;
  // Set first, so the return without a font leaves both outputs defined.
  ascent = descent = 0;
  CString family;
  if (auto* value = dynamic_cast<const CStringAttrVal*>(Find(&AttrKw::Fontfamily))) {
    family.AssignWide(value->GetText().GetText(), value->GetText().GetLength());
  }
  CSystemFont* font = LookupFontFamily(family);
  if (!font) font = GetSystemFontList().GetFontForClass(kFontClassSerif);
  if (!font) return;
  SScaledMetrics metrics;
  GetScaledMetrics(*font, pixelSize, metrics);
  ascent = metrics.ascent;
  descent = metrics.descent;
}
