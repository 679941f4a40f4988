// renderer/records/SpeechSettings.cpp: speech settings' defaults and the voice-scale
// conversions of the speech engines.

#include "renderer/records/SpeechSettings.h"

#include "platform/SysColor.h"

#include <cmath>
#include <limits>

namespace {

// Names the speech engines and moves voice values between their scales. A change of engine goes
// through the neutral scale, so each engine needs just one way in and one way out, and the two
// switches must stay inverses of each other. A kind without a case, such as 3, keeps its values
// unchanged.
constexpr double kSapi4FullVolume = 65535;
// The linear scale of kind 6: neutral = native * factor + offset.
constexpr double kEciPitchFactor = 3.8, kEciPitchOffset = 42;
constexpr double kEciRateFactor = 4.9, kEciRateOffset = 72;

// ln 0 is -infinity and ln of a negative number is no number.
double PositiveForLog(double value) { return value > 0 ? value : std::numeric_limits<double>::min(); }

}  // namespace

const char16_t* GetSpeechEngineKindName(int32_t kind) {
  // Indexed by kind, so the order must follow the enum and the bound 7 the length.
  static const char16_t* const kNames[] = {u"none", u"sapi4", u"sapi5", u"mac", u"ssml", u"HTML", u"eci"};
  return kind >= 0 && kind < 7 ? kNames[kind] : nullptr;
}

CSpeechSettings::CSpeechSettings()
    : highlightColors{GetSysColor(COLOR_HIGHLIGHTTEXT), GetSysColor(COLOR_HIGHLIGHT), RGB(50, 50, 100),
                      RGB(255, 255, 0)} {}

CSpeechSettings::CSpeechSettings(int32_t kind_, int32_t targetGroup_, double rate_, double volume_, double pitch_)
    : CSpeechSettings() {
  kind = kind_;
  targetGroup = targetGroup_;
  rate = rate_;
  volume = volume_;
  pitch = pitch_;
}

void CSpeechSettings::ToNeutral(int32_t fromKind) {
  switch (fromKind) {
    case kSpeechEngineSapi4:
      volume = volume / kSapi4FullVolume;
      break;
    case kSpeechEngineSapi5:
      // 24 steps double the pitch and 10 steps triple the rate: pitch 24 gives 280, rate -10 gives
      // 60.
      pitch = kNeutralPitch * std::pow(2.0, pitch / 24);
      rate = kNeutralRate * std::pow(3.0, rate / 10);
      break;
    case kSpeechEngineEci:
      pitch = pitch * kEciPitchFactor + kEciPitchOffset;
      rate = rate * kEciRateFactor + kEciRateOffset;
      break;
    default:
      break;
  }
}

void CSpeechSettings::FromNeutral(int32_t toKind) {
  switch (toKind) {
    case kSpeechEngineSapi4:
      volume = volume * kSapi4FullVolume;
      break;
    case kSpeechEngineSapi5:
      pitch = 24 * std::log(PositiveForLog(pitch) / kNeutralPitch) / std::log(2.0);
      rate = 10 * std::log(PositiveForLog(rate) / kNeutralRate) / std::log(3.0);
      break;
    case kSpeechEngineEci:
      // The multipliers are 1/3.8 and 1/4.9, so they must change together with the factors above.
      // Pitch 232 gives 50.
      pitch = (pitch - kEciPitchOffset) * 0.2631578947368421;
      rate = (rate - kEciRateOffset) * 0.20408163265306123;
      break;
    default:
      break;
  }
}

void CSpeechSettings::ConvertVoiceSettings(int32_t newKind) {
  // Needs the old kind, which is therefore replaced last.
  ToNeutral(kind);
  FromNeutral(newKind);
  kind = newKind;
}
