// mathml/dictionaries/OpDictionary.cpp: the operator dictionary's sorted table over the three
// record runs, the default record and the look-up with its form fallbacks.

#include "mathml/dictionaries/OpDictionary.h"

#include "mathml/internal/OpDictionaryRecords.h"

#include "framework/text/String.h"

#include <array>
#include <string_view>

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

}  // namespace

constinit const CMathMLOpDictionary kMathMLOpDictionary;

const COpKeyword* const* CMathMLOpDictionary::GetTable() const { return kOpTable.data(); }

const COpKeyword& CMathMLOpDictionary::GetDefaultRecord() { return kDefaultRecord; }

const COpKeyword& CMathMLOpDictionary::LookupOperator(const char16_t* key) const {
  if (key == nullptr) return kDefaultRecord;
  if (const COpKeyword* record = Find(key)) return *record;

  // A bare prefix is an operator text of its own, not a form.
  std::u16string_view bare = key;
  if (bare.size() > kPostfixForm.size() && bare.starts_with(kPostfixForm)) {
    bare.remove_prefix(kPostfixForm.size());
  } else if (bare.size() > kPrefixForm.size() && bare.starts_with(kPrefixForm)) {
    bare.remove_prefix(kPrefixForm.size());
  }
  if (bare.size() != std::u16string_view(key).size()) {
    if (const COpKeyword* record = Find(bare.data())) return *record;
  }

  for (std::u16string_view form : {kPostfixForm, kPrefixForm}) {
    Ulvo::CWString formKey(form);
    formKey.Append(bare.data(), static_cast<int>(bare.size()));
    if (const COpKeyword* record = Find(formKey.GetText())) return *record;
  }
  return kDefaultRecord;
}
