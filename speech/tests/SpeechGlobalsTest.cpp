// Tests of the globals node made from the speech settings: names, order, rounding half away
// from zero, the packed bookmark masks, and values no double-to-int cast may see.

#include "speech/input/SpeechGlobals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>

#include "renderer/records/SpeechSettings.h"
#include "rules/tests/RuleTestSupport.h"
#include "rules/tree/AttrTreeNode.h"
#include "rules/values/RuleValue.h"

namespace {

using Ulvo::CAttrTreeNode;
using Ulvo::Test::U8;

/// Attribute name to its stored text, and the names in order.
std::map<std::string, std::string> Attributes(const CAttrTreeNode& node, std::string* order = nullptr) {
  // The map sorts by name, so the order in the node survives only in `order`.
  std::map<std::string, std::string> result;
  for (int i = 0; i < node.GetAttributeCount(); ++i) {
    const std::string name = U8(node.GetAttributeName(i));
    result[name] = U8(node.GetAttribute(i)->GetText());
    if (order) *order += (order->empty() ? "" : " ") + name;
  }
  return result;
}

TEST(SpeechGlobalsTest, DefaultsListEveryValueInOrder) {
  CSpeechSettings settings;
  // Option names follow the seven fixed globals in the order given here, each with the value 1.
  settings.optionNames = {u"ruleRefA", u"verbose"};
  std::unique_ptr<CAttrTreeNode> globals = MakeSpeechGlobals(settings);
  EXPECT_EQ(U8(globals->GetName()), "globals");
  std::string order;
  auto values = Attributes(*globals, &order);
  EXPECT_EQ(order, "tts_type needs_bookmarks rate pitch volume target_group bookmark ruleRefA verbose");
  EXPECT_EQ(values["tts_type"], "none");
  EXPECT_EQ(values["needs_bookmarks"], "false");
  EXPECT_EQ(values["rate"], "180");
  EXPECT_EQ(values["pitch"], "140");
  EXPECT_EQ(values["volume"], "100");
  EXPECT_EQ(values["target_group"], "blind");
  EXPECT_EQ(values["bookmark"], "0");
  EXPECT_EQ(values["verbose"], "1");
  Ulvo::CRuleValue flag;
  // The text "false" would look the same for a string, so the type of the value is checked as
  // well. The assertion stops the test before an unset flag is read.
  ASSERT_TRUE(globals->GetAttributeValue(u"needs_bookmarks", flag));
  EXPECT_TRUE(flag.Is(Ulvo::CRuleValue::kBoolean));
}

// One change to default settings and the single global it is checked by.
struct GlobalsCase {
  const char* what;
  std::function<void(CSpeechSettings&)> set;
  const char* name;
  const char* value;  // null: not set
};

TEST(SpeechGlobalsTest, SettingsBecomeGlobals) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Volume is scaled before it is rounded: 0.994 becomes 99.4 and then 99. Each group mask fills
  // one byte, the first the highest: 1 in slot 0 is 1 * 2^24 = 16777216, and 1 in all four is
  // 16843009. A mask of 0x1FF is cut to 255, or its ninth bit would land in the byte of slot 2. A
  // kind or group outside the known ones leaves its global out rather than giving it a default,
  // and an empty option name adds nothing.
  const GlobalsCase cases[] = {
      {"rate half up", [](CSpeechSettings& s) { s.rate = 180.5; }, "rate", "181"},
      {"rate half away from zero", [](CSpeechSettings& s) { s.rate = -2.5; }, "rate", "-3"},
      {"pitch rounds too", [](CSpeechSettings& s) { s.pitch = 139.49; }, "pitch", "139"},
      {"volume times 100", [](CSpeechSettings& s) { s.volume = 0.994; }, "volume", "99"},
      {"volume rounds up", [](CSpeechSettings& s) { s.volume = 0.996; }, "volume", "100"},
      {"NaN rate is neutral", [nan](CSpeechSettings& s) { s.rate = nan; }, "rate", "180"},
      {"NaN volume is full", [nan](CSpeechSettings& s) { s.volume = nan; }, "volume", "100"},
      {"huge pitch is clamped", [inf](CSpeechSettings& s) { s.pitch = inf; }, "pitch", "2147483647"},
      {"tiny rate is clamped", [](CSpeechSettings& s) { s.rate = -1e300; }, "rate", "-2147483648"},
      {"first mask", [](CSpeechSettings& s) { s.groupMasks[0] = 1; }, "bookmark", "16777216"},
      {"first mask needs bookmarks", [](CSpeechSettings& s) { s.groupMasks[0] = 1; }, "needs_bookmarks", "true"},
      {"all masks", [](CSpeechSettings& s) { s.groupMasks[0] = s.groupMasks[1] = s.groupMasks[2] = s.groupMasks[3] = 1; },
       "bookmark", "16843009"},
      {"last mask", [](CSpeechSettings& s) { s.groupMasks[3] = 5; }, "bookmark", "5"},
      {"a wide mask stays in its byte", [](CSpeechSettings& s) { s.groupMasks[3] = 0x1FF; }, "bookmark", "255"},
      {"kind ssml", [](CSpeechSettings& s) { s.kind = 4; }, "tts_type", "ssml"},
      {"kind HTML", [](CSpeechSettings& s) { s.kind = 5; }, "tts_type", "HTML"},
      {"kind eci", [](CSpeechSettings& s) { s.kind = 6; }, "tts_type", "eci"},
      {"kind 9", [](CSpeechSettings& s) { s.kind = 9; }, "tts_type", nullptr},
      {"kind -1", [](CSpeechSettings& s) { s.kind = -1; }, "tts_type", nullptr},
      {"low vision", [](CSpeechSettings& s) { s.targetGroup = 1; }, "target_group", "low_vision"},
      {"ld", [](CSpeechSettings& s) { s.targetGroup = 2; }, "target_group", "ld"},
      {"unknown group", [](CSpeechSettings& s) { s.targetGroup = 3; }, "target_group", nullptr},
      {"empty option name", [](CSpeechSettings& s) { s.optionNames = {u""}; }, "", nullptr},
  };
  for (const GlobalsCase& c : cases) {
    SCOPED_TRACE(c.what);
    // New settings for each case keep one case's change out of the next.
    CSpeechSettings settings;
    c.set(settings);
    // The node is a temporary that is gone after this statement; the map holds copies of its
    // texts.
    auto values = Attributes(*MakeSpeechGlobals(settings));
    // Looking up with [] would insert the missing name, and the cases that expect no such global
    // could not tell it was absent.
    auto found = values.find(c.name);
    if (!c.value) {
      EXPECT_EQ(found, values.end());
    } else {
      // An assertion rather than an expectation, because the next line dereferences the iterator.
      // Its failure ends the test, leaving the later cases unrun.
      ASSERT_NE(found, values.end());
      EXPECT_EQ(found->second, c.value);
    }
  }
}

TEST(SpeechGlobalsTest, RoundingGuardsTheCast) {
  // The second argument is the answer for NaN alone, as 7 shows below. Values past either end take
  // the nearest 32-bit limit, since converting a double that does not fit is undefined in C++.
  // 2147483647.4 still rounds to the largest value.
  EXPECT_EQ(RoundSpeechValue(2.5, 0), 3);
  EXPECT_EQ(RoundSpeechValue(-0.5, 0), -1);
  EXPECT_EQ(RoundSpeechValue(std::nan(""), 7), 7);
  EXPECT_EQ(RoundSpeechValue(2147483647.4, 0), 2147483647);
  EXPECT_EQ(RoundSpeechValue(3e9, 0), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(RoundSpeechValue(-3e9, 0), std::numeric_limits<int32_t>::min());
}

}  // namespace
