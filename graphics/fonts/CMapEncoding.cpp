// graphics/fonts/CMapEncoding.cpp: coverage encodings built from a font's character map. The
// Windows Unicode (3, 1) format-4 subtable becomes a bit encoding whose codes are exactly the
// characters its segments cover; glyph ids are never consulted, so a segment counts whole. The
// plane-1 letters of the (3, 10) format-12 subtable join it at the private-use codes that stand
// for them.

#include "graphics/fonts/FontTables.h"

#include <algorithm>
#include <bit>
#include <bitset>
#include <span>
#include <vector>

#include "graphics/fonts/CharTables.h"
#include "graphics/fonts/Encoding.h"
#include "graphics/internal/BigEndian.h"
#include "graphics/internal/CharTableData.h"

namespace Ulvo {
namespace {

constexpr size_t kMaxPages = 512;

// An encoding's pages by their place in the BMP, so that setting a bit needs no search and no
// insertion: a character map's plane-1 letters set hundreds. Pages come back in code order,
// each that was there or was added, an emptied one too.
class CPagesByPlace {
 public:
  CPagesByPlace(const SEncodingPage* pages, const SEncodingPage* end) : m_pages(kMaxPages) {
    for (; pages != end; ++pages) {
      m_pages[pages->base >> 7] = *pages;
      m_present[pages->base >> 7] = true;
    }
  }
  void SetCodeBit(uint16_t code, bool on) {
    const size_t place = code >> 7;
    SEncodingPage& page = m_pages[place];
    if (!m_present[place]) {
      if (!on) return;
      m_present[place] = true;
      page = SEncodingPage{static_cast<uint16_t>(code & 0xFF80), 0, {0, 0, 0, 0}};
    }
    const uint32_t bit = 1u << (code % 32);
    uint32_t& word = page.mask[(code & 0x7F) / 32];
    if (((word & bit) != 0) == on) return;
    word ^= bit;
    page.bitsSet = static_cast<uint16_t>(on ? page.bitsSet + 1 : page.bitsSet - 1);
  }
  std::vector<SEncodingPage> InOrder() const {
    std::vector<SEncodingPage> pages;
    for (size_t place = 0; place < kMaxPages; ++place) {
      if (m_present[place]) pages.push_back(m_pages[place]);
    }
    return pages;
  }

 private:
  std::vector<SEncodingPage> m_pages;
  std::bitset<kMaxPages> m_present;
};

}  // namespace

bool BuildBitEncodingFromCMap(CBitEncoding& encoding, const uint8_t* subtable, uint32_t length) {
  if (!subtable || length < 14 || Internal::ReadU16BE(subtable) != 4) return false;
  uint64_t segments = Internal::ReadU16BE(subtable + 6) / 2;
  // endCode[], the pad and startCode[] must lie inside.
  if (14 + 4 * segments + 2 > length) return false;
  std::vector<SEncodingPage> pages;
  pages.reserve(kMaxPages);
  // The last segment is the format's 0xFFFF end marker and is not read.
  for (uint64_t i = 0; i + 1 < segments; ++i) {
    uint32_t end = Internal::ReadU16BE(subtable + 14 + 2 * i);
    uint32_t start = Internal::ReadU16BE(subtable + 16 + 2 * segments + 2 * i);
    if (start > end) return false;
    // A page's share of the segment at a time, a mask word at a time.
    for (uint32_t c = start; c <= end;) {
      uint16_t base = static_cast<uint16_t>(c & 0xFF80);
      if (pages.empty() || base != pages.back().base) {
        if (!pages.empty() && base < pages.back().base) return false;
        if (pages.size() == kMaxPages) return false;
        pages.push_back(SEncodingPage{base, 0, {0, 0, 0, 0}});
      }
      SEncodingPage& page = pages.back();
      uint32_t last = std::min<uint32_t>(end, base + 127u) - base;
      for (uint32_t bit = c - base; bit <= last;) {
        uint32_t word = bit / 32, from = bit % 32, to = std::min<uint32_t>(31, last - word * 32);
        uint32_t mask = (to - from == 31 ? 0xFFFFFFFFu : ((1u << (to - from + 1)) - 1)) << from;
        // Overlapping segments must not count a code twice: the count is the page's bit count.
        page.bitsSet = static_cast<uint16_t>(page.bitsSet + std::popcount(mask & ~page.mask[word]));
        page.mask[word] |= mask;
        bit = word * 32 + to + 1;
      }
      c = base + last + 1;
    }
  }
  if (pages.empty()) return false;
  encoding.SetPages(static_cast<uint32_t>(pages.size()), pages.data());
  CString name;
  name.Format("Unicode%d", static_cast<int>(encoding.GetCharCount()));
  encoding.SetName(name.GetText());
  return true;
}

void CTTCMapTable::AddPlaneOneLetters(CBitEncoding& encoding) const {
  std::span<const SUnicodeToPUA> pairs = GetPUAPairsByUnicode();
  if (pairs.empty() || pairs.back().unicode <= 0xFFFF) return;
  std::optional<uint32_t> sub = FindSubtable(3, 10);
  const bool planeOne = sub && U16(*sub) == 12 && Has(*sub, 16);
  const SEncodingPage* end = encoding.GetPages() + encoding.GetPageCount();
  const bool privateUse = std::any_of(encoding.GetPages(), end, [](const SEncodingPage& p) { return p.base >= 0xE000 && p.base < 0xF900; });
  if (!planeOne && !privateUse) return;
  CPagesByPlace byPlace(encoding.GetPages(), end);
  // A glyph of the font at such a private-use code is not the letter.
  for (const SUnicodeToPUA& pair : pairs) {
    if (privateUse && pair.unicode > 0xFFFF) byPlace.SetCodeBit(pair.pua, false);
  }
  if (planeOne) {
    const uint64_t groups = U32(*sub + 12);
    // Each code is looked at once however the groups overlap. The codes that have a private-use
    // code are the pairs' (the two tables are exact inverses), so the pairs in a group's range
    // are walked, not every code of it.
    uint32_t next = 0x10000;
    auto pair = pairs.begin();
    for (uint64_t i = 0; i < groups && Has(*sub + 16 + 12 * i, 12) && next <= pairs.back().unicode; ++i) {
      const uint64_t group = *sub + 16 + 12 * i;
      const uint32_t first = std::max(U32(group), next);
      const uint32_t last = std::min(U32(group + 4), pairs.back().unicode);
      if (first > last) continue;
      next = last + 1;
      const uint32_t start = U32(group), glyph = U32(group + 8);
      pair = std::lower_bound(pair, pairs.end(), first, [](const SUnicodeToPUA& p, uint32_t c) { return p.unicode < c; });
      for (; pair != pairs.end() && pair->unicode <= last; ++pair) {
        if (static_cast<uint64_t>(glyph) + (pair->unicode - start) != 0) byPlace.SetCodeBit(pair->pua, true);
      }
    }
  }
  const std::vector<SEncodingPage> pages = byPlace.InOrder();
  if (pages.empty() || pages.size() > kMaxPages) return;
  encoding.SetPages(static_cast<uint32_t>(pages.size()), pages.data());
  CString name;
  name.Format("Unicode%d", static_cast<int>(encoding.GetCharCount()));
  encoding.SetName(name.GetText());
}

CBitEncoding* CTTCMapTable::BuildUnicodeEncoding() const {
  std::optional<uint32_t> sub = FindSubtable(3, 1);
  if (!sub || U16(*sub) != 4) return nullptr;
  auto* encoding = new CBitEncoding();  // registers itself; the registry owns it
  if (BuildBitEncodingFromCMap(*encoding, GetData() + *sub, GetLength() - *sub)) {
    AddPlaneOneLetters(*encoding);
    return encoding;
  }
  // Its name is still empty, so Remove finds this encoding and deletes it.
  GetEncodingList().Remove(encoding);
  return nullptr;
}

}  // namespace Ulvo
