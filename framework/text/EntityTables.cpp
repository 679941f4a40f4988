// framework/text/EntityTables.cpp: the XML entity table and the lookups over all three tables;
// the HTML and full tables are generated data (EntityTables.gen.cpp).

#include "framework/text/EntityTables.h"

#include <cstring>

namespace Ulvo {

extern const SEntityRecord kHTMLEntityRecords[];
extern const int kHTMLEntityCount;
extern const SEntityRecord kAllEntityRecords[];
extern const int kAllEntityCount;

namespace {

constexpr SEntityRecord kXMLEntityRecords[] = {
    {"amp", 38, 0}, {"apos", 39, 0}, {"gt", 62, 0}, {"lt", 60, 0}, {"quot", 34, 0},
};

int CompareName(const char* a, const char* b) {
  return std::strcmp(a, b);  // strcmp compares as unsigned char
}

}  // namespace

std::span<const SEntityRecord> GetEntityTable(int table) {
  switch (table) {
    case kXMLEntities: return kXMLEntityRecords;
    case kHTMLEntities: return {kHTMLEntityRecords, static_cast<size_t>(kHTMLEntityCount)};
    case kAllEntities: return {kAllEntityRecords, static_cast<size_t>(kAllEntityCount)};
    default: return {};
  }
}

char16_t LookupNamedEntity(int table, const char* name) {
  if (!name) return 0;
  std::span<const SEntityRecord> records = GetEntityTable(table);
  size_t lo = 0, hi = records.size();
  while (lo < hi) {
    size_t mid = (lo + hi) / 2;
    int c = CompareName(records[mid].name, name);
    if (c == 0) return records[mid].code;
    if (c < 0) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return 0;
}

}  // namespace Ulvo
