// speech/functions/CharacterNames.cpp: styled letters by the layout of Unicode's mathematical
// alphanumeric symbols, and the Unicode names from the generated table.

#include "speech/functions/CharacterNames.h"

#include <algorithm>
#include <array>
#include <vector>

#include "speech/functions/CharacterNameData.h"

#include "graphics/fonts/CharTables.h"

namespace SpeechCharacterNames {

namespace {

// The styles of the plane-1 blocks in their order there.
constexpr std::array<const char16_t*, 13> kLatinStyles = {
    u"bold",         u"italic",          u"bold-italic",       u"script",
    u"bold-script",  u"fraktur",         u"double-struck",     u"bold-fraktur",
    u"sans-serif",   u"bold-sans-serif", u"sans-serif-italic", u"sans-serif-bold-italic",
    u"monospace"};
constexpr std::array<const char16_t*, 5> kGreekStyles = {u"bold", u"italic", u"bold-italic", u"bold-sans-serif",
                                                         u"sans-serif-bold-italic"};
constexpr std::array<const char16_t*, 5> kDigitStyles = {u"bold", u"double-struck", u"sans-serif",
                                                         u"bold-sans-serif", u"monospace"};
// The three ranges are cut into equal blocks, one block per style in the order of the style
// arrays, so a code's offset divided by the block length is the style and the remainder the
// letter. 13 styles of 52 letters end exactly at kDotlessI, and 5 of 58 at kBoldDigamma; a changed
// array or count breaks that fit.
constexpr uint32_t kLatinFirst = 0x1D400, kGreekFirst = 0x1D6A8, kDigitFirst = 0x1D7CE;
constexpr uint32_t kDotlessI = 0x1D6A4, kBoldDigamma = 0x1D7CA;
constexpr int kLatinLetters = 52, kGreekLetters = 58;

// The letters Unicode had before plane 1 stand in its holes.
struct SHole {
  uint32_t code;  // the unassigned plane-1 code
  uint32_t letterlike;
};
// Read in both directions: FindStyledChar goes from hole to letterlike symbol, FindCharStyle back.
// 0x1D455 is 85 past the start, so style 1 (italic) and letter 33, "h", which Unicode has at
// 0x210E.
constexpr SHole kHoles[] = {
    {0x1D455, 0x210E}, {0x1D49D, 0x212C}, {0x1D4A0, 0x2130}, {0x1D4A1, 0x2131}, {0x1D4A3, 0x210B},
    {0x1D4A4, 0x2110}, {0x1D4A7, 0x2112}, {0x1D4A8, 0x2133}, {0x1D4AD, 0x211B}, {0x1D4BA, 0x212F},
    {0x1D4BC, 0x210A}, {0x1D4C4, 0x2134}, {0x1D506, 0x212D}, {0x1D50B, 0x210C}, {0x1D50C, 0x2111},
    {0x1D515, 0x211C}, {0x1D51D, 0x2128}, {0x1D53A, 0x2102}, {0x1D53F, 0x210D}, {0x1D545, 0x2115},
    {0x1D547, 0x2119}, {0x1D548, 0x211A}, {0x1D549, 0x211D}, {0x1D551, 0x2124},
};
// Black-letter I and R are the imaginary and the real part, which the rules name.
constexpr uint32_t kImaginaryPart = 0x2111, kRealPart = 0x211C;
// The double-struck small pi, small gamma, capital gamma and capital pi.
constexpr uint32_t kDoubleStruckGreek[] = {0x03C0, 0x03B3, 0x0393, 0x03A0};
constexpr uint32_t kDoubleStruckGreekFirst = 0x213C;

// The content conversion's own letters.
struct SContentLetter {
  uint32_t code;
  uint32_t letter;
};
constexpr SContentLetter kContentLetters[] = {
    {0xED10, 'd'}, {0xED11, 'e'}, {0xED12, 'i'}, {0xED13, 'j'}, {0xED16, 'D'}};

// The Greek letters of each style in their plane-1 order: the capitals with capital theta
// symbol in the place of the unused U+03A2, nabla, the small letters, then partial
// differential and the symbol forms.
uint32_t GreekLetter(int n) {
  // Places 51 to 57; n must stay below kGreekLetters, or the index runs past this table.
  constexpr uint32_t kTail[] = {0x2202, 0x03F5, 0x03D1, 0x03F0, 0x03D5, 0x03F1, 0x03D6};
  // Place 17 would give 0x0391 + 17 = 0x03A2, so it has to be caught before the run of capitals.
  if (n == 17) return 0x03F4;
  if (n < 25) return 0x0391 + n;
  if (n == 25) return 0x2207;
  if (n < 51) return 0x03B1 + (n - 26);
  return kTail[n - 51];
}

// The second range lies outside Unicode's private-use area but goes through the same font mapping.
// Both ranges fit in 16 bits, so the callers' casts to char16_t lose nothing.
bool IsPrivateUse(uint32_t code) { return (code >= 0xE000 && code <= 0xF8FF) || (code >= 0xFE35 && code <= 0xFE38); }

template <size_t N>
int StyleIndex(const std::array<const char16_t*, N>& styles, std::u16string_view variant) {
  // Compares the text, not the pointers, and exactly: another case or an added blank gives -1.
  for (size_t i = 0; i < N; ++i) {
    if (variant == styles[i]) return static_cast<int>(i);
  }
  return -1;
}

// Splits a plane-1 code by arithmetic alone and does not look at the holes, which lets
// FindCharStyle pass it a hole's code in place of the letterlike symbol. `plain` is written only
// when a style is returned.
const char16_t* PlaneOneStyle(uint32_t code, uint32_t& plain) {
  if (code >= kLatinFirst && code < kDotlessI) {
    const int n = static_cast<int>(code - kLatinFirst) % kLatinLetters;
    plain = n < 26 ? 'A' + n : 'a' + (n - 26);
    // For 0x1D5D4 the offset is 468: 468 / 52 = 9, bold-sans-serif, and the remainder 0 is "A".
    return kLatinStyles[(code - kLatinFirst) / kLatinLetters];
  }
  if (code == kDotlessI || code == kDotlessI + 1) {
    plain = code == kDotlessI ? 0x0131 : 0x0237;
    return u"italic";
  }
  if (code >= kGreekFirst && code < kBoldDigamma) {
    plain = GreekLetter(static_cast<int>(code - kGreekFirst) % kGreekLetters);
    return kGreekStyles[(code - kGreekFirst) / kGreekLetters];
  }
  if (code == kBoldDigamma || code == kBoldDigamma + 1) {
    plain = code == kBoldDigamma ? 0x03DC : 0x03DD;
    return u"bold";
  }
  if (code >= kDigitFirst && code <= 0x1D7FF) {
    plain = '0' + (code - kDigitFirst) % 10;
    // For 0x1D7D8 the offset is 10, so style 1, double-struck, and the digit 0.
    return kDigitStyles[(code - kDigitFirst) / 10];
  }
  return nullptr;
}

/// The start of every word in the word text, made when a name is first needed.
const std::vector<uint32_t>& WordStarts() {
  static const std::vector<uint32_t> starts = [] {
    std::vector<uint32_t> out;
    const std::string_view words = GetWords();
    // Needs the blank after the last word too: without it find gives npos, npos + 1 wraps to 0 and
    // the loop starts over.
    for (size_t at = 0; at < words.size(); at = words.find(' ', at) + 1) out.push_back(static_cast<uint32_t>(at));
    return out;
  }();
  return starts;
}

/// The run or range that holds `code`, or null.
const SNameRun* FindRun(std::span<const SNameRun> runs, uint32_t code) {
  // upper_bound finds the first run that starts after `code`, so only the one before it can hold
  // the code. With runs 10-20 and 30-40, code 25 leads to 10-20 and is refused because it is past
  // that run's end.
  auto it = std::upper_bound(runs.begin(), runs.end(), code, [](uint32_t c, const SNameRun& r) { return c < r.first; });
  if (it == runs.begin()) return nullptr;
  --it;
  return code <= it->last ? &*it : nullptr;
}

/// The length in bytes of the coded name at `at`.
size_t CodedLength(std::span<const unsigned char> names, size_t at) {
  size_t end = at + 1;
  // The bytes 2, 0x05, 0x81, 0x10 are two words, one of one byte and one of two, so the length is
  // 1 + 1 + 2 = 4.
  for (int word = names[at]; word > 0; --word) end += names[end] < 0x80 ? 1 : 2;
  return end - at;
}

// Replaces `name` with the words of the coded name, one blank between them and none at the end.
void DecodeName(std::span<const unsigned char> names, size_t at, std::string& name) {
  const std::string_view words = GetWords();
  const std::vector<uint32_t>& starts = WordStarts();
  name.clear();
  size_t next = at + 1;
  for (int word = names[at]; word > 0; --word) {
    uint32_t number = names[next++];
    // 0x81 0x10 gives 128 + (1 << 8 | 0x10) = 400; the numbers below 128 have the one-byte form.
    if (number >= 0x80) number = 128 + ((number & 0x7F) << 8 | names[next++]);
    // A number beyond the word list ends the name with the words found so far.
    if (number >= starts.size()) return;
    if (!name.empty()) name += ' ';
    const size_t start = starts[number];
    name.append(words.substr(start, words.find(' ', start) - start));
  }
}

}  // namespace

const char16_t* FindCharStyle(uint32_t code, uint32_t& plain) {
  // Mapped first, so that a font's code can then match the letterlike symbols as well as plane 1.
  if (IsPrivateUse(code)) code = Ulvo::MapPUAToUnicode(static_cast<char16_t>(code));
  if (code >= 0x2100 && code <= 0x214F) {
    if (code >= kDoubleStruckGreekFirst && code < kDoubleStruckGreekFirst + 4) {
      plain = kDoubleStruckGreek[code - kDoubleStruckGreekFirst];
      return u"double-struck";
    }
    if (code == kImaginaryPart || code == kRealPart) return nullptr;
    for (const SHole& hole : kHoles) {
      // 0x210E goes back to 0x1D455, from which the arithmetic gives italic and "h".
      if (hole.letterlike == code) return PlaneOneStyle(hole.code, plain);
    }
    return nullptr;
  }
  return PlaneOneStyle(code, plain);
}

uint32_t FindStyledChar(uint32_t plain, std::u16string_view variant) {
  uint32_t code = 0;
  if ((plain >= 'A' && plain <= 'Z') || (plain >= 'a' && plain <= 'z')) {
    const int style = StyleIndex(kLatinStyles, variant);
    if (style < 0) return 0;
    // Italic "h" is 0x1D400 + 52 + 33 = 0x1D455, a hole that the loop at the end turns into
    // 0x210E.
    code = kLatinFirst + style * kLatinLetters + (plain <= 'Z' ? plain - 'A' : 26 + plain - 'a');
  } else if (plain >= '0' && plain <= '9') {
    const int style = StyleIndex(kDigitStyles, variant);
    if (style < 0) return 0;
    code = kDigitFirst + style * 10 + (plain - '0');
  } else if ((plain == 0x0131 || plain == 0x0237) && variant == u"italic") {
    return plain == 0x0131 ? kDotlessI : kDotlessI + 1;
  } else {
    const int style = StyleIndex(kGreekStyles, variant);
    // GreekLetter has no inverse, so its places are tried in turn. Bold alpha is found at 26:
    // 0x1D6A8 + 26 = 0x1D6C2. An unknown style skips the loop and leaves 0.
    for (int n = 0; style >= 0 && n < kGreekLetters && code == 0; ++n) {
      if (GreekLetter(n) == plain) code = kGreekFirst + style * kGreekLetters + n;
    }
    if (code == 0) return 0;
  }
  for (const SHole& hole : kHoles) {
    if (hole.code == code) return hole.letterlike;
  }
  return code;
}

uint32_t FindSpokenChar(uint32_t code) {
  // These codes lie in the private-use range, so they must be matched before the font mapping gets
  // them.
  for (const SContentLetter& letter : kContentLetters) {
    if (letter.code == code) return letter.letter;
  }
  uint32_t plain = code;
  if (FindCharStyle(code, plain)) return plain;
  // Reached by characters without a style, among them 0x2111 and 0x211C, which stay themselves.
  return IsPrivateUse(code) ? Ulvo::MapPUAToUnicode(static_cast<char16_t>(code)) : code;
}

bool FindUnicodeName(uint32_t code, std::string& name) {
  const std::span<const unsigned char> names = GetNames();
  if (const SNameRun* run = FindRun(GetRuns(), code)) {
    size_t at = run->offset;
    // The names of a run carry no index, so those before the wanted one are stepped over by
    // length; the cost grows with the distance from the run's start.
    for (uint32_t skip = code - run->first; skip > 0; --skip) at += CodedLength(names, at);
    DecodeName(names, at, name);
    return !name.empty();
  }
  if (const SNameRun* range = FindRun(GetRanges(), code)) {
    // No stepping here: every character of the range has this same name.
    DecodeName(names, range->offset, name);
    return !name.empty();
  }
  return false;
}

}  // namespace SpeechCharacterNames
