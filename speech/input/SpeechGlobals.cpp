// speech/input/SpeechGlobals.cpp: the globals node from the speech settings.

#include "speech/input/SpeechGlobals.h"

#include <cmath>
#include <limits>

#include "renderer/records/SpeechSettings.h"
#include "rules/tree/AttrTreeNode.h"
#include "rules/values/RuleValue.h"

using Ulvo::CAttrTreeNode;

namespace {

// Null for a group without a name here, upon which MakeSpeechGlobals leaves "target_group" out.
const char16_t* TargetGroupName(int32_t group) {
  switch (group) {
    case 0: return u"blind";
    case 1: return u"low_vision";
    case 2: return u"ld";
    default: return nullptr;
  }
}

}  // namespace

int32_t RoundSpeechValue(double value, int32_t fallback) {
  // NaN fails both range comparisons below and would reach the cast, so it is turned away first.
  if (std::isnan(value)) return fallback;
  const double rounded = std::round(value);
  // A double outside the 32-bit range must not reach the cast.
  if (rounded <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  if (rounded >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(rounded);
}

std::unique_ptr<CAttrTreeNode> MakeSpeechGlobals(const CSpeechSettings& settings) {
  auto globals = std::make_unique<CAttrTreeNode>(u"globals");
  if (const char16_t* kind = GetSpeechEngineKindName(settings.kind)) globals->SetStringAttribute(u"tts_type", kind);
  uint32_t bookmark = 0;
  bool needsBookmarks = false;
  // The first mask ends up in the highest byte used: masks 1, 2, 3 give 0x010203. The 32 bits hold
  // four slots, and a further one would push the first out.
  for (uint32_t mask : settings.groupMasks) {
    needsBookmarks = needsBookmarks || mask != 0;
    // Each slot owns one byte; a wider mask must not spill into its neighbour.
    bookmark = (bookmark << 8) | (mask & 0xFF);
  }
  Ulvo::CRuleValue flag;
  flag.SetBoolean(needsBookmarks);
  globals->SetAttributeValue(u"needs_bookmarks", flag);
  globals->SetNumberAttribute(u"rate", RoundSpeechValue(settings.rate, static_cast<int32_t>(kNeutralRate)));
  globals->SetNumberAttribute(u"pitch", RoundSpeechValue(settings.pitch, static_cast<int32_t>(kNeutralPitch)));
  // The setting is a fraction and the attribute a percentage: 0.5 becomes 50. NaN stays NaN
  // through the multiplication and so gives the fallback, 100.
  globals->SetNumberAttribute(u"volume", RoundSpeechValue(settings.volume * 100.0, 100));
  if (const char16_t* group = TargetGroupName(settings.targetGroup)) globals->SetStringAttribute(u"target_group", group);
  // The cast keeps the bit pattern, so a set top bit makes the number negative.
  globals->SetNumberAttribute(u"bookmark", static_cast<int32_t>(bookmark));
  for (const Ulvo::CWString& name : settings.optionNames) {
    // An option is told by its attribute being there, with the value 1; an empty name has no
    // attribute to give and is skipped.
    if (!name.IsEmpty()) globals->SetNumberAttribute(name.GetText(), 1);
  }
  return globals;
}
