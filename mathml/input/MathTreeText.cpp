// mathml/input/MathTreeText.cpp: the tree builder's text handling: white space, the split
// entity names of HTML source, entity references and the fonts' private-use codes.

#include <cstring>
#include <string>
#include <string_view>

#include "graphics/fonts/CharTables.h"
#include "mathml/input/EntityMark.h"
#include "mathml/input/MathTreeBuilder.h"
#include "mathml/input/MathTreeEquation.h"

using Ulvo::CWString;

namespace {

// Whether every ASCII unit but NUL keeps its code, so that such text resolves to itself.
bool AsciiKeepsItsCodes() {
  // Worked out on the first call and kept, so the 127 lookups run once however many texts are
  // resolved.
  static const bool keeps = [] {
    for (char16_t c = 1; c < 0x80; ++c) {
      if (Ulvo::MapUnicodeToPUA(c) != c) return false;
    }
    return true;
  }();
  return keeps;
}

// NUL is refused because the check of the codes above starts at 1 and says nothing about it. Empty
// text counts as plain.
bool IsPlainAscii(std::u16string_view text) {
  for (const char16_t c : text) {
    if (c == 0 || c >= 0x80) return false;
  }
  return true;
}

// Names this long or longer are not resolved.
constexpr size_t kMaxEntityName = 40;
// Distance from a lead character to its ";" beyond which no split name is looked for.
constexpr int kMaxSplitKey = 10;

// Where a letter that is also a hex digit follows a byte escape, the key's literal must be split
// in two, as in "\xA2" "erdot": written together, the e would be read as part of the escape.
struct SSplitEntity {
  const char* key;
  char16_t character;
};

// The key is the lead character as one Latin-1 byte and the letters after it.
const SSplitEntity kSplitEntities[] = {
    {"<cc", 0x2AA6},       {">cc", 0x2AA7},      {"\xA2" "erdot", 0x00B7}, {"<cir", 0x2A79},
    {">cir", 0x2A7A},      {"\xA9" "sr", 0x2117}, {"<dot", 0x22D6},        {">dot", 0x22D7},
    {"\xAC" "indot", 0xEA22}, {"<hree", 0x22CB}, {">lPar", 0x2995},        {"\xAC" "inva", 0x2209},
    {"<imes", 0x22C9},     {">quest", 0x2A7C},   {"\xAC" "invb", 0xE912},  {"<larr", 0x2976},
    {">rapprox", 0x2273},  {"\xAC" "invc", 0x22F6}, {"<quest", 0x2A7B},    {">rarr", 0x2978},
    {"\xAC" "ni", 0x220C}, {"<rPar", 0x2996},    {">rdot", 0x22D7},        {"\xAC" "niva", 0x220C},
    {"<ri", 0x25C3},       {">reqless", 0x22DB}, {"\xAC" "nivb", 0x22FE},  {"<rie", 0x22B4},
    {">reqqless", 0x22DB}, {"\xAC" "nivc", 0xE90A}, {"<rif", 0x25C2},      {">rless", 0x2277},
    {"\xB6" "llel", 0x2225}, {">arr", 0x2978},   {">rsim", 0x2273},        {"\xD7" "b", 0x22A0},
    {"\xD7" "bar", 0x2A31}, {"\xD7" "d", 0x2A30}, {"\xF7" "ontimes", 0x22C7},
};

// Must list the first character of each key in the table, or that key is never looked up. Each is
// below 0x100, so it fits the single byte the key gives it.
bool IsSplitLead(char16_t c) {
  return c == u'<' || c == u'>' || c == 0xA2 || c == 0xA9 || c == 0xAC || c == 0xB6 || c == 0xD7 || c == 0xF7;
}

bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// The match is exact and tells upper from lower case. 0 means not found, so no entry may stand for
// character 0.
char16_t FindSplitEntity(const char* key) {
  for (const SSplitEntity& entry : kSplitEntities) {
    if (std::strcmp(entry.key, key) == 0) return entry.character;
  }
  return 0;
}

void AppendReference(CWString& out, std::u16string_view name) {
  out += u'&';
  out.Append(name.data(), static_cast<int>(name.size()));
  out += u';';
}

}  // namespace

void CMathTreeBuilder::TrimWhitespace(CWString& text) {
  // Each unit up to 0x20 counts as blank, control characters included. The end is moved first; for
  // text that is all blank it reaches 0, the start stays at 0 and the result is empty.
  int end = text.GetLength();
  while (end > 0 && text[end - 1] <= 0x20) --end;
  int start = 0;
  while (start < end && text[start] <= 0x20) ++start;
  if (start == 0 && end == text.GetLength()) return;
  CWString trimmed(text.GetText() + start, end - start);
  text = std::move(trimmed);
}

void CMathTreeBuilder::CollapseWhitespace(CWString& text) {
  const int length = text.GetLength();
  // Looks for the first place that needs a change: a blank other than a space, or a space with
  // another blank after it. For "a  b" it stops at 1, copies "a", writes one space for the run and
  // goes on with "b". Text already in order is left without a copy. Runs at either end shrink to
  // one space but are not removed.
  int i = 0;
  while (i < length && (text[i] > 0x20 || (text[i] == 0x20 && (i + 1 == length || text[i + 1] > 0x20)))) ++i;
  if (i == length) return;
  CWString out(text.GetText(), i);
  while (i < length) {
    if (text[i] <= 0x20) {
      out += u' ';
      while (i < length && text[i] <= 0x20) ++i;
    } else {
      out += text[i++];
    }
  }
  text = std::move(out);
}

// Puts back a character whose name was cut after its first letters. In "<imes;" the lead is at 0
// and the semicolon at 5, the four units between are letters, and the key "<imes" gives U+22C9 for
// all six units.
void CMathTreeBuilder::RepairSplitEntityNames(CWString& text) {
  if (text.FindChar(u';') < 0) return;
  const int length = text.GetLength();
  CWString out;
  int i = 0;
  while (i < length) {
    const char16_t c = text[i];
    if (!IsSplitLead(c)) {
      out += c;
      ++i;
      continue;
    }
    const int semicolon = text.FindChar(u';', i + 1);
    // Without a semicolon further on, no later lead can match either, so the rest is copied as it
    // is.
    if (semicolon < 0) {
      out.Append(text.GetText() + i, length - i);
      break;
    }
    if (semicolon - i > kMaxSplitKey) {
      out.Append(text.GetText() + i, semicolon + 1 - i);
      i = semicolon + 1;
      continue;
    }
    int letters = i + 1;
    while (letters < semicolon && IsAsciiLetter(text[letters])) ++letters;
    if (letters < semicolon) {
      // A non-letter ends the candidate; the scan goes on from it.
      out.Append(text.GetText() + i, letters - i);
      i = letters;
      continue;
    }
    // The semicolon is at most 10 units from the lead, so the key has at most the lead, 9 letters
    // and the closing NUL: 11 of the 12 bytes.
    char key[kMaxSplitKey + 2];
    int k = 0;
    key[k++] = static_cast<char>(c);
    for (int j = i + 1; j < semicolon; ++j) key[k++] = static_cast<char>(text[j]);
    key[k] = 0;
    if (const char16_t replacement = FindSplitEntity(key)) {
      out += replacement;
    } else {
      // Not in the table, as with a bare "<;": the text stays as written, semicolon included.
      out.Append(text.GetText() + i, semicolon + 1 - i);
    }
    i = semicolon + 1;
  }
  text = std::move(out);
}

// Tries the host first, then with `html` the HTML names, then the entity table. False comes back
// only when an unknown name was replaced by U+FFFD; even then the whole text is converted and
// stored.
bool CMathTreeBuilder::ResolveEntities(CWString& text, bool html, bool unknownStays) const {
  // A view into the text's own buffer, as the names found below are too, so `text` may not change
  // until the result is moved in at the end.
  const std::u16string_view source = text.View();
  // Most attribute values and token texts: no mark, nothing mapped.
  if (IsPlainAscii(source) && AsciiKeepsItsCodes()) return true;
  CWString out;
  out.Reserve(text.GetLength());
  bool valid = true;

  auto appendPlain = [&](size_t from, size_t to) {
    for (size_t i = from; i < to;) {
      const char16_t c = source[i];
      // The bound is the end of the stretch, not of the text, so a pair is never formed with a
      // unit of the following mark.
      if (i + 1 < to && Ulvo::IsSurrogatePair(c, source[i + 1])) {
        const uint32_t codePoint = Ulvo::SurrogatePairToCodePoint(c, source[i + 1]);
        const char16_t mapped = Ulvo::MapUnicodeToPUA(codePoint);
        // Mapping back tells whether the private-use code really stands for this code point.
        if (Ulvo::MapPUAToUnicode(mapped) == codePoint) {
          out += mapped;
        } else {
          // A character without a private-use code stays itself: it is no unknown entity.
          out += c;
          out += source[i + 1];
        }
        i += 2;
        continue;
      }
      // A unit that maps to 0 is dropped from the result.
      if (const char16_t mapped = Ulvo::MapUnicodeToPUA(c)) out += mapped;
      ++i;
    }
  };

  size_t position = 0;
  Ulvo::SEntityMark mark;
  while (Ulvo::FindEntityMark(source, position, &mark)) {
    appendPlain(position, mark.start);
    position = mark.start + mark.length;
    const std::u16string_view name = mark.name;
    std::string narrow;
    // A name of 39 units can be looked up, one of 40 cannot. The narrowed copy is faithful only
    // while this stays true.
    bool ascii = name.size() < kMaxEntityName;
    for (char16_t c : name) {
      if (c == 0 || c >= 0x80) ascii = false;
      narrow += static_cast<char>(c);
    }
    if (!ascii) {
      // Such a name goes back as a reference and does not make the result false, whatever
      // `unknownStays` says.
      AppendReference(out, name);
      continue;
    }
    if (IMathMLEntityHost* host = m_equation.GetEntityHost()) {
      bool found = false;
      std::string resolved;
      // The host's text is taken as it is, without the private-use mapping. A failed call or a
      // name not found falls through to the tables.
      if (SUCCEEDED(host->ResolveEntity(narrow.c_str(), found, resolved)) && found) {
        CWString wide;
        wide.AssignMultiByte(resolved.c_str(), static_cast<int>(resolved.size()), CWString::kUtf8);
        out += wide;
        continue;
      }
    }
    if (html && Ulvo::LookupHTMLEntityName(narrow.c_str()) != 0) {
      AppendReference(out, name);
      continue;
    }
    if (const char16_t c = Ulvo::LookupEntityName(narrow.c_str())) {
      out += c;
    } else if (unknownStays) {
      AppendReference(out, name);
    } else {
      valid = false;
      out += char16_t{0xFFFD};
    }
  }
  // The stretch after the last mark, or the whole text when there was none.
  appendPlain(position, source.size());
  text = std::move(out);
  return valid;
}
