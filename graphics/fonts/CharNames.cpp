// graphics/fonts/CharNames.cpp: the process-wide character-name table over the name resources
// (graphics/resources/charnames.strings).

#include "graphics/fonts/CharNames.h"

#include "graphics/fonts/ZRCodeDef.h"
#include "framework/app/ResString.h"
#include "framework/text/String.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace Ulvo {

namespace {

using SCharIndexEntry = std::pair<char16_t, int32_t>;

/// The name resources and the code-to-entry index, owned together. The index is a sorted
/// vector, not a map: thousands of node allocations at start-up cost more than the lookups.
struct SCharNameTable {
  CResStringList strings{kFirstCharNameResource, kMaxCharNameEntries, nullptr};
  std::vector<SCharIndexEntry> index;

  std::vector<SCharIndexEntry>::const_iterator Find(char16_t c) const {
    auto it = std::lower_bound(index.begin(), index.end(), c,
                               [](const SCharIndexEntry& e, char16_t code) { return e.first < code; });
    return it != index.end() && it->first == c ? it : index.end();
  }
};

struct SCharNameState {
  bool done = false;
  // Reading thousands of name resources is a good part of a cold start, and most runs never
  // name a character: the table is built on the first lookup, under the lock.
  bool wanted = false;
  std::mutex building;
  std::unique_ptr<SCharNameTable> table;
  int walkDef = 0;
  bool walkingTable = false;
  char16_t walkLast = 0;
};

SCharNameState& State() {
  // Never destroyed: the process-wide font list, which may outlive any static made after it,
  // releases the table from its destructor at exit.
  static SCharNameState* const state = new SCharNameState;
  return *state;
}

/// The code part of an entry: upper-case hexadecimal only; 0 when malformed.
uint32_t ParseCode(const CString& part) {
  uint32_t code = 0;
  for (int i = 0; i < part.GetLength(); ++i) {
    char c = part[i];
    int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (digit < 0) return 0;
    code = code * 16 + static_cast<uint32_t>(digit);
    if (code > 0xFFFF) return 0;
  }
  return code;
}

std::unique_ptr<SCharNameTable> BuildTable() {
  auto table = std::make_unique<SCharNameTable>();
  const int32_t count = table->strings.CountStrings();
  CString part;
  std::vector<SCharIndexEntry>& index = table->index;
  index.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    table->strings.GetString(i, part, kResSecondPart);
    uint32_t code = ParseCode(part);
    if (code != 0) index.emplace_back(static_cast<char16_t>(code), i);
  }
  // Stable, so that of entries with one code the last one, which wins, ends each run.
  std::stable_sort(index.begin(), index.end(),
                   [](const SCharIndexEntry& a, const SCharIndexEntry& b) { return a.first < b.first; });
  auto last = std::unique(index.rbegin(), index.rend(),
                          [](const SCharIndexEntry& a, const SCharIndexEntry& b) { return a.first == b.first; });
  index.erase(index.begin(), last.base());
  return table;
}

SCharNameTable* Table() {
  SCharNameState& state = State();
  std::lock_guard<std::mutex> lock(state.building);
  if (state.wanted) {
    state.wanted = false;
    state.table = BuildTable();
  }
  return state.table.get();
}

}  // namespace

void InitCharNames(uint32_t flags) {
  SCharNameState& state = State();
  std::lock_guard<std::mutex> lock(state.building);
  if (state.done) return;
  state.done = true;
  state.wanted = (flags & kNoCharNames) == 0;
}

bool CharNamesInitialised() { return State().done; }

void ReleaseCharNames() {
  SCharNameState& state = State();
  std::lock_guard<std::mutex> lock(state.building);
  state.wanted = false;
  state.table.reset();
}

void ResetCharNames() {
  ReleaseCharNames();
  SCharNameState& state = State();
  std::lock_guard<std::mutex> lock(state.building);
  state.done = false;
}

bool GetCharName(char16_t c, CString& text) {
  text.Clear();
  SCharNameTable* table = Table();
  if (!table) return false;
  auto it = table->Find(c);
  if (it == table->index.end()) return false;
  table->strings.GetString(it->second, text, kResThirdPart);
  return !text.IsEmpty();
}

bool GetZRCodeDefName(const CZRCodeDef& def, CString& text) {
  if (def.name) {
    text = *def.name;
    return !text.IsEmpty();
  }
  return GetCharName(def.code, text);
}

char16_t NextNamedChar(bool restart, CString& name) {
  SCharNameState& state = State();
  if (restart) {
    state.walkDef = 0;
    state.walkingTable = false;
  }
  while (state.walkDef < GetZRCodeDefCount()) {
    const CZRCodeDef* def = GetZRCodeDef(state.walkDef++);
    if (GetZRCodeDefName(*def, name)) return def->code;
  }
  SCharNameTable* table = Table();
  if (!table) return 0;
  auto it = table->index.begin();
  if (state.walkingTable) {
    it = std::upper_bound(table->index.begin(), table->index.end(), state.walkLast,
                          [](char16_t code, const SCharIndexEntry& e) { return code < e.first; });
  }
  for (; it != table->index.end(); ++it) {
    state.walkingTable = true;
    state.walkLast = it->first;
    if (GetCharName(it->first, name)) return it->first;
  }
  return 0;
}

}  // namespace Ulvo
