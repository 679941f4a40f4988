// framework/config/LanguageTag.cpp: language tags, the locale table lookups and the preferred
// UI language.

#include "framework/config/LanguageTag.h"

#include <algorithm>
#include <utility>

#include "framework/app/SystemUtils.h"
#include "framework/internal/LocaleTable.h"
#include "framework/text/StringUtils.h"

namespace Ulvo {
namespace {

// Keeps a language tag as text plus the positions of its first two '-' separators, and derives
// parts, comparisons and locale lookups from these. SetText recomputes both positions whenever the
// text changes. Lookups go by binary search through two views of one locale table, by tag and by
// identifier, and an unknown key gives null, 0 or an unchanged tag. The environment's locale names
// are turned into tag form before they become a CLanguageTag.
constexpr char kDefaultText[] = "invalid language tag";

// The search depends on the table being sorted in the order of StrICmpAscii; any other order would
// make it miss entries.
const SLocaleEntry* FindTag(const char* text) {
  auto entries = LocalesByTag();
  auto it = std::lower_bound(entries.begin(), entries.end(), text,
                             [](const SLocaleEntry& e, const char* t) { return StrICmpAscii(e.tag, t) < 0; });
  return it != entries.end() && StrICmpAscii(it->tag, text) == 0 ? &*it : nullptr;
}

// This view holds pointers to entries, ordered by identifier, hence the extra dereference compared
// with FindTag.
const SLocaleEntry* FindLcid(uint32_t lcid) {
  auto entries = LocalesById();
  auto it = std::lower_bound(entries.begin(), entries.end(), lcid,
                             [](const SLocaleEntry* e, uint32_t id) { return e->lcid < id; });
  return it != entries.end() && (*it)->lcid == lcid ? *it : nullptr;
}

// Lengths are compared first, so "en" does not match the start of "eng".
bool EqualNoCase(const char* a, int aLength, const char* b, int bLength) {
  return aLength == bLength && StrNICmpAscii(a, b, static_cast<size_t>(aLength)) == 0;
}

// A locale name of the environment ("de_DE.UTF-8@euro") as a tag ("de-DE"); empty for "C",
// "POSIX" and an empty name.
CString TagOfLocaleName(const CString& name) {
  CString tag;
  // Stopping at ':' takes the first entry of a list: "pt_BR:pt" gives "pt-BR".
  for (int i = 0; i < name.GetLength() && name[i] != '.' && name[i] != '@' && name[i] != ':'; ++i) {
    tag.AppendChar(name[i] == '_' ? '-' : name[i]);
  }
  if (tag == "C" || tag == "POSIX") tag.Clear();
  return tag;
}

}  // namespace

CLanguageTag::CLanguageTag() { SetText(kDefaultText); }

CLanguageTag::CLanguageTag(const char* text) { SetText(text ? text : ""); }

CLanguageTag::CLanguageTag(uint32_t lcid) {
  // Set first, because SetFromLocale leaves the text alone for an identifier that is not in the
  // table.
  SetText(kDefaultText);
  SetFromLocale(lcid);
}

void CLanguageTag::SetText(const char* text, int length) {
  // Through a copy: `text` may be this tag's own text.
  CString copy = length < 0 ? CString(text) : CString(text, length);
  m_text = std::move(copy);
  // For "zh-Hans-CN" the positions are 2 and 7; a missing separator is -1, which LanguageEnd and
  // RegionEnd replace by the text length.
  m_first = m_text.FindChar('-');
  m_second = m_first >= 0 ? m_text.FindChar('-', m_first + 1) : -1;
}

// Checks lengths, not characters or the table. For "en-US" the second part is 5 - 2 - 1 = 2 long,
// which passes; "-" fails because its first part is empty.
bool CLanguageTag::IsValid() const {
  if (m_text == kDefaultText) return false;
  int language = LanguageEnd();
  if (language < 2 || language > 3) return false;
  if (m_first < 0) return true;
  int region = RegionEnd() - m_first - 1;
  return region >= 2 && region <= 3;
}

bool CLanguageTag::SameLanguage(const CLanguageTag& other) const {
  return EqualNoCase(m_text.GetText(), LanguageEnd(), other.m_text.GetText(), other.LanguageEnd());
}

// Compares everything before the second separator, so "zh-Hans-CN" and "zh-Hans-TW" count as
// equal.
bool CLanguageTag::SameLanguageAndRegion(const CLanguageTag& other) const {
  return EqualNoCase(m_text.GetText(), RegionEnd(), other.m_text.GetText(), other.RegionEnd());
}

void CLanguageTag::GetPart(int32_t part, CString& out) const {
  out.Clear();
  switch (part) {
    case kWhole: out = m_text; break;
    case kLanguageRegion: out.AssignMid(m_text.GetText(), 0, RegionEnd()); break;
    case kLanguage: out.AssignMid(m_text.GetText(), 0, LanguageEnd()); break;
    case kRegion:
      if (m_first >= 0) out.AssignMid(m_text.GetText(), m_first + 1, RegionEnd() - m_first - 1);
      break;
    default: break;
  }
}

void CLanguageTag::GetTag(int32_t part, CLanguageTag& out) const {
  if (part != kWhole && part != kLanguageRegion && part != kLanguage) return;
  CString text;
  GetPart(part, text);
  out.SetText(text.GetText());
}

bool CLanguageTag::Set(int32_t part, const char* text) {
  if (part != kWhole || !text) return false;
  // Checked on a separate tag, so that a rejected text leaves this one unchanged.
  CLanguageTag candidate(text);
  if (!candidate.IsValid()) return false;
  *this = candidate;
  return true;
}

bool CLanguageTag::Set(int32_t part, const CLanguageTag& tag) {
  if (part != kWhole || !tag.IsValid()) return false;
  *this = tag;
  return true;
}

void CLanguageTag::LanguageOnly() {
  if (m_first >= 0) SetText(m_text.GetText(), m_first);
}

void CLanguageTag::SetRegion(const char* region) {
  CString text;
  GetPart(kLanguage, text);
  text.AppendChar('-');
  text.Append(region ? region : "");
  SetText(text.GetText());
  // Everything behind the first '-' counts as the region from here on, even when the given text
  // holds a '-' itself.
  m_second = -1;
}

void CLanguageTag::SetFromLocale(uint32_t lcid) {
  if (const SLocaleEntry* entry = FindLcid(lcid)) SetText(entry->tag);
}

uint32_t CLanguageTag::GetLocale() const {
  CString key;
  // A third subtag is left out of the lookup: "zh-Hans-CN" is looked up as "zh-Hans".
  GetPart(m_second >= 0 ? kLanguageRegion : kWhole, key);
  return GetLocaleOfTagText(key.GetText());
}

int CLanguageTag::GetLocales(uint32_t* out, int capacity) const {
  if (!out || capacity < 1) return 0;
  if (m_first >= 0) {
    uint32_t lcid = GetLocale();
    if (!lcid) return 0;
    out[0] = lcid;
    return 1;
  }
  // The language's own entry is the starting point of the walk but is not part of the result.
  const SLocaleEntry* own = FindTag(m_text.GetText());
  if (!own) return 0;
  auto entries = LocalesByTag();
  int count = 0;
  size_t length = static_cast<size_t>(m_text.GetLength());
  // The regional forms directly follow the bare language in the sorted table, because '-' sorts
  // before letters and digits, so the walk can stop at the first entry that does not fit.
  for (const SLocaleEntry* e = own + 1; e != entries.data() + entries.size() && count < capacity; ++e) {
    // The test for '-' keeps out a longer language code that merely begins with the same letters.
    if (StrNICmpAscii(e->tag, m_text.GetText(), length) != 0 || e->tag[length] != '-') break;
    out[count++] = e->lcid;
  }
  return count;
}

bool IsValidLanguageTag(const char* text) { return CLanguageTag(text).IsValid(); }

bool LocaleToTagText(uint32_t lcid, CString& text) {
  const SLocaleEntry* entry = FindLcid(lcid);
  if (!entry) return false;
  text = entry->tag;
  return true;
}

uint32_t GetLocaleOfTagText(const char* text) {
  const SLocaleEntry* entry = text ? FindTag(text) : nullptr;
  return entry ? entry->lcid : 0;
}

CLanguageTag GetPreferredUILanguage(int /*kind*/) {
  for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    CString value;
    // Unset and empty variables are passed over, and so is a value that names no language, such as
    // "C": the next variable then decides.
    if (!GetEnvironmentString(variable, value) || value.IsEmpty()) continue;
    CString tag = TagOfLocaleName(value);
    if (!tag.IsEmpty()) return CLanguageTag(tag.GetText());
  }
  // Its first subtag is empty, so callers can recognize the missing language with IsValid.
  return CLanguageTag("-");
}

}  // namespace Ulvo
