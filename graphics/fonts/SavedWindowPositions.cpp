// graphics/fonts/SavedWindowPositions.cpp: the saved window positions as one ordered map.

#include "graphics/fonts/SavedWindowPositions.h"

#include <map>
#include <string>

namespace Ulvo {

namespace {

// std::string compares as unsigned bytes, which is the order the walk promises.
std::map<std::string, CPoint>& Positions() {
  static std::map<std::string, CPoint> positions;
  return positions;
}

// Built before main, as the table is part of what the drawing layer offers from the start.
[[maybe_unused]] auto& g_positionsAtStartUp = Positions();

std::string Key(const CString& name) {
  return std::string(name.View());
}

}  // namespace

void StoreSavedWindowPosition(const CString& name, CPoint position) {
  Positions()[Key(name)] = position;
}

void RemoveSavedWindowPosition(const CString& name) {
  Positions().erase(Key(name));
}

bool LookupSavedWindowPosition(const CString& name, CPoint& position) {
  const auto& map = Positions();
  const auto it = map.find(Key(name));
  if (it == map.end()) return false;
  position = it->second;
  return true;
}

bool NextSavedWindowPosition(CString& name, CPoint& position) {
  const auto& map = Positions();
  auto it = map.begin();
  if (!name.IsEmpty()) {
    it = map.find(Key(name));
    if (it != map.end()) ++it;
  }
  if (it == map.end()) {
    name.Clear();
    return false;
  }
  name = CString(std::string_view(it->first));
  position = it->second;
  return true;
}

}  // namespace Ulvo
