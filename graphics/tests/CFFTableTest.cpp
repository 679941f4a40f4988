// Tests of the CFF reader: INDEX and DICT parsing, charsets and glyph names, over tables built
// byte by byte.

#include "graphics/fonts/CFFTable.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "graphics/fonts/GlyphNames.h"
#include "graphics/internal/CFFOperators.h"
#include "graphics/tests/FontTableBytes.h"

namespace {

using namespace Ulvo;
using namespace Ulvo::Testing;

// Builds an INDEX: a two-byte count, the offset size, count + 1 offsets and the data. Offsets
// start at 1, so {"ab", "cde"} has 1, 3, 6 and takes 2 + 1 + 3 + 5 = 11 bytes. An empty INDEX is
// the count alone.
CTableBytes Index(const std::vector<std::string>& elements, int offSize = 1) {
  CTableBytes t;
  t.U16(static_cast<uint32_t>(elements.size()));
  if (elements.empty()) return t;
  t.U8(static_cast<uint32_t>(offSize));
  uint32_t offset = 1;
  // Writes an offset in offSize bytes, highest byte first.
  auto put = [&](uint32_t v) {
    for (int k = offSize - 1; k >= 0; --k) t.U8(v >> (8 * k));
  };
  put(offset);
  // The offset is raised before it is written, so each one marks the end of its element and the
  // start of the next.
  for (const auto& e : elements) put(offset += static_cast<uint32_t>(e.size()));
  for (const auto& e : elements) t.Text(e);
  return t;
}

// Writes the prefix 29 and four bytes, highest first. The length is 5 for any value, which MakeCFF
// relies on.
std::string Int5(int32_t v) {
  std::string s(1, '\x1d');
  for (int k = 3; k >= 0; --k) s += static_cast<char>((static_cast<uint32_t>(v) >> (8 * k)) & 0xFF);
  return s;
}

// header | Name INDEX | Top DICT INDEX | String INDEX | Global Subr INDEX | charset | CharStrings.
// The DICT gives charset and CharStrings as 5-byte integers, so that its size is fixed.
CTableBytes MakeCFF(const CTableBytes& charset, int glyphs, const std::vector<std::string>& strings, int offSize = 1,
                    const std::string& extra = "") {
  // Each glyph is the single byte 14, the endchar operator, the shortest outline program.
  std::vector<std::string> charStrings(static_cast<size_t>(glyphs), std::string(1, '\x0e'));
  // The DICT holds offsets that depend on its own size. A copy with zeros is measured first; the
  // real one has the same length, since the integers are of fixed size.
  std::string dictShape = extra + Int5(0) + "\x0f" + Int5(0) + "\x11";
  uint32_t before = 4 + Index({"Test"}, offSize).Size() + Index({dictShape}, offSize).Size() +
                    Index(strings, offSize).Size() + Index({}).Size();
  // The offsets count from the start of the table: the charset follows the four INDEXes, and
  // CharStrings follows the charset.
  uint32_t charsetAt = before, charStringsAt = before + charset.Size();
  std::string dict = extra + Int5(static_cast<int32_t>(charsetAt)) + "\x0f" + Int5(static_cast<int32_t>(charStringsAt)) + "\x11";
  CTableBytes t;
  t.U8(1).U8(0).U8(4).U8(static_cast<uint32_t>(offSize));
  // The blocks must come in the order and with the offset size used for the sum above, or both
  // offsets in the DICT point to the wrong place.
  t.Append(Index({"Test"}, offSize)).Append(Index({dict}, offSize)).Append(Index(strings, offSize)).Append(Index({}));
  t.Append(charset).Append(Index(charStrings, offSize));
  return t;
}

std::vector<std::string> TenStrings() {
  std::vector<std::string> s;
  for (int i = 0; i < 10; ++i) s.push_back("custom" + std::to_string(i));
  return s;
}

std::string NameOf(const CTTCFFTable& table, int glyph) {
  CString name;
  return table.GetGlyphName(glyph, name) ? name.GetText() : "(none)";
}

TEST(CFFTableTest, AFormatZeroCharsetNamesGlyphsByStandardAndCustomStrings) {
  CTableBytes charset;
  // Format 0 lists one string id for each glyph from glyph 1 on; glyph 0 is .notdef and is not
  // stored. Ids below 391 are standard strings, so 12 is plus, 391 is custom0 and 400 is custom9.
  charset.U8(0).U16s({400, 12, 391});
  for (int offSize : {1, 2, 3, 4}) {
    SCOPED_TRACE(offSize);
    CTableBytes bytes = MakeCFF(charset, 4, TenStrings(), offSize);
    CTTCFFTable table(bytes.Data(), bytes.Size());
    ASSERT_TRUE(table.IsLoaded());
    EXPECT_EQ(table.GetGlyphCount(), 4);
    EXPECT_EQ(NameOf(table, 0), ".notdef");
    EXPECT_EQ(NameOf(table, 1), "custom9");
    EXPECT_EQ(NameOf(table, 2), "plus");
    EXPECT_EQ(NameOf(table, 3), "custom0");
    // With four glyphs the last index is 3, so 4 is the first one refused.
    EXPECT_EQ(NameOf(table, 4), "(none)");
    EXPECT_EQ(NameOf(table, -1), "(none)");
  }
}

TEST(CFFTableTest, RangeCharsetsCoverTheirGlyphsInOrder) {
  CTableBytes format1;
  // A range is a first id and the number of ids after it: 100 with 2 gives glyphs 1 to 3 the ids
  // 100 to 102, and 391 with 0 gives glyph 4 a single one.
  format1.U8(1).U16(100).U8(2).U16(391).U8(0);
  CTableBytes bytes = MakeCFF(format1, 5, TenStrings());
  CTTCFFTable table(bytes.Data(), bytes.Size());
  EXPECT_EQ(NameOf(table, 1), std::string("") + GetCFFStandardString(100));
  EXPECT_EQ(NameOf(table, 3), std::string("") + GetCFFStandardString(102));
  EXPECT_EQ(NameOf(table, 4), "custom0");
  EXPECT_EQ(NameOf(table, 5), "(none)");  // past the last glyph

  CTableBytes format2;
  // Format 2 differs in that the number after the first id takes two bytes: 391 with 3 covers
  // glyphs 1 to 4.
  format2.U8(2).U16(391).U16(3);
  CTableBytes two = MakeCFF(format2, 5, TenStrings());
  CTTCFFTable table2(two.Data(), two.Size());
  EXPECT_EQ(NameOf(table2, 4), "custom3");
}

TEST(CFFTableTest, PredefinedCharsetsNeedNoCharsetData) {
  std::string dict = std::string("\x8b\x0f", 2);  // charset 0 only, no CharStrings
  CTableBytes t;
  t.U8(1).U8(0).U8(4).U8(1).Append(Index({"Test"})).Append(Index({dict})).Append(Index({})).Append(Index({}));
  CTTCFFTable isoAdobe(t.Data(), t.Size());
  EXPECT_EQ(isoAdobe.GetCharset(), 0);
  // Without CharStrings the number of glyphs is that of the predefined charset, 229 here and 166
  // for Expert.
  EXPECT_EQ(isoAdobe.GetGlyphCount(), 229);
  EXPECT_EQ(NameOf(isoAdobe, 12), "plus");
  // One-byte integers are stored with 139 added, so 0x8b is 0 and 0x8c is 1.
  dict = std::string("\x8c\x0f", 2);  // 1: Expert
  CTableBytes e;
  e.U8(1).U8(0).U8(4).U8(1).Append(Index({"Test"})).Append(Index({dict})).Append(Index({})).Append(Index({}));
  CTTCFFTable expert(e.Data(), e.Size());
  EXPECT_EQ(expert.GetGlyphCount(), 166);
  EXPECT_EQ(NameOf(expert, 2), GetCFFStandardString(229));
}

TEST(CFFTableTest, ACIDKeyedFontHasNoGlyphNames) {
  CTableBytes charset;
  charset.U8(0).U16s({400, 12, 391});
  // ROS is the two-byte operator 12 30 and marks a CID-keyed font. In such a font the charset
  // holds CIDs and not string ids, so the same charset as in the first test must give no names.
  std::string ros = "\x8b\x8b\x8b\x0c\x1e";  // 0 0 0 ROS
  CTableBytes bytes = MakeCFF(charset, 4, TenStrings(), 1, ros);
  CTTCFFTable table(bytes.Data(), bytes.Size());
  EXPECT_TRUE(table.IsCIDFont());
  EXPECT_EQ(table.GetGlyphCount(), 0);
  EXPECT_FALSE(table.IsLoaded());  // its bytes are freed
  EXPECT_EQ(NameOf(table, 1), "(none)");
  EXPECT_EQ(NameOf(table, 0), ".notdef");
}

TEST(CFFTableTest, IndexOffsetsAreValidated) {
  CTableBytes good = Index({"ab", "cde"});
  CCFFIndex index;
  ASSERT_TRUE(index.Parse(good.Data(), good.Size(), 0));
  EXPECT_EQ(index.GetCount(), 2);
  EXPECT_EQ(index.GetEnd(), good.Size());
  const uint8_t* start;
  const uint8_t* end;
  ASSERT_TRUE(index.GetElement(1, start, end));
  // The end pointer is one past the element, so the difference is its length. Index 2 equals the
  // count and is refused.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(start), end - start), "cde");
  EXPECT_FALSE(index.GetElement(2, start, end));

  // Each array is a whole INDEX. In the second case the offsets 1 and 9 claim eight bytes of data
  // where one is present.
  struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } bad[] = {
      {"offsets going down", {0, 2, 1, 1, 3, 2, 'a', 'b'}},
      {"last offset past the end", {0, 1, 1, 1, 9, 'a'}},
      {"first offset not 1", {0, 1, 1, 2, 3, 'a', 'b'}},
      {"offset size 5", {0, 1, 5, 0, 0, 0, 0, 1}},
      {"offset array cut", {0, 3, 1, 1, 2}},
      {"count cut", {0}},
  };
  for (const auto& b : bad) {
    SCOPED_TRACE(b.what);
    EXPECT_FALSE(index.Parse(b.bytes.data(), static_cast<uint32_t>(b.bytes.size()), 0));
  }
  std::vector<uint8_t> empty = {0, 0};
  EXPECT_TRUE(index.Parse(empty.data(), 2, 0));
  // An empty INDEX ends after its count, without an offset size or offsets; reading on would take
  // bytes of the block that follows.
  EXPECT_EQ(index.GetEnd(), 2u);
}

// Keeps what the parser reports, in separate lists for each kind, so that the order within a kind
// can be compared.
class CRecordingProcessor : public CCFFDictProcessor {
 public:
  // The operand is the position in front of the current operator and starts again at 0 after it.
  // Reals take a position too, though their callback does not record it.
  bool OnNumber(int operand, int32_t value) override {
    numbers.push_back(value);
    operands.push_back(operand);
    return true;
  }
  bool OnReal(int, const char* text) override {
    reals.push_back(text);
    return true;
  }
  bool OnOperator(const SCFFOperator* op, int count) override {
    ops.push_back(op->name);
    counts.push_back(count);
    return true;
  }
  std::vector<int32_t> numbers;
  std::vector<int> operands;
  std::vector<std::string> reals, ops;
  std::vector<int> counts;
};

TEST(CFFTableTest, DictOperandsTakeEveryNumberForm) {
  // In order: 139 is 0; 247 0 is 108; 251 0 is -108; 28 takes two bytes and 29 four, the latter
  // giving -2; 30 starts a real in half bytes, where 1 A 2 F reads 1.2 and E 1 C 2 F reads -1E-2.
  const uint8_t dict[] = {139, 247, 0, 251, 0, 28, 0x12, 0x34, 29, 0xFF, 0xFF, 0xFF, 0xFE, 30, 0x1A, 0x2F, 0x0C, 0x07,
                          32, 0x1E, 0xE1, 0xC2, 0xFF, 17, 22};
  CRecordingProcessor p;
  // The last byte, 22, is left out here and parsed by itself below.
  EXPECT_TRUE(p.Parse(dict, dict + sizeof dict - 1));
  EXPECT_EQ(p.numbers, (std::vector<int32_t>{0, 108, -108, 0x1234, -2, -107}));
  EXPECT_EQ(p.reals, (std::vector<std::string>{"1.2", "-1E-2"}));
  EXPECT_EQ(p.ops, (std::vector<std::string>{"FontMatrix", "CharStrings"}));
  // Five integers and a real stand before FontMatrix, one integer and a real before CharStrings.
  EXPECT_EQ(p.counts, (std::vector<int>{6, 2}));
  EXPECT_EQ(p.operands, (std::vector<int>{0, 1, 2, 3, 4, 0}));
  // A reserved byte reads as a number, as the other one-byte integers do.
  CRecordingProcessor reserved;
  EXPECT_TRUE(reserved.Parse(dict + sizeof dict - 1, dict + sizeof dict));
  // Operands at the end without an operator after them are no error either.
  EXPECT_EQ(reserved.numbers, (std::vector<int32_t>{22 - 139}));
}

TEST(CFFTableTest, MalformedDictsFail) {
  // An operator may have up to 48 operands, so 49 zeros fail and 48 pass.
  std::vector<uint8_t> tooMany(49, 139);
  tooMany.push_back(17);
  std::vector<uint8_t> fortyEight(48, 139);
  fortyEight.push_back(5);
  // Operators 6 and 12 9 belong to the Private DICT, so they are unknown here. The cut cases end
  // inside a number or operator, which must fail before anything past the end is read.
  struct {
    const char* what;
    std::vector<uint8_t> bytes;
    bool ok;
  } cases[] = {
      {"49 operands", tooMany, false},
      {"48 operands", fortyEight, true},
      {"byte 255", {255}, false},
      {"a Private DICT operator", {139, 6}, false},
      {"12 cut", {12}, false},
      {"12 9", {12, 9}, false},
      {"28 cut", {28, 1}, false},
      {"29 cut", {29, 1, 2, 3}, false},
      {"real without end", {30, 0x12}, false},
      {"247 cut", {247}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The base class accepts all it is given, as the passing case shows, so a failure comes from
    // the parser and not from a callback.
    CCFFDictProcessor p;
    EXPECT_EQ(p.Parse(c.bytes.data(), c.bytes.data() + c.bytes.size()), c.ok);
  }
}

}  // namespace
