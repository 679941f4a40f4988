// Tests of the speech settings: defaults, the second constructor and the voice conversions
// between the engines' scales.

#include "renderer/records/SpeechSettings.h"

#include "platform/SysColor.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace {

// Checks what a CSpeechSettings holds after either constructor and what its voice numbers become
// in the scales of the seven engine kinds. Conversions pass through a neutral voice of rate 180,
// volume 1.0 and pitch 140: ToNeutral reads an engine's numbers into it, FromNeutral writes them
// out, and ConvertVoiceSettings is tested as a round trip. The expected figures pin the linear and
// logarithmic formulas.
TEST(SpeechSettingsTest, DefaultsAreTheNeutralVoiceAndTheHighlightColours) {
  CSpeechSettings settings;
  EXPECT_EQ(settings.kind, kSpeechEngineNone);
  EXPECT_EQ(settings.targetGroup, 0);
  EXPECT_EQ(settings.rate, 180);
  EXPECT_EQ(settings.volume, 1.0);
  EXPECT_EQ(settings.pitch, 140);
  EXPECT_EQ(settings.reserved, 8);
  EXPECT_TRUE(settings.optionNames.empty());
  // The first two colours follow the system's settings, so they are compared with live values,
  // while the other two are fixed.
  EXPECT_EQ(settings.highlightColors[0], GetSysColor(COLOR_HIGHLIGHTTEXT));
  EXPECT_EQ(settings.highlightColors[1], GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(settings.highlightColors[2], 0x643232u);
  EXPECT_EQ(settings.highlightColors[3], 0x00FFFFu);
  for (uint32_t mask : settings.groupMasks) EXPECT_EQ(mask, 0u);

  CSpeechSettings voice(kSpeechEngineEci, 1, 50, 0.5, 60);
  EXPECT_EQ(voice.kind, kSpeechEngineEci);
  EXPECT_EQ(voice.targetGroup, 1);
  EXPECT_EQ(voice.rate, 50);
  EXPECT_EQ(voice.volume, 0.5);
  EXPECT_EQ(voice.pitch, 60);
  EXPECT_EQ(voice.reserved, 8);
  EXPECT_EQ(voice.highlightColors[3], 0x00FFFFu);
}

TEST(SpeechSettingsTest, KindNamesAreThoseOfTheSpeechRules) {
  const char16_t* expected[] = {u"none", u"sapi4", u"sapi5", u"mac", u"ssml", u"HTML", u"eci"};
  for (int32_t kind = 0; kind < 7; ++kind) EXPECT_EQ(std::u16string(GetSpeechEngineKindName(kind)), expected[kind]);
  // The valid kinds are 0 to 6, and a number on either side gives null rather than a name.
  EXPECT_EQ(GetSpeechEngineKindName(-1), nullptr);
  EXPECT_EQ(GetSpeechEngineKindName(7), nullptr);
}

TEST(SpeechSettingsTest, DefaultsConvertIntoEachEnginesScale) {
  struct {
    int32_t kind;
    double rate, volume, pitch;
  } cases[] = {
      {kSpeechEngineNone, 180, 1.0, 140},
      {kSpeechEngineSapi4, 180, 65535, 140},
      {kSpeechEngineSapi5, 0, 1.0, 0},
      {kSpeechEngineMac, 180, 1.0, 140},
      {kSpeechEngineSsml, 180, 1.0, 140},
      {kSpeechEngineHtml, 180, 1.0, 140},
      // (180 - 72) / 4.9 and (140 - 42) / 3.8.
      {kSpeechEngineEci, 22.040816326530614, 1.0, 25.789473684210527},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    CSpeechSettings settings;
    settings.ConvertVoiceSettings(c.kind);
    EXPECT_EQ(settings.kind, c.kind);
    EXPECT_DOUBLE_EQ(settings.rate, c.rate);
    EXPECT_DOUBLE_EQ(settings.volume, c.volume);
    EXPECT_DOUBLE_EQ(settings.pitch, c.pitch);
    // Converting back must restore the neutral voice, as with SAPI 4, where volume 1.0 becomes
    // 65535 and then 1.0 again.
    settings.ConvertVoiceSettings(kSpeechEngineNone);
    EXPECT_DOUBLE_EQ(settings.rate, 180);
    EXPECT_DOUBLE_EQ(settings.volume, 1.0);
    EXPECT_DOUBLE_EQ(settings.pitch, 140);
  }
}

TEST(SpeechSettingsTest, LogarithmicScaleReadsOctavesAndTriplings) {
  CSpeechSettings settings(kSpeechEngineSapi5, 0, 10, 1.0, 24);
  // Pitch 24 is one octave up, 140 * 2 = 280, and rate 10 is one tripling, 180 * 3 = 540.
  settings.ToNeutral(kSpeechEngineSapi5);
  EXPECT_DOUBLE_EQ(settings.pitch, 280);
  EXPECT_DOUBLE_EQ(settings.rate, 540);
  settings.FromNeutral(kSpeechEngineSapi5);
  EXPECT_DOUBLE_EQ(settings.pitch, 24);
  EXPECT_DOUBLE_EQ(settings.rate, 10);
}

TEST(SpeechSettingsTest, LogarithmicScaleStaysFiniteForNoRateOrPitch) {
  // A logarithm has no finite value at zero or below, so both inputs need a substitute before the
  // scale is applied.
  for (double value : {0.0, -5.0}) {
    SCOPED_TRACE(value);
    CSpeechSettings settings(kSpeechEngineNone, 0, value, 1.0, value);
    settings.FromNeutral(kSpeechEngineSapi5);
    EXPECT_TRUE(std::isfinite(settings.rate));
    EXPECT_TRUE(std::isfinite(settings.pitch));
    // Still below what the slowest and lowest positive voice gives.
    EXPECT_LT(settings.rate, -100);
    EXPECT_LT(settings.pitch, -100);
  }
}

}  // namespace
