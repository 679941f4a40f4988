// mathml/dictionaries/OpSupplement.h: the operator facts that the built-in records lack, kept
// beside them: characters that stretch sideways, names whose limits move, and the limit
// operators of two words in every spelling. The dictionary's look-up by form and text answers
// with the records they complete, which layout and speech both read.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "mathml/dictionaries/OpDictionary.h"

/// What one operator text has beyond its built-in record.
struct SOpSupplementRecord {
  /// The text; a name of two words is spelled without a space between them.
  std::u16string_view name;
  /// The COpKeyword flags the operator has beside its record's; in place of the default
  /// record's for a text without a record.
  uint16_t flags;
  /// For a name of two words, the length of the first ("lim" of "limsup"); 0 for one word.
  uint8_t split;
  /// The form the facts belong to: a name or an n-ary operator before its operand, a rule or a
  /// bracket set over or under a base on its own.
  EOpForm form;
};

namespace OpSupplement {

/// The record of an operator text: its name exactly, or a name of two words with one blank of
/// the character sets between them ("lim sup", "inj\u2006lim"); null for any other text.
const SOpSupplementRecord* Find(std::u16string_view text);

/// Every record, in a fixed order.
std::span<const SOpSupplementRecord> GetRecords();

}  // namespace OpSupplement
