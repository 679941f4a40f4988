// framework/text/EntityTables.h: the markup entity tables, sorted by name (unsigned bytes).
// Table 0 holds the five XML entities, table 1 the HTML entities, table 2 every MathML and ISO
// entity name. The markup escaping here and the character lookups of the graphics subsystem
// read them.
#pragma once

#include <cstdint>
#include <span>

namespace Ulvo {

struct SEntityRecord {
  /// The name in the record itself: a table of pointers would be relocated, page by page, when
  /// each program starts. The longest name has 31 characters.
  char name[32];
  char16_t code;
  /// 1 keeps the name from being chosen when a character is turned into a name.
  uint8_t alternate;
};

enum EEntityTable : int { kXMLEntities = 0, kHTMLEntities = 1, kAllEntities = 2 };

/// The records of a table; an unknown table number gives an empty span.
std::span<const SEntityRecord> GetEntityTable(int table);

/// The code of an exact (case-sensitive) name in a table, 0 when unknown.
char16_t LookupNamedEntity(int table, const char* name);

}  // namespace Ulvo
