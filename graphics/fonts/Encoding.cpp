// graphics/fonts/Encoding.cpp: the encoding base, the registry, and the behaviour of each kind of
// encoding (byte, word and bit tables, "ZRCode", "Unknown").

#include "graphics/fonts/Encoding.h"

#include "graphics/fonts/BuiltinEncodings.h"
#include "graphics/fonts/CharTables.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace Ulvo {

namespace {

// U+FFFD marks a code that lies within an encoding's code space but has no character. A result of
// 0 means that the code is outside that space.
constexpr char16_t kReplacement = 0xFFFD;

std::unique_ptr<char[]> CopyText(const char* text) {
  size_t n = std::strlen(text);
  // The extra byte takes the terminating zero, which memcpy copies along with the text.
  auto copy = std::make_unique<char[]>(n + 1);
  std::memcpy(copy.get(), text, n + 1);
  return copy;
}

// The bare registry. Encodings register here; GetEncodingList() first makes sure the built-in
// ones are in it, so that they always come last whatever is built first.
CEncodingList& RegistryStorage() {
  // A function-local static is built on first use, so encodings constructed during static
  // initialisation in other places can already register.
  static CEncodingList list;
  return list;
}

// Built before main, so that the built-in encodings exist when main runs.
const bool s_builtinsBeforeMain = (GetEncodingList(), true);

}  // namespace

// ---------------------------------------------------------------------------------------------
// Base and registry.

CEncoding::CEncoding(const char* name, bool ownsData, uint32_t charCount, uint16_t maxCode)
    : m_name(name), m_charCount(charCount), m_maxCode(maxCode), m_ownsData(ownsData) {
  // Encodings that own their data keep a private copy of the name, with null becoming the empty
  // string. The others only borrow the pointer, so that text must outlive them.
  if (ownsData) {
    m_ownedName = CopyText(name ? name : "");
    m_name = m_ownedName.get();
  }
  // An encoding made before the built-in ones would end up behind them.
  if (!IsBuildingBuiltinEncodings()) EnsureBuiltinEncodings();
  // Registration happens while the derived part is not yet constructed. Add therefore may only use
  // what the base has already set, such as the ownership it reads through OwnsData.
  RegistryStorage().Add(this);
}

// Destruction does not take the encoding out of the registry. An owned, registered encoding is
// disposed of through CEncodingList::Remove, which drops the entry before deleting the object.
CEncoding::~CEncoding() = default;

void CEncoding::SetName(const char* name) {
  if (!m_ownsData) return;
  // The copy is complete before the old text is released, so passing the encoding's current name
  // is harmless.
  m_ownedName = CopyText(name ? name : "");
  m_name = m_ownedName.get();
}

void CEncoding::FormatCode(uint16_t code, CString& out) const {
  // The width follows the maximum code given at construction: code 0x41 prints as 0x41 in a byte
  // encoding and as 0x0041 in one with 16-bit codes.
  out.Format(m_maxCode < 256 ? "0x%02X" : "0x%04X", static_cast<unsigned>(code));
}

// Inclusion is transitive: if A contains B and B contains C, then A includes C through the
// recursion. The pairs must not form a cycle, since visited encodings are not remembered.
bool CEncoding::Includes(const CEncoding& other) const {
  for (const SEncodingInclusion& pair : GetEncodingInclusions()) {
    if (pair.container != this) continue;
    if (pair.member == &other || pair.member->Includes(other)) return true;
  }
  return false;
}

CEncodingList::~CEncodingList() {
  for (SEntry& entry : m_entries) {
    // Encodings that do not own their data are merely listed here, and their storage belongs to
    // someone else.
    if (entry.owned) delete entry.encoding;
  }
}

void CEncodingList::Add(CEncoding* encoding) {
  // Insertion at the front makes FindByName prefer the newest encoding of a name, and leaves the
  // built-in ones, registered first, at the end.
  m_entries.insert(m_entries.begin(), SEntry{encoding, encoding->OwnsData()});
}

CEncoding* CEncodingList::FindByName(const char* name) const {
  if (!name) return nullptr;
  for (const SEntry& entry : m_entries) {
    if (std::strcmp(entry.encoding->GetName(), name) == 0) return entry.encoding;
  }
  return nullptr;
}

// The entry is looked up by name, not by address; among equal names the most recently added one
// goes.
void CEncodingList::Remove(const CEncoding* encoding) {
  if (!encoding) return;
  const char* name = encoding->GetName();
  auto it = std::find_if(m_entries.begin(), m_entries.end(),
                         [name](const SEntry& e) { return std::strcmp(e.encoding->GetName(), name) == 0; });
  if (it == m_entries.end()) return;
  // The entry is copied because erase invalidates the iterator. The list no longer holds the
  // pointer by the time the object is deleted.
  SEntry entry = *it;
  m_entries.erase(it);
  if (entry.owned) delete entry.encoding;
}

CEncodingList& GetEncodingList() {
  EnsureBuiltinEncodings();
  return RegistryStorage();
}

// ---------------------------------------------------------------------------------------------
// "ZRCode" and "Unknown".

CZRCodeEncoding::CZRCodeEncoding(const char* name) : CEncoding(name, false, 65535, 0xFFFF) {}

char16_t CZRCodeEncoding::ToUnicode(uint16_t code) const { return code; }

// Code and character are identical here, so there is one code per character and a second one (n =
// 1) does not exist.
uint16_t CZRCodeEncoding::FromUnicode(char16_t character, int32_t n) const { return n == 0 ? character : 0; }

bool CZRCodeEncoding::HasAnyInRange(char16_t, char16_t) const { return true; }

bool CZRCodeEncoding::HasWideCodes() const { return true; }

uint16_t CZRCodeEncoding::NthCode(int32_t n) const {
  // The enumeration starts at the blank, skipping the control codes: n = 0 gives 0x20 and n = 33
  // gives 0x41.
  return n >= 0 && n < 0xFFFF ? static_cast<uint16_t>(n + 0x20) : 0;
}

bool CZRCodeEncoding::Includes(const CEncoding&) const { return true; }

uint16_t CZRCodeEncoding::GetMaxCode() const { return 0xFFFF; }

CUnknownEncoding::CUnknownEncoding(const char* name) : CEncoding(name, false, 0, 255) {}

char16_t CUnknownEncoding::ToUnicode(uint16_t code) const { return code < 256 ? kReplacement : 0; }

// No character has a code here, so CEncodedString::ConvertTo drops every code when this encoding
// is the target.
uint16_t CUnknownEncoding::FromUnicode(char16_t, int32_t) const { return 0; }

bool CUnknownEncoding::HasAnyInRange(char16_t, char16_t) const { return false; }

bool CUnknownEncoding::HasWideCodes() const { return false; }

uint16_t CUnknownEncoding::NthCode(int32_t) const { return 0; }

uint16_t CUnknownEncoding::GetMaxCode() const { return 255; }

// The default accepts no map line; a kind of encoding that can be read from a map has to override
// it.
bool CFontEncoding::ParseMapLine(char*, CEncodingErrorContext&) { return false; }

// ---------------------------------------------------------------------------------------------
// Byte encodings.

CByteEncoding::CByteEncoding(const char* name, uint32_t charCount, const char16_t* table, uint16_t firstCode,
                             uint16_t lastCode)
    : CFontEncoding(name, false, charCount, 255), m_table(table), m_firstCode(firstCode), m_lastCode(lastCode) {}

CByteEncoding::CByteEncoding(const char* name)
    : CFontEncoding(name, true, 0, 255), m_ownedTable(std::make_unique<char16_t[]>(256)), m_firstCode(0),
      m_lastCode(0) {
  // make_unique zeroes the 256 entries, so codes that are never stored count as having no
  // character. m_table is the read pointer that lookups share with encodings over a constant
  // table.
  m_table = m_ownedTable.get();
}

CByteEncoding::~CByteEncoding() = default;

char16_t CByteEncoding::ToUnicode(uint16_t code) const {
  if (code >= 256) return 0;
  if (code < m_firstCode || code > m_lastCode) return kReplacement;
  // The table begins at m_firstCode, not at 0: with a first code of 0x20, code 0x41 is entry 0x21.
  char16_t c = m_table[code - m_firstCode];
  return c ? c : kReplacement;
}

uint16_t CByteEncoding::FromUnicode(char16_t character, int32_t n) const {
  // Control characters have no code here. This also keeps a search for character 0 from matching
  // the empty entries.
  if (character < 0x20) return 0;
  for (int code = m_firstCode; code <= m_lastCode; ++code) {
    if (m_table[code - m_firstCode] != character) continue;
    // n counts the codes that share a character: if 0x20 and 0xA0 both map to the blank, n = 0
    // gives 0x20 and n = 1 gives 0xA0.
    if (n-- == 0) return static_cast<uint16_t>(code);
  }
  return 0;
}

bool CByteEncoding::HasAnyInRange(char16_t first, char16_t last) const {
  for (int code = m_firstCode; code <= m_lastCode; ++code) {
    char16_t c = m_table[code - m_firstCode];
    // An entry of 0 is a code without a character, not a character of the range.
    if (c != 0 && c >= first && c <= last) return true;
  }
  return false;
}

bool CByteEncoding::HasWideCodes() const { return false; }

uint16_t CByteEncoding::NthCode(int32_t n) const {
  if (n < 0) return 0;
  for (int code = m_firstCode; code <= m_lastCode; ++code) {
    // Empty entries are not counted, so n runs over the same entries that CountCharacters counts.
    if (m_table[code - m_firstCode] == 0) continue;
    if (n-- == 0) return static_cast<uint16_t>(code);
  }
  return 0;
}

uint16_t CByteEncoding::GetMaxCode() const { return 255; }

// Codes must be stored in ascending order, because the latest one becomes m_lastCode and lookups
// stop there. Encodings over a constant table ignore the call.
void CByteEncoding::StoreMapping(uint8_t code, char16_t character) {
  if (!m_ownedTable) return;
  m_ownedTable[code] = character;
  m_lastCode = code;
}

// To be called after the last StoreMapping, since the stored count does not follow later changes.
void CByteEncoding::CountCharacters() {
  uint32_t count = 0;
  for (int code = m_firstCode; code <= m_lastCode; ++code) count += m_table[code - m_firstCode] != 0;
  SetCharCount(count);
}

// ---------------------------------------------------------------------------------------------
// Word encodings.

CWordEncoding::CWordEncoding(const char* name) : CFontEncoding(name, true, 0, 0xFFFF) {}

char16_t CWordEncoding::ToUnicode(uint16_t code) const {
  // This search needs m_byCode in ascending code order, which whoever fills it must provide.
  auto it = std::lower_bound(m_byCode.begin(), m_byCode.end(), code,
                             [](const SCodeChar& p, uint16_t c) { return p.code < c; });
  return it != m_byCode.end() && it->code == code ? it->character : 0;
}

uint16_t CWordEncoding::FromUnicode(char16_t character, int32_t n) const {
  if (n < 0 || n > 1) return 0;
  auto it = std::lower_bound(m_byChar.begin(), m_byChar.end(), character,
                             [](const SCodeChar& p, char16_t c) { return p.character < c; });
  return it != m_byChar.end() && it->character == character ? it->code : 0;
}

bool CWordEncoding::HasAnyInRange(char16_t first, char16_t last) const {
  // The pairs sorted by character answer for the whole range at once.
  auto it = std::lower_bound(m_byChar.begin(), m_byChar.end(), first,
                             [](const SCodeChar& p, char16_t c) { return p.character < c; });
  // Pairs with code 0 are passed over, because FromUnicode could not tell such a code from a
  // missing one.
  for (; it != m_byChar.end() && it->character <= last; ++it) {
    if (it->code != 0) return true;
  }
  return false;
}

bool CWordEncoding::HasWideCodes() const { return true; }

uint16_t CWordEncoding::NthCode(int32_t n) const {
  return n >= 0 && static_cast<size_t>(n) < m_byCode.size() ? m_byCode[n].code : 0;
}

// The last pair has the highest code only because m_byCode is sorted by code.
uint16_t CWordEncoding::GetMaxCode() const { return m_byCode.empty() ? 0 : m_byCode.back().code; }

// Must run once m_byCode is filled and sorted, and again after any change to it, or lookups by
// character use old pairs. The stable sort keeps codes ascending within one character, so
// FromUnicode finds the lowest.
void CWordEncoding::FinishPairs() {
  SetCharCount(static_cast<uint32_t>(m_byCode.size()));
  m_byChar = m_byCode;
  std::stable_sort(m_byChar.begin(), m_byChar.end(),
                   [](const SCodeChar& a, const SCodeChar& b) { return a.character < b.character; });
}

// ---------------------------------------------------------------------------------------------
// Bit encodings.

CBitEncoding::CBitEncoding(const char* name, const SEncodingPage* pages, uint32_t pageCount, uint32_t charCount)
    : CFontEncoding(name, false, charCount, 0xFFFF), m_pages(pages), m_pageCount(pageCount) {}

CBitEncoding::CBitEncoding() : CFontEncoding("", true, 0, 0xFFFF), m_pages(nullptr), m_pageCount(0) {}

CBitEncoding::~CBitEncoding() = default;

bool CBitEncoding::HasCode(uint16_t code) const {
  // Pages stand in ascending base order: the only candidate is the last page not above the code.
  const SEncodingPage* end = m_pages + m_pageCount;
  // With pages at 0x0000 and 0x0080, code 0x00A5 selects the second; its offset 37 is bit 5 of
  // mask[1].
  const SEncodingPage* after = std::upper_bound(m_pages, end, code, [](uint16_t c, const SEncodingPage& p) { return c < p.base; });
  if (after == m_pages) return false;
  const SEncodingPage& page = after[-1];
  unsigned offset = code - page.base;
  // The bound of 128 rejects codes in a gap between pages and keeps the index within the four mask
  // words.
  return offset < 128 && ((page.mask[offset / 32] >> (offset % 32)) & 1u);
}

char16_t CBitEncoding::ToUnicode(uint16_t code) const {
  // Codes are Unicode values, but the program works with its private-use codes, so a character
  // that has one is returned as that. FromUnicode maps back before it tests the bit.
  return HasCode(code) ? static_cast<char16_t>(MapUnicodeToPUA(code)) : 0;
}

uint16_t CBitEncoding::FromUnicode(char16_t character, int32_t n) const {
  if (n != 0) return 0;
  uint32_t standard = MapPUAToUnicode(character);
  // A plane-1 character is held at its private-use code.
  if (standard > 0xFFFF) return HasCode(character) ? character : 0;
  return HasCode(static_cast<uint16_t>(standard)) ? static_cast<uint16_t>(standard) : 0;
}

bool CBitEncoding::HasAnyInRange(char16_t first, char16_t last) const {
  // The counter is wider than char16_t because with last = 0xFFFF a 16-bit one would wrap to 0 and
  // the loop would never end.
  for (uint32_t c = first; c <= last; ++c) {
    if (FromUnicode(static_cast<char16_t>(c), 0) != 0) return true;
  }
  return false;
}

bool CBitEncoding::HasWideCodes() const { return true; }

uint16_t CBitEncoding::NthCode(int32_t n) const {
  if (n < 0) return 0;
  uint32_t left = static_cast<uint32_t>(n);
  for (uint32_t i = 0; i < m_pageCount; ++i) {
    const SEncodingPage& page = m_pages[i];
    // Whole pages are skipped by their stored count, then words by their population count, and
    // only one word is searched bit by bit. If the first page has 128 bits set, n = 130 reaches
    // the second page with 2 left and finds its third set bit. bitsSet must therefore agree with
    // the masks.
    if (left >= page.bitsSet) {
      left -= page.bitsSet;
      continue;
    }
    for (unsigned w = 0; w < 4; ++w) {
      uint32_t bits = page.mask[w];
      unsigned here = static_cast<unsigned>(std::popcount(bits));
      if (left >= here) {
        left -= here;
        continue;
      }
      for (unsigned k = 0; k < 32; ++k) {
        if (!((bits >> k) & 1u)) continue;
        if (left-- == 0) return static_cast<uint16_t>(page.base + 32 * w + k);
      }
    }
    // A page whose count exceeds its bits answers nothing more.
    return 0;
  }
  return 0;
}

uint16_t CBitEncoding::GetMaxCode() const { return 0xFFFF; }

// The pages are copied, so the caller keeps its array, but they must be in ascending base order
// for HasCode. They must not be this encoding's own pages, which the next assignment frees before
// the copy.
void CBitEncoding::SetPages(uint32_t pageCount, const SEncodingPage* pages) {
  if (!OwnsData()) return;
  m_ownedPages = std::make_unique<SEncodingPage[]>(pageCount);
  std::copy(pages, pages + pageCount, m_ownedPages.get());
  m_pages = m_ownedPages.get();
  m_pageCount = pageCount;
  uint32_t count = 0;
  // The total comes from the stored counts, not from the masks, and so relies on each bitsSet
  // being right.
  for (uint32_t i = 0; i < pageCount; ++i) count += pages[i].bitsSet;
  SetCharCount(count);
}

}  // namespace Ulvo
