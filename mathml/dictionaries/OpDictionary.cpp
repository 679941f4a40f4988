// mathml/dictionaries/OpDictionary.cpp: the operator dictionary's sorted table over the three
// record runs, the default record, the one spelling of the forms in keys, and the look-up with
// its form fallbacks and the supplement's completed records.

#include "mathml/dictionaries/OpDictionary.h"

#include "graphics/fonts/CharClass.h"
#include "mathml/dictionaries/OpSupplement.h"
#include "mathml/internal/OpDictionaryRecords.h"

#include <array>
#include <span>
#include <string_view>
#include <vector>

namespace {

using namespace MathMLInternal;

using COpTable = std::array<const COpKeyword*, CMathMLOpDictionary::kRecordCount>;

// The runs are sorted one after the other, so the table is their records in order; it is built
// by the compiler, so it is complete before any static initialiser could ask for it.
consteval COpTable MakeOpTable() {
  COpTable table{};
  size_t n = 0;
  for (const COpKeyword& record : kAsciiOpRecords) table[n++] = &record;
  for (const COpKeyword& record : kMarkAndArrowOpRecords) table[n++] = &record;
  for (const COpKeyword& record : kMathSymbolOpRecords) table[n++] = &record;
  return table;
}

constinit const COpTable kOpTable = MakeOpTable();

constexpr char16_t kDefaultKey[] = {0xFFFF, 0};
constinit const COpKeyword kDefaultRecord(kDefaultKey, COpKeyword::kSymmetric, 0);

constexpr std::u16string_view kPrefixForm = u"_pre_";
constexpr std::u16string_view kPostfixForm = u"_post_";

constexpr std::u16string_view FormKey(EOpForm form) {
  return form == EOpForm::kPrefix ? kPrefixForm : form == EOpForm::kPostfix ? kPostfixForm : std::u16string_view();
}

// The record a supplement's record completes: the built-in one of its name (of a name of two
// words, the name without its space), with the supplement's flags beside its own; a name with
// no record of its own has only the supplement's, not the default record's symmetry.
COpKeyword Complete(const SOpSupplementRecord& extra, const COpKeyword* builtIn) {
  if (builtIn == nullptr) return COpKeyword(extra.name.data(), extra.flags, 0);
  return COpKeyword(builtIn->name, static_cast<uint16_t>(builtIn->flags | extra.flags), builtIn->priority,
                    builtIn->fencePair, builtIn->scaleRatioPct);
}

}  // namespace

constinit const CMathMLOpDictionary kMathMLOpDictionary;

const COpKeyword* const* CMathMLOpDictionary::GetTable() const { return kOpTable.data(); }

const COpKeyword& CMathMLOpDictionary::GetDefaultRecord() { return kDefaultRecord; }

int32_t CMathMLOpDictionary::GetSpacingClass(const COpKeyword& record, std::u16string_view text,
                                             std::optional<int32_t> drawnClass, bool beginsOperand, bool stop) {
  if (stop || record.IsPunctuation()) return Ulvo::kTokenPunct;
  int32_t own = drawnClass.value_or(Ulvo::kTokenVar);
  if (!drawnClass && !text.empty()) {
    own = Ulvo::LookupCharFontClass(text[0], 0).tokenType;
    if (text.size() > 1 && (own == Ulvo::kTokenVar || own == Ulvo::kTokenNum)) return Ulvo::kTokenOper;
  }
  switch (own) {
    case Ulvo::kTokenVar:
    case Ulvo::kTokenNum: {
      const bool tight = text.size() == 1 && (text[0] == u'/' || text[0] == 0x2207 || text[0] == u'!');
      return tight ? own : Ulvo::kTokenInner;
    }
    // As a binary operator with no operand before it in its row.
    case Ulvo::kTokenBinop: return beginsOperand ? Ulvo::kTokenNum : own;
    default: return own;
  }
}

std::u16string CMathMLOpDictionary::MakeKey(EOpForm form, std::u16string_view text) {
  std::u16string key(FormKey(form));
  key += text;
  return key;
}

EOpForm CMathMLOpDictionary::GetForm(const COpKeyword& record) {
  const std::u16string_view key = record.name;
  // A bare prefix is an operator text of its own, not a form.
  if (key.size() > kPostfixForm.size() && key.starts_with(kPostfixForm)) return EOpForm::kPostfix;
  if (key.size() > kPrefixForm.size() && key.starts_with(kPrefixForm)) return EOpForm::kPrefix;
  return EOpForm::kInfix;
}

std::u16string_view CMathMLOpDictionary::GetText(const COpKeyword& record) {
  std::u16string_view key = record.name;
  key.remove_prefix(FormKey(GetForm(record)).size());
  return key;
}

const COpKeyword* CMathMLOpDictionary::FindBuiltIn(EOpForm form, std::u16string_view text) const {
  if (text.empty() || text.size() > kMaxKeyLength) return nullptr;
  // Every mo asks: the key is made where it costs no allocation.
  char16_t key[kPostfixForm.size() + kMaxKeyLength + 1];
  auto find = [&](EOpForm asked) {
    const std::u16string_view prefix = FormKey(asked);
    prefix.copy(key, prefix.size());
    text.copy(key + prefix.size(), text.size());
    key[prefix.size() + text.size()] = 0;
    return Find(key);
  };
  if (const COpKeyword* record = find(form)) return record;
  for (EOpForm other : {EOpForm::kInfix, EOpForm::kPostfix, EOpForm::kPrefix}) {
    if (other == form) continue;
    if (const COpKeyword* record = find(other)) return record;
  }
  return nullptr;
}

const COpKeyword& CMathMLOpDictionary::Find(EOpForm form, std::u16string_view text) const {
  if (const SOpSupplementRecord* extra = OpSupplement::Find(text)) {
    // Made once, when first asked: the records they complete lie in other files' constant data.
    static const auto completed = [this] {
      const std::span<const SOpSupplementRecord> records = OpSupplement::GetRecords();
      std::vector<COpKeyword> made;
      made.reserve(records.size());
      for (const SOpSupplementRecord& record : records) {
        made.push_back(Complete(record, FindBuiltIn(EOpForm::kInfix, record.name)));
      }
      return made;
    }();
    return completed[static_cast<size_t>(extra - OpSupplement::GetRecords().data())];
  }
  if (const COpKeyword* record = FindBuiltIn(form, text)) return *record;
  // A negation without a record of its own is the operator it negates.
  if (text.size() > 1 && text.back() == kNegatingOverlay) {
    if (const COpKeyword* record = FindBuiltIn(form, text.substr(0, text.size() - 1))) return *record;
  }
  return kDefaultRecord;
}
