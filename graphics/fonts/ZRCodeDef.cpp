// graphics/fonts/ZRCodeDef.cpp: the process-wide list of ZRCode definitions.

#include "graphics/fonts/ZRCodeDef.h"

#include <vector>

namespace Ulvo {

namespace {

// Keeps the definitions in a function-local static vector, so the list exists whenever it is first
// asked for, even during static initialisation; lookups scan from the front, so the earlier of two
// definitions for one code wins.
std::vector<std::unique_ptr<CZRCodeDef>>& Definitions() {
  static std::vector<std::unique_ptr<CZRCodeDef>> definitions;
  return definitions;
}

}  // namespace

void AddZRCodeDef(std::unique_ptr<CZRCodeDef> def) {
  // Dropping null here lets the lookup dereference entries unchecked.
  if (def) Definitions().push_back(std::move(def));
}

const CZRCodeDef* FindZRCodeDef(char16_t code) {
  for (const auto& def : Definitions()) {
    if (def->code == code) return def.get();
  }
  return nullptr;
}

int GetZRCodeDefCount() { return static_cast<int>(Definitions().size()); }

const CZRCodeDef* GetZRCodeDef(int index) {
  if (index < 0 || index >= GetZRCodeDefCount()) return nullptr;
  return Definitions()[static_cast<size_t>(index)].get();
}

void ClearZRCodeDefs() { Definitions().clear(); }

}  // namespace Ulvo
