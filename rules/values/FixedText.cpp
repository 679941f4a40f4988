// rules/values/FixedText.cpp: the exact-size immutable text.
#include "rules/values/FixedText.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <iterator>
#include <utility>

#include "rules/program/SyntaxArena.h"

namespace Ulvo {

const char16_t CFixedText::s_empty[kLengthChars + 1] = {0, 0, 0};

namespace {

// The names behind most of a compiled rule set's texts: node and attribute names of every
// rule's outputs and the match reference. Each is stored as a text is, its length before it.
// ORDER SHARED NAMES
constexpr std::u16string_view kSharedNames[] = {u"text",    u"unicode", u"string",  u"match",  u"char",
                                                u"ruleRef", u"wordRef", u"UIWord",  u"this",   u"el",
                                                u"nesting", u"_tag",    u"markup"};

constexpr size_t SharedBlockSize() {
  size_t size = 0;
  for (std::u16string_view name : kSharedNames) size += 2 + name.size() + 1;
  return size;
}

struct SSharedBlock {
  char16_t chars[SharedBlockSize()] = {};
  constexpr SSharedBlock() {
    size_t at = 0;
    for (std::u16string_view name : kSharedNames) {
      // The length's two characters in the byte order memcpy reads back.
      const auto length = static_cast<uint32_t>(name.size());
      if constexpr (std::endian::native == std::endian::little) {
        chars[at] = static_cast<char16_t>(length & 0xFFFF);
        chars[at + 1] = static_cast<char16_t>(length >> 16);
      } else {
        chars[at] = static_cast<char16_t>(length >> 16);
        chars[at + 1] = static_cast<char16_t>(length & 0xFFFF);
      }
      at += 2;
      for (char16_t c : name) chars[at++] = c;
      chars[at++] = 0;
    }
  }
};

constexpr SSharedBlock kShared;

// Where each shared name's text starts in the block.
struct SSharedStarts {
  size_t at[std::size(kSharedNames)] = {};
  constexpr SSharedStarts() {
    size_t next = 0;
    for (size_t i = 0; i < std::size(kSharedNames); ++i) {
      at[i] = next + 2;
      next += 2 + kSharedNames[i].size() + 1;
    }
  }
};

constexpr SSharedStarts kSharedStarts;

}  // namespace

const char16_t* CFixedText::SharedText(std::u16string_view text) {
  // Asked of every text a program makes: the first character and the length leave at most
  // one name to compare (ORDER SHARED NAMES).
  if (text.size() < 2 || text.size() > 7) return nullptr;
  size_t i = 0;
  switch (text[0]) {
    case u't': i = text.size() == 4 && text[1] == u'e' ? 0 : 8; break;
    case u'u': i = 1; break;
    case u's': i = 2; break;
    case u'm': i = text.size() == 5 ? 3 : 12; break;
    case u'c': i = 4; break;
    case u'r': i = 5; break;
    case u'w': i = 6; break;
    case u'U': i = 7; break;
    case u'e': i = 9; break;
    case u'n': i = 10; break;
    case u'_': i = 11; break;
    default: return nullptr;
  }
  const std::u16string_view name = kSharedNames[i];
  if (name.size() != text.size() || !std::equal(name.begin(), name.end(), text.begin())) return nullptr;
  return kShared.chars + kSharedStarts.at[i];
}

bool CFixedText::IsShared() const {
  const std::less<const char16_t*> before;
  return m_text == s_empty + kLengthChars ||
         (!before(m_text, kShared.chars) && before(m_text, kShared.chars + SharedBlockSize()));
}

CFixedText::CFixedText(const char16_t* text) : CFixedText(std::u16string_view(text ? text : u"")) {}

CFixedText::CFixedText(std::u16string_view text) {
  if (text.empty()) return;
  if (const char16_t* shared = SharedText(text)) {
    m_text = shared;
    return;
  }
  const size_t units = kLengthChars + text.size() + 1;
  CSyntaxArena* arena = CSyntaxArena::Current();
  char16_t* block = arena ? static_cast<char16_t*>(arena->Take(units * sizeof(char16_t))) : new char16_t[units];
  uint32_t length = static_cast<uint32_t>(text.size()) | (arena ? kInArena : 0);
  std::memcpy(block, &length, sizeof length);
  std::copy(text.begin(), text.end(), block + kLengthChars);
  block[kLengthChars + text.size()] = 0;
  m_text = block + kLengthChars;
}

CFixedText::~CFixedText() {
  if (IsShared()) return;
  uint32_t length;
  std::memcpy(&length, m_text - kLengthChars, sizeof length);
  if (!(length & kInArena)) delete[] (m_text - kLengthChars);
}

CFixedText::CFixedText(CFixedText&& other) noexcept : m_text(std::exchange(other.m_text, s_empty + kLengthChars)) {}

CFixedText& CFixedText::operator=(CFixedText&& other) noexcept {
  if (this != &other) {
    CFixedText gone(std::move(*this));
    m_text = std::exchange(other.m_text, s_empty + kLengthChars);
  }
  return *this;
}

CWString CFixedText::ToString() const {
  CWString text;
  text.Assign(m_text, GetLength());
  return text;
}

}  // namespace Ulvo
