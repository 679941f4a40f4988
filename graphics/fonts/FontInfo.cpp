// graphics/fonts/FontInfo.cpp: font-information entries, their list with the built-in table, and
// the style and token-type names.

#include "graphics/fonts/FontInfo.h"

#include "graphics/fonts/Encoding.h"
#include "framework/text/StringUtils.h"

#include <algorithm>
#include <cstring>

namespace Ulvo {

namespace {

// One row of the built-in table. A null encoding leaves the entry without an encoding name, and an
// empty brace list gives four null PostScript names, ordered by style as in StyleName: P, B, I,
// BI. A '#' in the pattern stands for a run of digits, which may be empty.
struct SBuiltinFontInfo {
  const char* pattern;
  const char* encoding;
  const char* postScript[4];
};

// ORDER FONTINFO: construction order; each entry goes to the front, so lookups meet the last
// one first.
constexpr SBuiltinFontInfo kBuiltinFontInfo[] = {
    {"Stavane", "WinANSI", {"Stavane", "Stavane-Bold", "Stavane-Italic", "Stavane-BoldItalic"}},
    {"Stavane Symbol", "Symbol",
     {"StavaneSymbol", "StavaneSymbol-Bold", "StavaneSymbol-Italic", "StavaneSymbol-BoldItalic"}},
    {"Symbol", "Symbol", {}},
    {"SymbolPS", "Symbol", {}},
    {"SymbolProp BT", "Symbol", {}},
    {"ZR Symbol", "Symbol", {"ZR-Symbol", nullptr, "ZR-Symbol-Italic", nullptr}},
    {"ZR Extra", "ZRExtra", {"ZR-Extra", nullptr, nullptr, nullptr}},
    {"Stavane Extra", "ZRExtra", {"StavaneExtra", "StavaneExtra-Bold", nullptr, nullptr}},
    {"Stavane Fraktur", "StavaneFraktur", {"StavaneFraktur", "StavaneFraktur-Bold", nullptr, nullptr}},
    {"Stavane Math One", "StavaneMath1", {"StavaneMathOne", "StavaneMathOne-Bold", nullptr, nullptr}},
    {"Stavane Math Two", "StavaneMath2", {"StavaneMathTwo", "StavaneMathTwo-Bold", nullptr, nullptr}},
    {"Mathematical Pi One", "MathPi1", {}},
    {"MathematicalPi 1", "MathPi1", {}},
    {"Mathematical Pi Two", "MathPi2", {}},
    {"MathematicalPi 2", "MathPi2", {}},
    {"Mathematical Pi Three", "MathPi3", {}},
    {"MathematicalPi 3", "MathPi3", {}},
    {"Mathematical Pi Four", "MathPi4", {}},
    {"MathematicalPi 4", "MathPi4", {}},
    {"Mathematical Pi Five", "MathPi5", {}},
    {"MathematicalPi 5", "MathPi5", {}},
    {"Mathematical Pi Six", "MathPi6", {}},
    {"MathematicalPi 6", "MathPi6", {}},
    {"Math1", "Mathematica1", {}},
    {"Math1Mono", "Mathematica1", {}},
    {"Math2", "Mathematica2", {}},
    {"Math2Mono", "Mathematica2", {}},
    {"Math3", "Mathematica3", {}},
    {"Math3Mono", "Mathematica3", {}},
    {"Math4", "Mathematica4", {}},
    {"Math4Mono", "Mathematica4", {}},
    {"Math5", "Mathematica5", {}},
    {"Math5Mono", "Mathematica5", {}},
    {"Mathematica1", "Mathematica1", {}},
    {"Mathematica1Mono", "Mathematica1", {}},
    {"Mathematica2", "Mathematica2", {}},
    {"Mathematica2Mono", "Mathematica2", {}},
    {"Mathematica3", "Mathematica3", {}},
    {"Mathematica3Mono", "Mathematica3", {}},
    {"Mathematica4", "Mathematica4", {}},
    {"Mathematica4Mono", "Mathematica4", {}},
    {"Mathematica5", "Mathematica5a", {}},
    {"Mathematica5Mono", "Mathematica5a", {}},
    {"Mathematica6", "Mathematica6", {}},
    {"Mathematica6Mono", "Mathematica6", {}},
    {"Mathematica7", "Mathematica7", {}},
    {"Mathematica7Mono", "Mathematica7", {}},
    {"Lucida New Math Arrows", "LucidaNewMathArrows", {}},
    {"Lucida New Math Italic", "LucidaNewMathItalic", {}},
    {"Lucida New Math Symbol", "LucidaNewMathSymbol", {}},
    {"LucidNewMatArrT", "LucidaNewMathArrows", {}},
    {"LucidNewMatItaT", "LucidaNewMathItalic", {}},
    {"LucidNewMatAltT", "LucidaNewMathItalic", {}},
    {"LucidNewMatSymT", "LucidaNewMathSymbol", {}},
    {"Lucida Bright Math Italic", "LucidaMathItalic", {}},
    {"Lucida Bright Math Symbol", "LucidaMathSymbol", {}},
    {"Univ GreekwMathPi", "UniversalGreekMathPi", {"Universal-GreekwithMathPi", nullptr, nullptr, nullptr}},
    {"Univ NewswCommPi", nullptr, {"Universal-NewswithCommPi", nullptr, nullptr, nullptr}},
    {"WP MathA", "WordPerfectMathA", {}},
    {"WP MathB", "WordPerfectMathB", {}},
    {"WP MathExtendedA", nullptr, {}},
    {"WP MathExtendedB", nullptr, {}},
    {"arrow#", nullptr, {}},
    {"cmb#", "TeXCMRoman", {}},
    {"cmbsy#", "TeXCMSymbol", {}},
    {"cmbx#", "TeXCMRoman", {}},
    {"cmbxsl#", "TeXCMRoman", {}},
    {"cmbxti#", "TeXCMRoman", {}},
    {"cmcsc#", "TeXCMSmallCaps", {}},
    {"cmdunh#", "TeXCMRoman", {}},
    {"cmex#", nullptr, {}},
    {"cmff#", "TeXCMRoman", {}},
    {"cmfi#", "TeXCMRoman", {}},
    {"cmfib#", "TeXCMRoman", {}},
    {"cminch", nullptr, {}},
    {"cmitt#", "TeXCMTypewriter", {}},
    {"cmmi#", "TeXCMMathItalic", {}},
    {"cmmib#", "TeXCMMathItalic", {}},
    {"cmr#", "TeXCMRoman", {}},
    {"cmsl#", "TeXCMRoman", {}},
    {"cmsltt#", "TeXCMTypewriter", {}},
    {"cmss#", "TeXCMRoman", {}},
    {"cmssbx#", "TeXCMRoman", {}},
    {"cmssdc#", "TeXCMRoman", {}},
    {"cmssi#", "TeXCMRoman", {}},
    {"cmssq#", "TeXCMRoman", {}},
    {"cmssqi#", "TeXCMRoman", {}},
    {"cmsy#", "TeXCMSymbol", {}},
    {"cmtcsc#", "TeXCMSmallCaps", {}},
    {"cmtex#", "TeXCMTypewriterExtended", {}},
    {"cmti#", "TeXCMRoman", {}},
    {"cmtt#", "TeXCMTypewriter", {}},
    {"cmu#", "TeXCMRoman", {}},
    {"cmvtt#", "TeXCMRoman", {}},
    {"msbm#", "AMSMathSymbolB", {}},
    {"msam#", "AMSMathSymbolA", {}},
    {"Fences", nullptr, {}},
    {"Minion Ornaments", nullptr, {}},
    {"Map Symbols", nullptr, {}},
    {"Poetica SuppOrnaments", nullptr, {}},
    {"Woodtype Ornaments 2", nullptr, {}},
    {"ZapfDingbats", nullptr, {}},
};
// Pins the number of rows, so a row added or dropped must be matched by a deliberate change here.
static_assert(std::size(kBuiltinFontInfo) == 102);

// The position of a name is its token-type index, from "none" at 0 to "space" at 13, and character
// definitions store that index. Reordering the names would change what stored indexes mean. The
// closing null sits at 14, just past the range TokenTypeName accepts.
constexpr const char* kTokenTypeNames[] = {"none", "num",   "var",   "func",  "oper", "binop", "relop",
                                           "unop", "open",  "close", "punct", "inner", "ctrl", "space",
                                           nullptr};

// Kept apart from GetFontInfoList so that EnsureBuiltinFontInfo can fill the list without calling
// back into its own unfinished static initialization.
CFontInfoList& ListStorage() {
  static CFontInfoList list;
  return list;
}

// The built-in entries, never destroyed: exit-time code may still look faces up.
void EnsureBuiltinFontInfo() {
  // The initializer of a local static runs once, even when several threads make the first call
  // together; later calls skip the loop.
  static const bool done = [] {
    static std::vector<std::unique_ptr<CFontInfo>>* entries = new std::vector<std::unique_ptr<CFontInfo>>();
    for (const SBuiltinFontInfo& def : kBuiltinFontInfo) {
      // A row without names passes null, so the constructor returns before its loop over the
      // styles.
      bool hasNames = def.postScript[0] || def.postScript[1] || def.postScript[2] || def.postScript[3];
      entries->push_back(std::make_unique<CFontInfo>(def.pattern, def.encoding, hasNames ? def.postScript : nullptr));
      // The list receives a borrowed pointer: OwnsData is false for these entries, so the list
      // does not delete them. Growth of the vector moves the unique_ptrs but not the entries, so
      // the pointers stay valid. After the loop the last row, ZapfDingbats, is at index 0 and the
      // first, Stavane, at 101.
      ListStorage().InsertFront(entries->back().get());
    }
    return true;
  }();
  (void)done;
}

// Built before main, as the built-in encodings are.
const bool s_builtinsBeforeMain = (GetFontInfoList(), true);

}  // namespace

CFontInfo::CFontInfo(const char* pattern, const char* encodingName, const char* const* postScriptNames)
    : m_pattern(pattern), m_fromFile(false) {
  // The name is only stored here. GetEncoding looks it up later, so an entry can be built before
  // its encoding is registered.
  if (encodingName) SetEncodingName(encodingName);
  if (!postScriptNames) return;
  for (int style = 0; style < 4; ++style) {
    if (postScriptNames[style]) SetPostScriptName(style, postScriptNames[style]);
  }
}

CFontInfo::CFontInfo() : m_fromFile(true) {}

// Dropping the kept encoding is needed, or GetEncoding would go on answering the one of the former
// name. The separate flag tells null, meaning no encoding name, from an empty text, which counts
// as one.
void CFontInfo::SetEncodingName(const char* name) {
  m_hasEncodingName = name != nullptr;
  m_encodingName = name ? name : "";
  m_encoding = nullptr;
}

// With "cmr#" the prefix is 3 characters long: "cmr10" and plain "cmr" match, "cmr10a" and "cmrx"
// do not. A null face matches nothing, so the list searches accept null as well.
bool CFontInfo::Matches(const char* faceName) const {
  if (!faceName) return false;
  const char* pattern = m_pattern.GetText();
  const char* hash = std::strchr(pattern, '#');
  if (!hash) return std::strcmp(pattern, faceName) == 0;
  size_t prefix = static_cast<size_t>(hash - pattern);
  if (std::strncmp(pattern, faceName, prefix) != 0) return false;
  // Starting at faceName + prefix stays within the string, because strncmp has just found that
  // many equal characters before any terminator.
  for (const char* p = faceName + prefix; *p; ++p) {
    if (*p < '0' || *p > '9') return false;
  }
  return true;
}

// The pointer is kept but not owned. A failed lookup leaves it null, so an encoding registered
// later is still found.
CEncoding* CFontInfo::GetEncoding() {
  if (!m_encoding && m_hasEncodingName) m_encoding = GetEncodingList().FindByName(m_encodingName.GetText());
  return m_encoding;
}

// The range test comes before the array is made or indexed. An occupied slot is refused, so the
// first name given for a style stays.
bool CFontInfo::SetPostScriptName(int style, const char* name) {
  if (style < 0 || style > 3 || !name) return false;
  if (!m_postScriptNames) m_postScriptNames = std::make_unique<std::array<CString, 4>>();
  CString& slot = (*m_postScriptNames)[style];
  if (!slot.IsEmpty()) return false;
  // An empty name is accepted and answers true but leaves the slot looking unused, so a later call
  // can still fill it.
  slot = name;
  return true;
}

// The output is cleared before any test, so each failing path leaves an empty text rather than the
// caller's old one.
bool CFontInfo::GetPostScriptName(int style, CString& out) const {
  out.Clear();
  if (!m_postScriptNames || style < 0 || style > 3) return false;
  const CString& slot = (*m_postScriptNames)[style];
  if (slot.IsEmpty()) return false;
  out = slot;
  return true;
}

CFontInfoList::~CFontInfoList() {
  for (SEntry& e : m_entries) {
    if (e.owned) delete e.entry;
  }
}

// Ownership is read from the entry once and kept beside the pointer. An owning entry must be
// allocated with new and inserted only once, since the list deletes it. Null is ignored.
void CFontInfoList::InsertFront(CFontInfo* entry) {
  if (entry) m_entries.insert(m_entries.begin(), SEntry{entry, entry->OwnsData()});
}

// Being at the front decides, not how exact the pattern is: of "cmr#" and "cmr10", the one
// inserted later answers for the face "cmr10".
CFontInfo* CFontInfoList::Find(const char* faceName) const {
  for (const SEntry& e : m_entries) {
    if (e.entry->Matches(faceName)) return e.entry;
  }
  return nullptr;
}

// Unlike Find, this goes on past a matching entry that has no name for the style. An entry from
// the file that names only the plain style therefore does not hide a built-in bold name further
// back.
bool CFontInfoList::FindPostScriptName(const char* faceName, int style, CString& out) const {
  for (const SEntry& e : m_entries) {
    if (e.entry->Matches(faceName) && e.entry->GetPostScriptName(style, out)) return true;
  }
  // Needed for the case where no entry matched, as GetPostScriptName then never ran to clear the
  // output.
  out.Clear();
  return false;
}

// The face is matched against patterns, so removing "cmr10" may take out the entry "cmr#" and with
// it the other sizes. One call removes one entry; a further match behind it then comes into force.
void CFontInfoList::RemoveByName(const char* faceName) {
  auto it = std::find_if(m_entries.begin(), m_entries.end(), [faceName](const SEntry& e) { return e.entry->Matches(faceName); });
  if (it == m_entries.end()) return;
  // Copied first because erase invalidates the iterator, while the pointer and its ownership are
  // still needed for the delete.
  SEntry e = *it;
  m_entries.erase(it);
  if (e.owned) delete e.entry;
}

// An index past the end is ignored. The entries behind the removed one move down by one, so a loop
// that removes entries must not advance after a removal.
void CFontInfoList::RemoveAt(size_t index) {
  if (index >= m_entries.size()) return;
  SEntry e = m_entries[index];
  m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index));
  if (e.owned) delete e.entry;
}

CFontInfoList& GetFontInfoList() {
  EnsureBuiltinFontInfo();
  return ListStorage();
}

// The unknown value 5 lies outside the style range; ReadFontInfoSection relies on that when it
// tests for a result above 3. Null gives 5 as well.
int StyleFromName(const char* name) {
  if (!name) return 5;
  // The loop must stay within the styles StyleName knows, because it answers null beyond them and
  // strcmp cannot take null.
  for (int style = 0; style < 4; ++style) {
    if (std::strcmp(name, StyleName(style)) == 0) return style;
  }
  return 5;
}

const char* StyleName(int style) {
  static constexpr const char* kNames[] = {"P", "B", "I", "BI"};
  return style >= 0 && style < 4 ? kNames[style] : nullptr;
}

// Null is answered here with -1, the same result as for an unknown name.
int TokenTypeFromName(const char* name) { return name ? FindNameNoCase(kTokenTypeNames, name) : -1; }

bool TokenTypeName(int index, CString& out) {
  if (index < 0 || index > 13) return false;
  out = kTokenTypeNames[index];
  return true;
}

}  // namespace Ulvo
