// renderer/records/SpeechSettings.h: CSpeechSettings, the record a program fills for a
// renderer's GetSpeechString: speech engine kind, audience, voice rate, volume and pitch,
// option names, highlight colours and highlight group masks, with the conversions of the
// voice values between the engines' scales.
//
// The neutral scale is that of the defaults: rate 180, pitch 140, volume 1.0. Kinds 1 (volume),
// 2 (rate and pitch, logarithmic) and 6 (rate and pitch, linear) have scales of their own.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/text/String.h"
#include "platform/GdiTypes.h"

/// Speech engine kinds.
enum ESpeechEngineKind : int32_t {
  kSpeechEngineNone = 0,
  kSpeechEngineSapi4 = 1,
  kSpeechEngineSapi5 = 2,
  kSpeechEngineMac = 3,
  kSpeechEngineSsml = 4,
  kSpeechEngineHtml = 5,
  kSpeechEngineEci = 6,
};
/// The name the speech rules receive for a kind ("none", "sapi4", ..., "eci"); null outside
/// 0-6.
const char16_t* GetSpeechEngineKindName(int32_t kind);

/// Rate and pitch of the neutral scale.
inline constexpr double kNeutralRate = 180;
inline constexpr double kNeutralPitch = 140;

class CSpeechSettings {
 public:
  /// Kind 0, target group 0, neutral voice, the system highlight colours, masks 0.
  CSpeechSettings();
  /// The given voice; the rest as the plain constructor.
  CSpeechSettings(int32_t kind, int32_t targetGroup, double rate, double volume, double pitch);

  /// Converts rate, volume and pitch from the scale of `kind` to the neutral one.
  void ToNeutral(int32_t kind);
  /// Converts them from the neutral scale to that of `kind`. On the logarithmic scale a rate
  /// or pitch of 0 or less converts as the smallest positive value, so the result stays finite.
  void FromNeutral(int32_t kind);
  /// ToNeutral(current kind), FromNeutral(new kind), then the kind becomes the new one.
  void ConvertVoiceSettings(int32_t newKind);

  int32_t kind = kSpeechEngineNone;
  int32_t targetGroup = 0;  ///< 0 "blind", 1 "low_vision"
  double rate = kNeutralRate;
  double volume = 1.0;  ///< 1.0 is full volume
  double pitch = kNeutralPitch;
  int32_t reserved = 8;  ///< read by nothing
  /// Each name becomes an attribute of value 1 among the speech rules' globals.
  std::vector<Ulvo::CWString> optionNames;
  /// Colours of the four highlight slots: the system highlight text colour, the system
  /// highlight colour, RGB(50, 50, 100) and yellow.
  COLORREF highlightColors[4];
  /// Per highlight slot, the bookmark groups it shows (bit g: 0 word, 1 fraction, 2 script,
  /// 3 limit, 4 radical, 5 table, 6 expression); any non-zero mask turns highlighting on.
  uint32_t groupMasks[4] = {0, 0, 0, 0};
};
