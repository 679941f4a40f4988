// graphics/fonts/CharNames.cpp: the process-wide character-name table over the name resources
// (graphics/resources/charnames.strings).

#include "graphics/fonts/CharNames.h"

#include "graphics/fonts/ZRCodeDef.h"
#include "framework/app/ResString.h"
#include "framework/text/String.h"

#include <map>
#include <memory>

namespace Ulvo {

namespace {

/// The name resources and the map from code to entry index, owned together.
struct SCharNameTable {
  CResStringList strings{kFirstCharNameResource, kMaxCharNameEntries, nullptr};
  std::map<char16_t, int32_t> index;
};

struct SCharNameState {
  bool done = false;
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

}  // namespace

void InitCharNames(uint32_t flags) {
  SCharNameState& state = State();
  if (state.done) return;
  state.done = true;
  if (flags & kNoCharNames) return;
  auto table = std::make_unique<SCharNameTable>();
  const int32_t count = table->strings.CountStrings();
  CString part;
  for (int32_t i = 0; i < count; ++i) {
    table->strings.GetString(i, part, kResSecondPart);
    uint32_t code = ParseCode(part);
    if (code != 0) table->index[static_cast<char16_t>(code)] = i;  // a later entry wins
  }
  state.table = std::move(table);
}

bool CharNamesInitialised() { return State().done; }

void ReleaseCharNames() { State().table.reset(); }

void ResetCharNames() {
  ReleaseCharNames();
  State().done = false;
}

bool GetCharName(char16_t c, CString& text) {
  text.Clear();
  SCharNameTable* table = State().table.get();
  if (!table) return false;
  auto it = table->index.find(c);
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
  SCharNameTable* table = state.table.get();
  if (!table) return 0;
  auto it = state.walkingTable ? table->index.upper_bound(state.walkLast) : table->index.begin();
  for (; it != table->index.end(); ++it) {
    state.walkingTable = true;
    state.walkLast = it->first;
    if (GetCharName(it->first, name)) return it->first;
  }
  return 0;
}

}  // namespace Ulvo
