// speech/input/SpeechGlobals.h: the globals node of one speech computation, made from the
// speech settings. Before every pass its attributes are copied as texts into the pass
// program's globals, so a rule file sees "tts_type", "needs_bookmarks", "rate", "pitch",
// "volume", "target_group", "bookmark" and one attribute per option name.
#pragma once

#include <cstdint>
#include <memory>

class CSpeechSettings;

namespace Ulvo {
class CAttrTreeNode;
}

/// A new node "globals" holding the settings, in the order rules expect them listed.
std::unique_ptr<Ulvo::CAttrTreeNode> MakeSpeechGlobals(const CSpeechSettings& settings);

/// Rounds half away from zero into the 32-bit range; NaN gives `fallback`.
int32_t RoundSpeechValue(double value, int32_t fallback);
