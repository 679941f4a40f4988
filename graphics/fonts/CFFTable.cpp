// graphics/fonts/CFFTable.cpp: CFF INDEX and DICT parsing and the glyph names of a 'CFF ' table.

#include "graphics/fonts/CFFTable.h"

#include "graphics/fonts/GlyphNames.h"
#include "graphics/internal/BigEndian.h"
#include "graphics/internal/CFFOperators.h"
#include "platform/Gdi.h"

namespace Ulvo {
namespace {

// Finds glyph names in a 'CFF ' table. Setup parses the name, Top DICT and string INDEXes in that
// order, since each starts where the one before it ends. A visitor then runs the DICT parser over
// the first Top DICT and hands charset, glyph count and CID mark back through SetNaming.
// GetGlyphName turns a glyph into a string number (SID) through the charset, and the SID into
// text. INDEX elements are pointers into the table's bytes, not copies, so they are good only
// while those bytes are held.
constexpr uint32_t kCFFTag = MakeTableTag('C', 'F', 'F', ' ');
constexpr int kMaxOperands = 48;
// SIDs below this count are the standard strings; SID 391 is element 0 of the font's own String
// INDEX.
constexpr int kStandardStringCount = 391;

}  // namespace

// INDEX

bool CCFFIndex::Parse(const uint8_t* data, uint32_t length, uint32_t at) {
  *this = CCFFIndex();
  // `at > length` is tested first so that the unsigned `length - at` cannot wrap.
  if (!data || at > length || length - at < 2) return false;
  m_data = data;
  m_start = at;
  m_count = Internal::ReadU16BE(data + at);
  if (m_count == 0) {
    // An empty INDEX is just its two count bytes, with no offset size or offsets, so the next
    // structure starts at `at + 2`.
    m_dataBase = at + 1;
    m_end = at + 2;
    return true;
  }
  if (length - at < 3) return false;
  m_offSize = data[at + 2];
  if (m_offSize < 1 || m_offSize > 4) return false;
  m_offsets = at + 3;
  // There is one offset more than there are elements; the last marks the end of the data. With
  // `at` 0, two elements and one-byte offsets, the array spans bytes 3 to 5, arrayEnd is 6 and the
  // data base 5, so offset 1 means byte 6.
  uint64_t arrayEnd = static_cast<uint64_t>(m_offsets) + (static_cast<uint64_t>(m_count) + 1) * m_offSize;
  // The byte after the data base must be inside: the array and at least the first element's start.
  if (arrayEnd >= length) return false;
  m_dataBase = static_cast<uint32_t>(arrayEnd - 1);
  // Offsets start at 1, never go down, and the last one ends inside the data.
  uint32_t previous = 1;
  if (Offset(0) != 1) return false;
  for (int i = 1; i <= m_count; ++i) {
    uint32_t offset = Offset(i);
    if (offset < previous || static_cast<uint64_t>(m_dataBase) + offset > length) return false;
    previous = offset;
  }
  // `previous` now holds the last offset: with a data base of 5 and offsets 1, 4, 6 the INDEX ends
  // at 11.
  m_end = m_dataBase + previous;
  return true;
}

// Reads a big-endian number of 1 to 4 bytes. It checks nothing itself; `i` may be as high as
// m_count, the end offset of the last element.
uint32_t CCFFIndex::Offset(int i) const {
  const uint8_t* p = m_data + m_offsets + static_cast<uint64_t>(i) * m_offSize;
  uint32_t value = 0;
  for (int k = 0; k < m_offSize; ++k) value = (value << 8) | p[k];
  return value;
}

bool CCFFIndex::GetElement(int element, const uint8_t*& start, const uint8_t*& end) const {
  if (!m_data || element < 0 || element >= m_count) return false;
  start = m_data + m_dataBase + Offset(element);
  end = m_data + m_dataBase + Offset(element + 1);
  return true;
}

void CCFFIndex::Walk(CVisitor& visitor) const {
  for (int i = 0; i < m_count; ++i) {
    const uint8_t* start;
    const uint8_t* end;
    if (!GetElement(i, start, end) || !visitor.Visit(*this, i, start, end)) return;
  }
}

// DICT

bool CCFFDictProcessor::Parse(const uint8_t* p, const uint8_t* end) {
  int operands = 0;
  while (p < end) {
    int b0 = *p++;
    if (b0 <= 21) {
      int b1 = -1;
      if (b0 == 12) {
        if (p >= end) return false;
        b1 = *p++;
      }
      const SCFFOperator* op = FindCFFTopDictOperator(b0, b1);
      // An operator that the lookup does not know fails the whole DICT.
      if (!op || !OnOperator(op, operands)) return false;
      operands = 0;
      continue;
    }
    if (b0 == 255 || operands >= kMaxOperands) return false;
    int operand = operands++;
    if (b0 == 30) {
      // Real numbers are packed as nibbles: 1E 1A 5F reads as "1.5", with F as the end mark.
      // Nibble 13 adds no text.
      static const char* const kNibbles[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ".", "E", "E-", "", "-"};
      CString text;
      bool done = false;
      while (!done) {
        if (p >= end) return false;
        int byte = *p++;
        for (int nibble : {byte >> 4, byte & 15}) {
          if (nibble == 15) {
            done = true;
            break;
          }
          // Once the text is long enough further digits are dropped, but their bytes are still
          // consumed so that the parser stays in step.
          if (text.GetLength() < 64) text.Append(kNibbles[nibble]);
        }
      }
      if (!OnReal(operand, text.GetText())) return false;
      continue;
    }
    int32_t value;
    if (b0 == 28) {
      if (end - p < 2) return false;
      value = static_cast<int16_t>(Internal::ReadU16BE(p));
      p += 2;
    } else if (b0 == 29) {
      if (end - p < 4) return false;
      value = static_cast<int32_t>(Internal::ReadU32BE(p));
      p += 4;
    } else if (b0 >= 247 && b0 <= 254) {
      if (p >= end) return false;
      int b1 = *p++;
      // Two-byte forms: 247, 0 gives 108 and 250, 255 gives 1131; 251, 0 gives -108 and 254, 255
      // gives -1131.
      value = b0 <= 250 ? (b0 - 247) * 256 + b1 + 108 : -(b0 - 251) * 256 - b1 - 108;
    } else {
      value = b0 - 139;  // 32-246, and the reserved bytes 22-27 and 31 read the same way
    }
    if (!OnNumber(operand, value)) return false;
  }
  return true;
}

bool CCFFDictProcessor::OnNumber(int, int32_t) { return true; }
bool CCFFDictProcessor::OnReal(int, const char*) { return true; }
bool CCFFDictProcessor::OnOperator(const SCFFOperator*, int) { return true; }

bool CGlyphNamesCFFDictProcessor::OnNumber(int operand, int32_t value) {
  // Later operands are accepted but not kept, so operators with long operand lists do not stop the
  // parse.
  if (operand < 2) m_operands[operand] = value;
  return true;
}

bool CGlyphNamesCFFDictProcessor::OnOperator(const SCFFOperator* op, int operandCount) {
  // Operators are compared by address below, which relies on the lookup giving the same record for
  // the same operator each time.
  static const SCFFOperator* const kCharset = FindCFFTopDictOperator(15, -1);
  static const SCFFOperator* const kCharStrings = FindCFFTopDictOperator(17, -1);
  static const SCFFOperator* const kROS = FindCFFTopDictOperator(12, 30);
  if (op == kCharset && operandCount == 1) m_charsetOffset = m_operands[0];
  else if (op == kCharStrings && operandCount == 1) m_charStringsOffset = m_operands[0];
  else if (op == kROS) m_rosSeen = true;
  return true;
}

bool CGlyphNamesIndexVisitor::Visit(const CCFFIndex&, int, const uint8_t* start, const uint8_t* end) {
  CGlyphNamesCFFDictProcessor dict;
  if (!dict.Parse(start, end)) return false;
  // A CID-keyed font's charset holds CIDs instead of string numbers, so it yields no names.
  if (dict.m_rosSeen) {
    m_table.SetNaming(-1, 0, true);
    return false;
  }
  int predefined = GetCFFPredefinedCharsetCount(dict.m_charsetOffset);
  // Values 0 to 2 are numbers of predefined charsets, not offsets, and the glyph count comes from
  // the charset itself.
  if (dict.m_charsetOffset >= 0 && dict.m_charsetOffset <= kCFFCharsetExpertSubset) {
    m_table.SetNaming(dict.m_charsetOffset, predefined, false);
    return false;
  }
  if (dict.m_charStringsOffset < 1) return false;
  CCFFIndex charStrings;
  // A custom charset does not store its glyph count; the CharStrings INDEX has one element per
  // glyph and supplies it.
  if (!charStrings.Parse(m_data, m_length, static_cast<uint32_t>(dict.m_charStringsOffset))) return false;
  m_table.SetNaming(dict.m_charsetOffset, charStrings.GetCount(), false);
  return false;  // only the first Top DICT names glyphs
}

// The table

CTTCFFTable::CTTCFFTable(CSystemFont* font, int style) : CTTTable(kCFFTag, font, style) { Setup(); }
CTTCFFTable::CTTCFFTable(const uint8_t* bytes, uint32_t length) : CTTTable(kCFFTag, bytes, length) { Setup(); }

void CTTCFFTable::Setup() {
  if (IsLoaded() && Has(2, 1)) {
    CCFFIndex names, topDicts;
    if (names.Parse(GetData(), GetLength(), U8(2)) && topDicts.Parse(GetData(), GetLength(), names.GetEnd())) {
      // A failed String INDEX does not stop naming: standard strings still work. m_strings may be
      // half filled then, so it is read only when m_hasStrings is set.
      m_hasStrings = m_strings.Parse(GetData(), GetLength(), topDicts.GetEnd());
      CGlyphNamesIndexVisitor visitor(*this, GetData(), GetLength());
      topDicts.Walk(visitor);
    }
  }
  if (m_cid) m_glyphCount = 0;
  if (m_glyphCount <= 0) {
    m_glyphCount = 0;
    // m_strings points into the bytes freed next, so it must be switched off. m_cid is kept and
    // IsCIDFont still answers.
    m_hasStrings = false;
    FreeData();
  }
}

int CTTCFFTable::SIDOfGlyph(int glyph) const {
  if (m_charset >= 0 && m_charset <= kCFFCharsetExpertSubset) return GetCFFPredefinedCharsetSID(m_charset, glyph);
  uint64_t at = static_cast<uint32_t>(m_charset);
  if (m_charset < 0 || !Has(at, 1)) return -1;
  int format = U8(at);
  if (format == 0) {
    // Glyph 0 is not stored, so glyph 3 has its SID at `at + 5`.
    uint64_t entry = at + 1 + 2 * static_cast<uint64_t>(glyph - 1);
    return Has(entry, 2) ? U16(entry) : -1;
  }
  if (format != 1 && format != 2) return -1;
  int leftSize = format == 1 ? 1 : 2;
  uint64_t range = at + 1;
  int64_t first = 1;  // the first range starts at glyph 1
  while (Has(range, 2 + leftSize)) {
    int sid = U16(range);
    int left = leftSize == 1 ? U8(range + 2) : U16(range + 2);
    // If the first range has SID 400 and 4 left, it covers glyphs 1 to 5: glyph 3 gives 402, and
    // the next range starts at glyph 6.
    if (glyph <= first + left) return static_cast<int>(sid + (glyph - first));
    first += left + 1;
    range += 2 + leftSize;
  }
  return -1;
}

bool CTTCFFTable::GetGlyphName(int glyph, CString& name) const {
  // Set before the checks, so a caller that gets false finds ".notdef" here.
  name = ".notdef";
  if (glyph == 0) return true;
  if (glyph < 0 || glyph >= m_glyphCount) return false;
  int sid = SIDOfGlyph(glyph);
  if (sid < 0) return false;
  if (sid < kStandardStringCount) {
    name = GetCFFStandardString(sid);
    return true;
  }
  const uint8_t* start;
  const uint8_t* end;
  if (!m_hasStrings || !m_strings.GetElement(sid - kStandardStringCount, start, end)) return false;
  // Strings in the INDEX have no terminator, so the length is passed.
  name.Assign(reinterpret_cast<const char*>(start), static_cast<int>(end - start));
  return true;
}

}  // namespace Ulvo
