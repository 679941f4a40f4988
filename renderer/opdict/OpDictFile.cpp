// renderer/opdict/OpDictFile.cpp: the operator dictionary file's line format and the kept
// last path and table.

#include "renderer/opdict/OpDictFile.h"

#include "renderer/opdict/OpDictText.h"
#include "graphics/fonts/CharTables.h"
#include "framework/files/FSPath.h"
#include "framework/text/CodePage.h"
#include "framework/text/FileStream.h"
#include "framework/text/String.h"
#include "framework/text/WideChar.h"

#include <algorithm>
#include <limits>
#include <mutex>
#include <string>

namespace {

bool EqualsNoCase(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
           return Ulvo::ToWLower(x) == Ulvo::ToWLower(y);
         });
}

std::u16string Trimmed(std::u16string_view text) { return std::u16string(TrimOpDictText(text)); }

// One character: a code unit, or a surrogate pair standing for one character.
bool IsOneCharacter(std::u16string_view text) {
  return text.size() == 1 || (text.size() == 2 && Ulvo::IsHighSurrogate(text[0]) && Ulvo::IsLowSurrogate(text[1]));
}

// The character of one operator item; 0 when it names none.
int64_t ItemCode(std::u16string_view item) {
  if (item.size() >= 2 && item[0] == u'#' && item[1] == u'x') return ReadOpDictInteger(item.substr(2), 16);
  if (!item.empty() && item[0] == u'#') return ReadOpDictInteger(item.substr(1), 10);
  // A zero unit would end the name early and look up another one.
  if (item.find(u'\0') != std::u16string_view::npos) return 0;
  Ulvo::CString name;
  name.AssignWide(item.data(), static_cast<int>(item.size()));
  return Ulvo::LookupEntityName(name);
}

// Appends the characters of a ";"-separated item list; false when an item names none. The first
// item and the rest are trimmed, later items are not; an empty item ends the list.
bool AppendItemCharacters(std::u16string_view field, std::u16string& key) {
  bool more = field.find(u';') != std::u16string_view::npos;
  std::u16string item, rest;
  SplitAtFirst(field, u';', item, rest);
  item = Trimmed(item);
  rest = Trimmed(rest);
  while (!item.empty()) {
    int64_t code = ItemCode(item);
    if (code <= 0 || code > 0x10FFFF) return false;
    if (code > 0xFFFF) {
      key += Ulvo::HighSurrogateOf(static_cast<uint32_t>(code));
      key += Ulvo::LowSurrogateOf(static_cast<uint32_t>(code));
    } else {
      key += static_cast<char16_t>(code);
    }
    if (!more) break;
    more = rest.find(u';') != std::u16string::npos;
    SplitAtFirst(rest, u';', item, rest);
  }
  return true;
}

bool MakeKey(std::u16string_view field, EOpForm form, std::u16string& key) {
  key = CMathMLOpDictionary::MakeKey(form, u"");
  if (EqualsNoCase(field, u"default") || IsOneCharacter(field)) {
    key += field;
    return true;
  }
  return AppendItemCharacters(field, key);
}

void ReadSpacing(std::u16string_view text, Ulvo::CReqNamedspaceAttrVal& spacing) {
  std::u16string converted = ConvertOpDictSpacing(text);
  Ulvo::CReqNamedspaceAttrVal parsed;
  if (parsed.Parse(converted.c_str()) == Ulvo::kAttrValid) spacing = parsed;
}

// -1 for anything but "true" and "false".
int16_t BooleanValue(std::u16string_view value) {
  if (EqualsNoCase(value, u"true")) return 1;
  if (EqualsNoCase(value, u"false")) return 0;
  return -1;
}

template <class Value>
void ReadEnumeration(const std::u16string& text, Value& field) {
  Value parsed;
  if (parsed.Parse(text.c_str()) == Ulvo::kAttrValid) field = parsed;
}

void ApplyProperty(std::u16string_view item, COpDictFileEntry& entry) {
  std::u16string name, value;
  SplitAtFirst(item, u'=', name, value);
  if (name.empty() || value.empty()) return;
  name = Trimmed(name);
  value = Trimmed(value);
  if (EqualsNoCase(name, u"fence")) {
    int16_t flag = BooleanValue(value);
    if (flag == 1) entry.fence = 1;
    if (flag == 0) entry.fence2 = 0;
    return;
  }
  if (EqualsNoCase(name, u"qxi:stretchby")) return ReadEnumeration(value, entry.stretchby);
  if (EqualsNoCase(name, u"qxi:stretchsizing")) return ReadEnumeration(value, entry.stretchsizing);
  if (EqualsNoCase(name, u"qxi:scaleratiopct")) {
    int64_t percent = ReadOpDictInteger(value, 10);
    entry.scaleratiopct = percent > 0 ? static_cast<int32_t>(std::min<int64_t>(percent, INT32_MAX)) : -1;
    return;
  }
  struct SFlagProperty {
    const char16_t* name;
    int16_t COpDictFileEntry::*field;
  };
  static constexpr SFlagProperty kFlags[] = {
      {u"plain", &COpDictFileEntry::plain},
      {u"largeop", &COpDictFileEntry::largeop},
      {u"stretchy", &COpDictFileEntry::stretchy},
      {u"accent", &COpDictFileEntry::accent},
      {u"movablelimits", &COpDictFileEntry::movablelimits},
      {u"moveablelimits", &COpDictFileEntry::movablelimits},
      {u"symmetric", &COpDictFileEntry::symmetric},
      {u"qxi:linebreakop", &COpDictFileEntry::linebreakop},
  };
  for (const SFlagProperty& property : kFlags) {
    if (!EqualsNoCase(name, property.name)) continue;
    int16_t flag = BooleanValue(value);
    if (flag >= 0) entry.*property.field = flag;
    return;
  }
}

void ApplyProperties(std::u16string_view list, COpDictFileEntry& entry) {
  std::u16string item, rest(list);
  for (;;) {
    bool more = rest.find(u',') != std::u16string::npos;
    SplitAtFirst(rest, u',', item, rest);
    if (item.empty()) return;
    ApplyProperty(item, entry);
    if (!more) return;
  }
}

// Ostrevel's speech renderer asks for its (empty) path while the image's renderer may be
// loading the -opdict file on the other thread.
struct SKeptState {
  std::mutex guard;
  std::u16string path;
  COpDictFileTablePtr table;
};

SKeptState& Kept() {
  static SKeptState state;
  return state;
}

}  // namespace

void ReadOpDictFileLine(std::u16string_view raw, EOpForm& form, COpDictFileTable& table) {
  std::u16string_view line = TrimOpDictText(raw);
  if (line.empty() || (line.size() >= 2 && line[0] == u'/' && line[1] == u'/')) return;
  if (EqualsNoCase(line, u"INFIX")) return void(form = EOpForm::kInfix);
  if (EqualsNoCase(line, u"PREFIX")) return void(form = EOpForm::kPrefix);
  if (EqualsNoCase(line, u"POSTFIX")) return void(form = EOpForm::kPostfix);

  std::u16string field, rest;
  SplitAtFirst(line, u',', field, rest);
  field = Trimmed(field);
  rest = Trimmed(rest);
  if (rest.empty()) return;
  if (field.empty()) {
    // ",," starts the comma operator's line: the second comma is the operator.
    field.assign(1, u',');
    rest.erase(0, 1);
  }
  std::u16string key;
  if (!MakeKey(field, form, key)) return;
  std::u16string lspace, rspace;
  SplitAtFirst(rest, u',', lspace, rest);
  if (lspace.empty()) return;
  SplitAtFirst(rest, u',', rspace, rest);
  if (rspace.empty()) return;

  COpDictFileEntry entry;
  ReadSpacing(lspace, entry.lspace);
  ReadSpacing(rspace, entry.rspace);
  ApplyProperties(rest, entry);
  table.Insert(std::move(key), std::move(entry));
}

std::shared_ptr<COpDictFileTable> ReadOperatorDictionary(Ulvo::CStream& stream) {
  auto table = std::make_shared<COpDictFileTable>();
  EOpForm form = EOpForm::kInfix;
  Ulvo::CWString line;
  int count = 0;
  for (;;) {
    bool more = stream.ReadWStringUntil(line, u'\n', 0, count);
    ReadOpDictFileLine(line.View(), form, *table);
    if (!more || stream.IsFailed()) break;
  }
  return table;
}

COpDictFileTablePtr LoadOperatorDictionaryFile(std::u16string_view wanted) {
  SKeptState& kept = Kept();
  std::lock_guard<std::mutex> lock(kept.guard);
  if (wanted == kept.path) return kept.table;
  // A zero unit would cut the path short and name another file.
  if (wanted.empty() || wanted.find(u'\0') != std::u16string_view::npos) return nullptr;
  Ulvo::CString native;
  native.AssignWide(wanted.data(), static_cast<int>(wanted.size()));
  if (native.IsEmpty()) return nullptr;
  Ulvo::CFileStream stream;
  if (Ulvo::OpenBoundedInput(stream, Ulvo::CFSPath(native.GetText()), Ulvo::CStream::kTranslateLineEnds,
                             kMaxOpDictFileBytes)
          .Failed()) {
    return nullptr;
  }
  COpDictFileTablePtr table = ReadOperatorDictionary(stream);
  (void)stream.Close();
  kept.path = std::u16string(wanted);
  kept.table = table;
  return table;
}
