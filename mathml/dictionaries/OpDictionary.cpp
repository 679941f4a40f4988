// mathml/dictionaries/OpDictionary.cpp: the operator dictionary's sorted table over the three
// record runs, the default record, the one spelling of the forms in keys, and the look-up with
// its form fallbacks and the supplement's completed records.

#include "mathml/dictionaries/OpDictionary.h"

#include "graphics/fonts/CharClass.h"
#include "mathml/dictionaries/BarCharacters.h"
#include "mathml/dictionaries/CharacterSets.h"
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

// The records the supplement's complete, made once, when first asked: the records they complete
// lie in other files' constant data. Each is the built-in record of its name in its form (of a
// name of two words, the name without its space), with the supplement's flags beside its own,
// under the key of the supplement's form; a name with no record of its own has only the
// supplement's flags, not the default record's symmetry.
class CCompletedRecords {
 public:
  /// `builtIns`: the built-in record of each supplement record, null where there is none.
  explicit CCompletedRecords(const std::vector<const COpKeyword*>& builtIns) {
    const std::span<const SOpSupplementRecord> records = OpSupplement::GetRecords();
    // Reserved first: each record points at its key's text.
    m_keys.reserve(records.size());
    m_records.reserve(records.size());
    for (size_t i = 0; i < records.size(); ++i) {
      const SOpSupplementRecord& extra = records[i];
      const COpKeyword* builtIn = builtIns[i];
      m_keys.push_back(CMathMLOpDictionary::MakeKey(extra.form, extra.name));
      // A built-in record of the form keeps its key.
      const char16_t* key = builtIn != nullptr && CMathMLOpDictionary::GetForm(*builtIn) == extra.form
                                ? builtIn->name
                                : m_keys.back().c_str();
      if (builtIn == nullptr) {
        m_records.emplace_back(key, extra.flags, 0);
      } else {
        m_records.emplace_back(key, static_cast<uint16_t>(builtIn->flags | extra.flags), builtIn->priority,
                               builtIn->fencePair, builtIn->scaleRatioPct);
      }
    }
  }
  const COpKeyword& Of(const SOpSupplementRecord& extra) const {
    return m_records[static_cast<size_t>(&extra - OpSupplement::GetRecords().data())];
  }

 private:
  std::vector<std::u16string> m_keys;
  std::vector<COpKeyword> m_records;
};

}  // namespace

constinit const CMathMLOpDictionary kMathMLOpDictionary;

const COpKeyword* const* CMathMLOpDictionary::GetTable() const { return kOpTable.data(); }

const COpKeyword& CMathMLOpDictionary::GetDefaultRecord() { return kDefaultRecord; }

int32_t CMathMLOpDictionary::GetBarSpacingClass(EBarPlace place) {
  switch (place) {
    case EBarPlace::kOpening: return Ulvo::kTokenOpen;
    case EBarPlace::kClosing: return Ulvo::kTokenClose;
    case EBarPlace::kInfix: return Ulvo::kTokenOper;
    case EBarPlace::kOrdinary: return Ulvo::kTokenVar;
    case EBarPlace::kOwn: break;
  }
  return Ulvo::kTokenNone;
}

int32_t CMathMLOpDictionary::GetSpacingClass(const COpKeyword& record, std::u16string_view text,
                                             std::optional<int32_t> drawnClass, bool beginsOperand, bool stop,
                                             EBarPlace bar) {
  if (const int32_t barClass = GetBarSpacingClass(bar); barClass != Ulvo::kTokenNone) return barClass;
  if (stop || record.IsPunctuation()) return Ulvo::kTokenPunct;
  int32_t own = drawnClass.value_or(Ulvo::kTokenVar);
  if (!drawnClass && !text.empty()) {
    own = Ulvo::LookupCharFontClass(text[0], 0).tokenType;
    if (text.size() > 1 && (own == Ulvo::kTokenVar || own == Ulvo::kTokenNum)) return Ulvo::kTokenOper;
  }
  switch (own) {
    case Ulvo::kTokenVar:
    case Ulvo::kTokenNum: {
      // Primes are marks on what they follow, as a superscript prime is.
      bool primes = !text.empty();
      for (const char16_t c : text) primes = primes && IsInCharacterSet(c, ECharacterSet::kPrime);
      const bool tight = primes || (text.size() == 1 && record.SetsTight());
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

const COpKeyword* CMathMLOpDictionary::FindBuiltInOfForm(EOpForm form, std::u16string_view text) const {
  if (text.empty() || text.size() > kMaxKeyLength) return nullptr;
  // Every mo asks: the key is made where it costs no allocation.
  char16_t key[kPostfixForm.size() + kMaxKeyLength + 1];
  const std::u16string_view prefix = FormKey(form);
  prefix.copy(key, prefix.size());
  text.copy(key + prefix.size(), text.size());
  key[prefix.size() + text.size()] = 0;
  return Find(key);
}

const COpKeyword* CMathMLOpDictionary::FindBuiltIn(EOpForm form, std::u16string_view text) const {
  if (const COpKeyword* record = FindBuiltInOfForm(form, text)) return record;
  for (EOpForm other : {EOpForm::kInfix, EOpForm::kPostfix, EOpForm::kPrefix}) {
    if (other == form) continue;
    if (const COpKeyword* record = FindBuiltInOfForm(other, text)) return record;
  }
  return nullptr;
}

const COpKeyword& CMathMLOpDictionary::Find(EOpForm form, std::u16string_view text) const {
  if (const SOpSupplementRecord* extra = OpSupplement::Find(text)) {
    // Asked in another form, the text is its built-in record of that form where it has one; the
    // supplement stands in for the records it lacks, as a form's fallback does.
    if (extra->form == form || FindBuiltInOfForm(form, extra->name) == nullptr) {
      static const CCompletedRecords completed([this] {
        std::vector<const COpKeyword*> builtIns;
        for (const SOpSupplementRecord& record : OpSupplement::GetRecords()) {
          builtIns.push_back(FindBuiltIn(record.form, record.name));
        }
        return builtIns;
      }());
      return completed.Of(*extra);
    }
  }
  if (const COpKeyword* record = FindBuiltIn(form, text)) return *record;
  // A negation without a record of its own is the operator it negates.
  if (text.size() > 1 && text.back() == kNegatingOverlay) {
    if (const COpKeyword* record = FindBuiltIn(form, text.substr(0, text.size() - 1))) return *record;
  }
  return kDefaultRecord;
}
