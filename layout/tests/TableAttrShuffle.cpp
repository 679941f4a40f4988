// layout/tests/TableAttrShuffle.cpp: table-scoped lookups over shuffled insertion orders.

#include "layout/tests/TableAttrShuffle.h"

#include <algorithm>
#include <random>
#include <vector>

#include "layout/base/RenderAttrKeys.h"
#include "layout/base/TableAttrList.h"

namespace Ulvo::Testing {

namespace {

struct SEntry {
  CTableAttrScope scope;
  const CRenderAttrKey* key;
  // Unique over all entries and counted from 1, which leaves 0 free to mean that nothing was
  // found.
  int32_t id;
};

// Cell entries lie in rows and columns 0 to 9, while the lookups run to 10 inclusive.
constexpr int32_t kGrid = 10;

/// 100 entries a key: the table, rows 0-7, pairs of rows, columns 0-7 and 79 cells.
std::vector<SEntry> MakeEntries() {
  const CRenderAttrKey* keys[] = {&RenderAttr::RowAlign, &RenderAttr::ColAlign, &RenderAttr::RowLineStyle};
  std::vector<SEntry> entries;
  int32_t id = 1;
  for (int32_t k = 0; k < 3; ++k) {
    const CRenderAttrKey* key = keys[k];
    entries.push_back({CTableAttrScope::WholeTable(), key, id++});
    for (int32_t i = 0; i < 8; ++i) entries.push_back({CTableAttrScope::Row(i), key, id++});
    // Each pair competes with the two single rows it spans, and these must win as the narrower
    // scopes.
    for (int32_t i = 0; i < 8; i += 2) entries.push_back({{CTableAttrScope::kRow, i, i + 1, 0, -1}, key, id++});
    for (int32_t i = 0; i < 8; ++i) entries.push_back({CTableAttrScope::Column(i), key, id++});
    int32_t cells = 0;
    for (int32_t r = 0; r < kGrid && cells < 79; ++r) {
      for (int32_t c = 0; c < kGrid && cells < 79; ++c) {
        // Leaves out two cells in each row, 20 of 100, so that lookups there fall back to a row,
        // column or table entry. Adding k shifts the gaps from key to key. Of the 80 cells left,
        // the limit of 79 drops the last, (9,9).
        if ((r * 3 + c + k) % 5 == 0) continue;
        entries.push_back({CTableAttrScope::Cell(r, c), key, id++});
        ++cells;
      }
    }
  }
  return entries;
}

/// The most specific entry by construction: a cell, then a row, then a pair of rows, then a
/// column, then the table.
int32_t Expected(const std::vector<SEntry>& entries, const CRenderAttrKey* key, int32_t row, int32_t column) {
  // Scopes are compared for equality, without Covers or Sort, so the expectation does not depend
  // on the code under test. The pair is found by rounding down to an even row: row 5 gives 4 to 5.
  const CTableAttrScope order[] = {CTableAttrScope::Cell(row, column), CTableAttrScope::Row(row),
                                   {CTableAttrScope::kRow, row - row % 2, row - row % 2 + 1, 0, -1},
                                   CTableAttrScope::Column(column), CTableAttrScope::WholeTable()};
  // The scopes form the outer loop, so specificity decides and the position in entries does not
  // matter. For the first key, cell (3,1) has no entry, as 3 * 3 + 1 is divisible by 5, and the
  // entry of row 3 is returned.
  for (const CTableAttrScope& scope : order) {
    for (const SEntry& e : entries) {
      if (e.key == key && e.scope == scope) return e.id;
    }
  }
  return 0;
}

}  // namespace

std::string CheckShuffledTableLookups() {
  std::vector<SEntry> entries = MakeEntries();
  // Guards the count of 1 + 8 + 4 + 8 + 79 = 100 entries for each of the three keys.
  if (entries.size() != 300) return "made " + std::to_string(entries.size()) + " entries";
  const CRenderAttrKey* keys[] = {&RenderAttr::RowAlign, &RenderAttr::ColAlign, &RenderAttr::RowLineStyle};
  // One row and one column past the entries' reach, where only the table entry applies.
  std::vector<int32_t> expected;
  for (const CRenderAttrKey* key : keys) {
    for (int32_t r = 0; r <= kGrid; ++r) {
      for (int32_t c = 0; c <= kGrid; ++c) expected.push_back(Expected(entries, key, r, c));
    }
  }
  // A fixed seed, so a failing round can be repeated with the same library.
  std::mt19937 random(20240611);
  for (int round = 0; round < 25; ++round) {
    // Round 0 uses the order of construction, round 1 its reverse, and each later round shuffles
    // the order left by the one before.
    if (round == 1) std::reverse(entries.begin(), entries.end());
    if (round > 1) std::shuffle(entries.begin(), entries.end(), random);
    CTableAttrList list;
    for (const SEntry& e : entries) list.AddInt(e.scope, *e.key, e.id);
    list.Sort();
    // Counts through expected, so the loops below must nest key, row and column just as the loops
    // that filled it: 3 * 11 * 11 = 363 values.
    size_t i = 0;
    for (const CRenderAttrKey* key : keys) {
      for (int32_t r = 0; r <= kGrid; ++r) {
        for (int32_t c = 0; c <= kGrid; ++c, ++i) {
          const CTableAttrValue* found = list.Find(CTableAttrScope::Cell(r, c), *key);
          // An entry that was not found becomes 0, which no id equals, so it is reported as a
          // mismatch.
          const int32_t got = found ? found->value.GetInt() : 0;
          if (got != expected[i]) {
            return "round " + std::to_string(round) + ", " + key->GetName() + " at (" + std::to_string(r) + "," +
                   std::to_string(c) + "): entry " + std::to_string(got) + " instead of " +
                   std::to_string(expected[i]);
          }
        }
      }
    }
  }
  return "";
}

}  // namespace Ulvo::Testing
