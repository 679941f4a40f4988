// speech/functions/SpeechFunctionSupport.cpp: rounding, node checks, token and operator texts,
// the one-node test and the upper-case table the speech functions share.

#include <cmath>
#include <string>

#include "speech/functions/SpeechFunctionFamilies.h"

#include "mathml/dictionaries/ScriptElements.h"
#include "rules/tree/AttrTreeNode.h"

namespace SpeechFunctions {

// Supplies the small helpers the function families share: rounding, classifying nodes by name,
// reading character codes out of tokens and mapping case. The readers build on each other:
// OperatorChar passes OnlyChar's child to GetUnicode, and OperatorText goes through TokenText;
// both answer 0 or an empty text when the node does not fit. MarkChildren alone writes to the
// tree, and no helper keeps anything from one call to the next.
int32_t RoundToInt32(double value) {
  // The cast below truncates, so half is added away from zero first: 2.5 becomes 3.0 and gives 3,
  // -2.5 becomes -3.0 and gives -3.
  const double rounded = value >= 0 ? value + 0.5 : value - 0.5;
  // Written as a negated range so that NaN, which fails both comparisons, is caught too. The
  // bounds are exclusive because the cast drops the fraction: -2147483648.5 still fits.
  if (!(rounded > -2147483649.0 && rounded < 2147483648.0)) return INT32_MIN;
  return static_cast<int32_t>(rounded);
}

bool RequireNode(const Ulvo::CAttrTreeNode* node, const char16_t* function, Ulvo::CWString& error) {
  if (node) return true;
  error.AppendListItemFormat(u"empty node reference for '%S'", function);
  return false;
}

bool GetUnicode(const Ulvo::CAttrTreeNode* node, int32_t& code) {
  // Accepts null, so OnlyChar's answer can be passed on unchecked.
  return node && node->GetNumberAttribute(u"unicode", code);
}

bool IsScript(const Ulvo::CAttrTreeNode* node) {
  return node && IsScriptElement(node->GetName().View(), EScriptKind::kSubSup);
}

bool IsBlank(const Ulvo::CAttrTreeNode* node) {
  return IsNamed(node, u"none") || (IsNamed(node, u"mrow") && node->GetChildCount() == 0);
}

bool IsEmptyBase(const Ulvo::CAttrTreeNode* node) {
  return IsBlank(node) || (IsNamed(node, u"mi") && node->GetChildCount() == 0);
}

Ulvo::CAttrTreeNode* OnlyChar(const Ulvo::CAttrTreeNode* node) {
  if (!node || node->GetChildCount() != 1) return nullptr;
  Ulvo::CAttrTreeNode* child = node->GetChild(0);
  return IsNamed(child, u"char") ? child : nullptr;
}

int32_t OperatorChar(const Ulvo::CAttrTreeNode* node) {
  int32_t code = 0;
  // A character whose code is 0 cannot be told from no character.
  return IsNamed(node, u"mo") && GetUnicode(OnlyChar(node), code) ? code : 0;
}

std::u16string TokenText(const Ulvo::CAttrTreeNode* node, int min, int max) {
  const int count = node ? node->GetChildCount() : 0;
  std::u16string text;
  // A null node counts as zero characters and so ends here or after an empty loop.
  if (count < min || count > max) return text;
  for (int i = 0; i < count; ++i) {
    int32_t code = 0;
    // One unfit child discards what was collected, so no partial text gets out. The upper limit
    // also protects the cast below, which would cut 0x1D465 to 0xD465.
    if (!GetUnicode(node->GetChild(i), code) || code <= 0 || code > 0xFFFF) return std::u16string();
    text += static_cast<char16_t>(code);
  }
  return text;
}

void MarkChildren(Ulvo::CAttrTreeNode& node, const char16_t* mark) {
  Ulvo::CRuleValue flag;
  flag.SetBoolean(true);
  // Reaches direct children only, not what is under them.
  for (int i = 0; i < node.GetChildCount(); ++i) node.GetChild(i)->SetAttributeValue(mark, flag);
}

const COpKeyword& DictionaryRecord(EOpForm form, int32_t code) {
  // The code must lie in the basic plane, as the cast keeps only the low 16 bits.
  const char16_t key = static_cast<char16_t>(code);
  return kMathMLOpDictionary.Find(form, std::u16string_view(&key, 1));
}

std::u16string OperatorText(const Ulvo::CAttrTreeNode* node) {
  // At least one character is asked for, with no practical upper limit.
  return IsNamed(node, u"mo") ? TokenText(node, 1, INT32_MAX) : std::u16string();
}

CNodeTest::CNodeTest(const char16_t* name, bool (*test)(const Ulvo::CAttrTreeNode*))
    : CSimpleRuleEngineFunction(name, 1, kNode), m_test(test) {}

bool CNodeTest::Compute(int, Ulvo::CRuleValue* values, Ulvo::CRuleValue& result, Ulvo::CWString&) {
  // The node may be null here, so each test has to accept null and answer false for it.
  result.SetBoolean(m_test(values[0].GetNode()));
  // True says that the call succeeded; the test's answer is in the result.
  return true;
}

namespace {

/// A run of lower-case units [first, last] that map by `delta`, every `step`-th unit.
struct SUpperRange {
  char16_t first;
  char16_t last;
  // Added to the unit: -32 takes 0x0061 to 0x0041, and 743 takes 0x00B5 to 0x039C.
  int16_t delta;
  // Must not be 0, as the lookup divides by it.
  uint8_t step;
};

// Simple upper-case mappings of the Unicode character database for the scripts rule files
// spell: Latin, Greek, Cyrillic, Armenian, circled and fullwidth letters.
constexpr SUpperRange kUpperRanges[] = {
    {0x0061, 0x007A, -32, 1},  {0x00B5, 0x00B5, 743, 1},  {0x00E0, 0x00F6, -32, 1},  {0x00F8, 0x00FE, -32, 1},
    {0x00FF, 0x00FF, 121, 1},  {0x0101, 0x012F, -1, 2},   {0x0131, 0x0131, -232, 1}, {0x0133, 0x0137, -1, 2},
    {0x013A, 0x0148, -1, 2},   {0x014B, 0x0177, -1, 2},   {0x017A, 0x017E, -1, 2},   {0x017F, 0x017F, -300, 1},
    {0x0180, 0x0180, 195, 1},  {0x0183, 0x0185, -1, 2},   {0x0188, 0x0188, -1, 1},   {0x018C, 0x018C, -1, 1},
    {0x0192, 0x0192, -1, 1},   {0x0199, 0x0199, -1, 1},   {0x01A1, 0x01A5, -1, 2},   {0x01A8, 0x01A8, -1, 1},
    {0x01AD, 0x01AD, -1, 1},   {0x01B0, 0x01B0, -1, 1},   {0x01B4, 0x01B6, -1, 2},   {0x01B9, 0x01B9, -1, 1},
    {0x01BD, 0x01BD, -1, 1},   {0x01C6, 0x01C6, -2, 1},   {0x01C9, 0x01C9, -2, 1},   {0x01CC, 0x01CC, -2, 1},
    {0x01CE, 0x01DC, -1, 2},   {0x01DD, 0x01DD, -79, 1},  {0x01DF, 0x01EF, -1, 2},   {0x01F3, 0x01F3, -2, 1},
    {0x01F5, 0x01F5, -1, 1},   {0x01F9, 0x021F, -1, 2},   {0x0223, 0x0233, -1, 2},   {0x0247, 0x024F, -1, 2},
    {0x03AC, 0x03AC, -38, 1},  {0x03AD, 0x03AF, -37, 1},  {0x03B1, 0x03C1, -32, 1},  {0x03C2, 0x03C2, -31, 1},
    {0x03C3, 0x03CB, -32, 1},  {0x03CC, 0x03CC, -64, 1},  {0x03CD, 0x03CE, -63, 1},  {0x03D9, 0x03EF, -1, 2},
    {0x0430, 0x044F, -32, 1},  {0x0450, 0x045F, -80, 1},  {0x0461, 0x0481, -1, 2},   {0x048B, 0x04BF, -1, 2},
    {0x04C2, 0x04CE, -1, 2},   {0x04CF, 0x04CF, -15, 1},  {0x04D1, 0x052F, -1, 2},   {0x0561, 0x0586, -48, 1},
    {0x1E01, 0x1E95, -1, 2},   {0x1EA1, 0x1EFF, -1, 2},   {0x1F00, 0x1F07, 8, 1},    {0x1F10, 0x1F15, 8, 1},
    {0x1F20, 0x1F27, 8, 1},    {0x1F30, 0x1F37, 8, 1},    {0x1F40, 0x1F45, 8, 1},    {0x1F60, 0x1F67, 8, 1},
    {0x2170, 0x217F, -16, 1},  {0x24D0, 0x24E9, -26, 1},  {0x2C30, 0x2C5F, -48, 1},  {0xFF41, 0xFF5A, -32, 1},
};

}  // namespace

char16_t ToSimpleUpper(char16_t c) {
  for (const SUpperRange& range : kUpperRanges) {
    // Relies on the ranges being sorted by their first unit and not overlapping; a range added out
    // of order could be missed.
    if (c < range.first) break;
    // With step 2 from 0x0101, 0x0103 maps to 0x0102, while 0x0102 itself lies at an odd distance
    // and stays as it is.
    if (c <= range.last && (c - range.first) % range.step == 0) return static_cast<char16_t>(c + range.delta);
  }
  return c;
}

}  // namespace SpeechFunctions
