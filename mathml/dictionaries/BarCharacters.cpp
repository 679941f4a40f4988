// mathml/dictionaries/BarCharacters.cpp: the table of vertical bars.

#include "mathml/dictionaries/BarCharacters.h"

namespace {

using Bar = SBarCharacter;

constexpr SBarCharacter kBars[] = {
    {0x007C, Bar::kAbsoluteValue, Bar::kSpacedByNeighbours, true},  // vertical line
    {0x2016, Bar::kNorm, Bar::kFenceAtRowEnds, false},              // double vertical line
    {0x2223, Bar::kAbsoluteValue, Bar::kRelation, true},            // divides
    {0x2225, Bar::kNorm, Bar::kRelation, false},                    // parallel to
    {0x2758, Bar::kAbsoluteValue, Bar::kFenceAtRowEnds, false},     // light vertical bar
    {0xE979, Bar::kAbsoluteValue, Bar::kFenceAtRowEnds, false},     // a font's private vertical bar
};

}  // namespace

const SBarCharacter* FindBarCharacter(char16_t code) {
  // Most characters asked about are letters and digits: one comparison turns them away.
  if (code < 0x007C) return nullptr;
  for (const SBarCharacter& bar : kBars) {
    if (bar.code == code) return &bar;
  }
  return nullptr;
}

std::span<const SBarCharacter> GetBarCharacters() { return kBars; }
