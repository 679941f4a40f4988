// graphics/fonts/BuiltinEncodings.cpp: builds the built-in encodings in their one construction
// order from the static table definitions, and resolves the inclusion table.

#include "graphics/fonts/BuiltinEncodings.h"

#include "graphics/fonts/Encoding.h"
#include "graphics/internal/BuiltinEncodingTables.h"

#include <array>
#include <cassert>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace Ulvo {

namespace {

// ORDER BUILTIN: the construction order; the registry shows it reversed.
constexpr std::array<const char*, 73> kConstructionOrder = {
    // Byte encodings.
    "ZRMain", "Symbol", "ZRExtra", "MathPi1", "MathPi2", "MathPi3", "MathPi4", "MathPi5", "MathPi6",
    "Mathematica1", "Mathematica2", "Mathematica3", "Mathematica4", "Mathematica5", "Mathematica5a",
    "Mathematica6", "Mathematica7", "StavaneFraktur", "StavaneMath1", "StavaneMath2", "LucidaNewMathArrows",
    "LucidaNewMathItalic", "LucidaNewMathSymbol", "LucidaMathItalic", "LucidaMathSymbol", "TeXCMMathItalic",
    "TeXCMSymbol", "TeXCMTypewriterExtended", "TeXCMTypewriter", "TeXCMRoman", "TeXCMSmallCaps",
    "AMSMathSymbolB", "AMSMathSymbolA", "WordPerfectMathA", "WordPerfectMathB", "UniversalGreekMathPi",
    "WinANSI", "WinEastEurope", "WinRussian", "WinGreek", "WinTurkish", "WinHebrew", "WinArabic", "WinBaltic",
    "WinThai",
    // Bit encodings.
    "WinJapanese", "WinTaiwanese", "WinHangeul", "WinChina", "WinJohab", "WinAllBasicCodePages",
    "WinAllCodePages", "MacArabic", "MacCentralEurRoman", "MacChineseSimp", "MacChineseTrad", "MacCroatian",
    "MacCyrillic", "MacDevanaga", "MacFarsi", "MacGreek", "MacGujarati", "MacGurmukhi", "MacHebrew",
    "MacIceland", "MacJapanese", "MacKorean", "MacRoman", "MacRomanian", "MacThai", "MacTurkish",
    // The identity and the unknown encoding.
    "ZRCode", "Unknown"};

// Names rather than pointers, because the encodings do not exist until CBuiltinEncodingSet builds
// them and resolves each pair.
struct SInclusionNames {
  const char* container;
  const char* member;
};

// Holds direct members only: WinANSI is listed under WinAllBasicCodePages, and reaches
// WinAllCodePages through that entry.
constexpr SInclusionNames kInclusions[] = {
    {"WinAllBasicCodePages", "WinANSI"},     {"WinAllBasicCodePages", "WinEastEurope"},
    {"WinAllBasicCodePages", "WinRussian"},  {"WinAllBasicCodePages", "WinGreek"},
    {"WinAllBasicCodePages", "WinTurkish"},  {"WinAllBasicCodePages", "WinHebrew"},
    {"WinAllBasicCodePages", "WinArabic"},   {"WinAllBasicCodePages", "WinBaltic"},
    {"WinAllBasicCodePages", "WinThai"},     {"WinAllCodePages", "WinAllBasicCodePages"},
    {"WinAllCodePages", "WinJapanese"},      {"WinAllCodePages", "WinTaiwanese"},
    {"WinAllCodePages", "WinHangeul"},       {"WinAllCodePages", "WinChina"},
    {"WinAllCodePages", "WinJohab"},
};
constexpr size_t kInclusionCount = std::size(kInclusions);

// Compares the names' text, not their addresses. Null means the name is not in this table, which
// lets Make go on to the next one.
template <class Def>
const Def* FindDef(std::span<const Def> defs, std::string_view name) {
  for (const Def& def : defs) {
    if (name == std::string_view(def.name)) return &def;
  }
  return nullptr;
}

// True only while the constructor of CBuiltinEncodingSet runs. Code reached from an encoding's
// constructor can ask for it through IsBuildingBuiltinEncodings, but must not call BuiltinSet: its
// static is still being initialised then, and entering it again is undefined.
bool s_building = false;

// Owns the built-in encodings in construction order, together with the inclusion pairs that point
// into them.
class CBuiltinEncodingSet {
 public:
  CBuiltinEncodingSet() {
    s_building = true;
    m_encodings.reserve(kConstructionOrder.size());
    for (const char* name : kConstructionOrder) m_encodings.push_back(Make(name));
    // Runs after the last encoding is built, since Find searches m_encodings. A name in
    // kInclusions that matches no encoding would leave a null pointer in its pair.
    for (size_t i = 0; i < kInclusionCount; ++i) {
      m_inclusions[i] = {Find(kInclusions[i].container), Find(kInclusions[i].member)};
    }
    s_building = false;
  }

  // A linear search by the encoding's own name; null when there is none.
  const CEncoding* Find(std::string_view name) const {
    for (const auto& encoding : m_encodings) {
      if (name == std::string_view(encoding->GetName())) return encoding.get();
    }
    return nullptr;
  }

  std::span<const SEncodingInclusion> Inclusions() const { return m_inclusions; }

 private:
  // The two special names are handled first, then the font byte tables, the Windows code pages and
  // the repertoires, so the first table that has the name decides the encoding's class. Any other
  // name added to kConstructionOrder needs a definition in one of these tables, because `bit` is
  // dereferenced with no check beyond the assertion.
  static std::unique_ptr<CEncoding> Make(const char* name) {
    if (std::strcmp(name, "ZRCode") == 0) return std::make_unique<CZRCodeEncoding>(name);
    if (std::strcmp(name, "Unknown") == 0) return std::make_unique<CUnknownEncoding>(name);
    const SByteEncodingDef* byte = FindDef(GetFontByteTables(), name);
    if (!byte) byte = FindDef(GetWinCodePageTables(), name);
    if (byte) {
      return std::make_unique<CByteEncoding>(byte->name, byte->charCount, byte->table, byte->firstCode,
                                             byte->lastCode);
    }
    const SBitEncodingDef* bit = FindDef(GetRepertoireTables(), name);
    assert(bit && "every built-in encoding has a table definition");
    return std::make_unique<CBitEncoding>(bit->name, bit->pages, bit->pageCount, bit->charCount);
  }

  // Held by pointer, so an encoding keeps its address whatever the vector does; the inclusion
  // pairs and the results of Find rely on that.
  std::vector<std::unique_ptr<CEncoding>> m_encodings;
  SEncodingInclusion m_inclusions[kInclusionCount] = {};
};

// Never destroyed: encodings are looked at by exit-time code of other objects (font records,
// the registry), which must not meet a destroyed built-in encoding.
const CBuiltinEncodingSet& BuiltinSet() {
  // Built by the first caller; the language makes other threads wait until the constructor has
  // finished.
  static const CBuiltinEncodingSet* set = new CBuiltinEncodingSet();
  return *set;
}

}  // namespace

// Lets a caller fix the moment of construction instead of leaving it to the first lookup.
void EnsureBuiltinEncodings() { BuiltinSet(); }

bool IsBuildingBuiltinEncodings() { return s_building; }

// Answers from the constant table, so it builds nothing and can be used before or during
// construction.
std::span<const char* const> GetBuiltinEncodingNames() { return kConstructionOrder; }

// A null name answers null without building the set.
const CEncoding* FindBuiltinEncoding(const char* name) { return name ? BuiltinSet().Find(name) : nullptr; }

std::span<const SEncodingInclusion> GetEncodingInclusions() { return BuiltinSet().Inclusions(); }

}  // namespace Ulvo
