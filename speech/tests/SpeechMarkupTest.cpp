// Tests of the speech-engine markup of the shipped English rules from MathML text: SSML, SAPI 5
// XML and SAPI 4 control tags read back as an engine reads them (well formed, every change of
// voice restored, texts escaped, the words those of the plain speech), over chosen structures
// and the sample corpora.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "framework/tests/Corpus.h"
#include "mathml/tests/ConverterFormCases.h"
#include "renderer/records/SpeechSettings.h"
#include "speech/tests/BarSpeechCases.h"
#include "speech/tests/ShippedRulesSupport.h"
#include "speech/tests/SpeechMarkupSupport.h"

namespace {

using Ulvo::Test::ReadSapi4;
using Ulvo::Test::ReadXml;

constexpr int32_t kMarkupKinds[] = {kSpeechEngineSsml, kSpeechEngineSapi5, kSpeechEngineSapi4};

/// Default settings in the scale of `kind`'s engine, as the programs make them.
CSpeechSettings SettingsFor(int32_t kind, bool bookmarks = false) {
  CSpeechSettings settings;
  settings.ConvertVoiceSettings(kind);
  if (bookmarks) {
    settings.groupMasks[0] = 0x7F;
    settings.groupMasks[1] = 0x02;
  }
  return settings;
}

/// The range an engine documents for a voice tag.
struct SVoiceRange {
  const char* name;
  long low, high;
};
constexpr SVoiceRange kVoiceRanges[] = {{"pitch", -10, 10}, {"rate", -10, 10}, {"volume", 0, 100},
                                        {"pit", 50, 400},   {"spd", 50, 250},  {"vol", 0, 65535}};

/// The voice tags of one speech: for each name the last value set and how many tags there were,
/// and the first value outside its engine's range.
class CVoiceTags {
 public:
  void Add(const std::string& name, long value) {
    SLast& last = m_tags[name];
    last.value = value;
    ++last.count;
    for (const SVoiceRange& range : kVoiceRanges) {
      if (name == range.name && (value < range.low || value > range.high) && m_outOfRange.empty())
        m_outOfRange = name + "=" + std::to_string(value);
    }
  }
  const std::string& OutOfRange() const { return m_outOfRange; }
  /// The first of `bases` (a tag name and the engine's value) not back at its value after as
  /// many restores as sets; empty when all are.
  std::string NotRestored(std::initializer_list<std::pair<const char*, long>> bases) const {
    for (const auto& [name, base] : bases) {
      const auto found = m_tags.find(name);
      if (found != m_tags.end() && (found->second.value != base || found->second.count % 2 != 0)) return name;
    }
    return "";
  }

 private:
  struct SLast {
    long value = 0;
    int count = 0;
  };
  std::map<std::string, SLast> m_tags;
  std::string m_outOfRange;
};

/// An SSML prosody value the engine cannot take: a pitch or a rate of no more than nothing, a
/// volume that is not a change in decibels; empty when there is none.
std::string BadProsody(const Ulvo::Test::SMarkupElement& element) {
  for (const char* name : {"pitch", "rate", "volume"}) {
    if (!element.attributes.count(name)) continue;
    const std::string& value = element.attributes.at(name);
    const bool percent = !value.empty() && value.back() == '%';
    const bool decibels = value.size() > 2 && value.compare(value.size() - 2, 2, "dB") == 0;
    const long number = percent || decibels ? std::stol(value) : 0;
    const bool good = std::string(name) == "volume" ? decibels && (value[0] == '+' || value[0] == '-')
                      : std::string(name) == "rate" ? percent && number > 0
                                                      : percent && number > -100;
    if (!good) return std::string(name) + "=\"" + value + "\"";
  }
  return "";
}

/// The words without the full stops that end them or stand alone, counted in `stops`: where the
/// plain words end a word with one, SSML says a break.
std::string WithoutStops(const std::string& words, int& stops) {
  std::string kept;
  for (size_t at = 0; at < words.size();) {
    const size_t end = std::min(words.find(' ', at), words.size());
    size_t last = end;
    if (last > at && words[last - 1] == '.') {
      --last;
      ++stops;
    }
    if (last > at) kept.append(words, at, last - at).append(end < words.size() ? " " : "");
    at = end + 1;
  }
  return kept;
}

/// `speech` of `kind` read back: well formed, each change of voice back at the engine's value
/// at the end, and its words exactly `plain` (for SSML, but for its full stops, each a strong
/// break or on its word).
testing::AssertionResult ReadsBack(int32_t kind, const std::string& speech, const std::string& plain) {
  CVoiceTags voice;
  std::string words;
  if (kind == kSpeechEngineSapi4) {
    const Ulvo::Test::SSapi4Read read = ReadSapi4(speech);
    if (!read.wellFormed) return testing::AssertionFailure() << "a stray backslash in: " << speech;
    for (const auto& [name, value] : read.tags) voice.Add(name, value);
    const std::string open = voice.NotRestored({{"pit", 140}, {"spd", 180}, {"vol", 65535}});
    if (!open.empty()) return testing::AssertionFailure() << "\\" << open << "\\ not restored in: " << speech;
    if (!voice.OutOfRange().empty())
      return testing::AssertionFailure() << "\\" << voice.OutOfRange() << "\\ out of range in: " << speech;
    words = read.text;
  } else {
    const bool ssml = kind == kSpeechEngineSsml;
    const Ulvo::Test::SXmlRead read = ReadXml(ssml ? speech : "<sapi>" + speech + "</sapi>");
    if (read.result != S_OK) return testing::AssertionFailure() << read.error << " in: " << speech;
    if (read.elements.empty()) return testing::AssertionFailure() << "no root";
    const Ulvo::Test::SMarkupElement& root = read.elements.front();
    if (ssml) {
      if (root.name != "speak" || root.uri != "http://www.w3.org/2001/10/synthesis" ||
          root.attributes.count("version") == 0 || root.attributes.at("version") != "1.1" ||
          root.attributes.count("xml:lang") == 0 || root.attributes.at("xml:lang") != "en") {
        return testing::AssertionFailure() << "not a complete speak document: " << speech;
      }
    }
    const std::vector<std::string> allowed =
        ssml ? std::vector<std::string>{"break", "prosody", "say-as", "mark"}
             : std::vector<std::string>{"silence", "pitch", "rate", "volume", "bookmark"};
    for (size_t i = 1; i < read.elements.size(); ++i) {
      const Ulvo::Test::SMarkupElement& element = read.elements[i];
      if (std::find(allowed.begin(), allowed.end(), element.name) == allowed.end()) {
        return testing::AssertionFailure() << "unexpected <" << element.name << "> in: " << speech;
      }
      for (const char* value : {"absmiddle", "absspeed", "level"}) {
        if (element.attributes.count(value)) voice.Add(element.name, std::stol(element.attributes.at(value)));
      }
      if (ssml && element.name == "prosody" && !BadProsody(element).empty())
        return testing::AssertionFailure() << "<prosody " << BadProsody(element) << "> in: " << speech;
    }
    const std::string open = voice.NotRestored({{"pitch", 0}, {"rate", 0}, {"volume", 100}});
    if (!open.empty()) return testing::AssertionFailure() << "<" << open << "> not restored in: " << speech;
    if (!voice.OutOfRange().empty())
      return testing::AssertionFailure() << "<" << voice.OutOfRange() << "> out of range in: " << speech;
    words = read.text;
    if (ssml) {
      int breaks = 0, stops = 0;
      for (const Ulvo::Test::SMarkupElement& element : read.elements) {
        breaks += element.name == "break" && element.attributes.count("strength") != 0 &&
                  element.attributes.at("strength") == "strong";
      }
      words = WithoutStops(words, breaks);
      const std::string expected = WithoutStops(plain, stops);
      if (words != expected || breaks != stops)
        return testing::AssertionFailure() << "words \"" << words << "\" and " << breaks << " stops differ from \""
                                           << expected << "\" and " << stops;
      return testing::AssertionSuccess();
    }
  }
  if (words != plain) return testing::AssertionFailure() << "words \"" << words << "\" differ from \"" << plain << "\"";
  return testing::AssertionSuccess();
}

/// The first voice value of `speech` outside its engine's range ("name=value"), empty when none.
std::string VoiceOutOfRange(int32_t kind, const std::string& speech) {
  CVoiceTags voice;
  if (kind == kSpeechEngineSapi4) {
    for (const auto& [name, value] : ReadSapi4(speech).tags) voice.Add(name, value);
  } else {
    for (const Ulvo::Test::SMarkupElement& element : ReadXml("<sapi>" + speech + "</sapi>").elements) {
      for (const char* value : {"absmiddle", "absspeed", "level"}) {
        if (element.attributes.count(value)) voice.Add(element.name, std::stol(element.attributes.at(value)));
      }
    }
  }
  return voice.OutOfRange();
}

struct SMarkupCase {
  const char* mathml;  // inside <math>
  const char* ssml;    // parts each kind's speech holds, in order, "|" between them
  const char* sapi5;
  const char* sapi4;
};

/// The parts of `expected` ("|" between them) in order in `speech`.
testing::AssertionResult HoldsInOrder(const std::string& speech, const std::string& expected) {
  size_t at = 0;
  for (size_t start = 0; start <= expected.size();) {
    const size_t end = std::min(expected.find('|', start), expected.size());
    const std::string part = expected.substr(start, end - start);
    const size_t found = speech.find(part, at);
    if (found == std::string::npos)
      return testing::AssertionFailure() << "\"" << part << "\" missing in order in: " << speech;
    at = found + part.size();
    start = end + 1;
  }
  return testing::AssertionSuccess();
}

class SpeechMarkupTest : public Ulvo::Test::ShippedRulesFixture {
 protected:
  /// Each kind's speech of the case reads back and holds the case's parts.
  void ExpectMarkup(const SMarkupCase& c) {
    const std::string mathml = std::string("<math>") + c.mathml + "</math>";
    const std::string plain = Speak(mathml);
    for (int32_t kind : kMarkupKinds) {
      SCOPED_TRACE(std::string(c.mathml) + " as kind " + std::to_string(kind));
      const std::string speech = Speak(mathml, SettingsFor(kind));
      EXPECT_TRUE(ReadsBack(kind, speech, plain));
      EXPECT_TRUE(HoldsInOrder(speech, kind == kSpeechEngineSsml    ? c.ssml
                                       : kind == kSpeechEngineSapi5 ? c.sapi5
                                                                    : c.sapi4));
    }
  }
};

TEST_F(SpeechMarkupTest, StructuresArePausedAndTheirPartsSetApart) {
  const SMarkupCase cases[] = {
      {"<mfrac><mi>a</mi><mi>b</mi></mfrac>",
       "<speak version=\"1.1\" xmlns=\"http://www.w3.org/2001/10/synthesis\" xml:lang=\"en\"><break time=\"200ms\"/>"
       "the fraction <prosody rate=\"90%\"><say-as interpret-as=\"characters\">a</say-as> </prosody>over "
       "<prosody rate=\"90%\"><say-as interpret-as=\"characters\">b</say-as> </prosody>end fraction "
       "<break time=\"200ms\"/></speak>",
       "<silence msec=\"200\"/>the fraction <rate absspeed=\"-1\"/>a <rate absspeed=\"0\"/>over "
       "<rate absspeed=\"-1\"/>b <rate absspeed=\"0\"/>end fraction <silence msec=\"200\"/>",
       "\\pau=200\\the fraction \\spd=162\\a \\spd=180\\over \\spd=162\\b \\spd=180\\end fraction \\pau=200\\"},
      // A binomial coefficient is paused and set apart as a fraction is; its parentheses leave nothing.
      {"<mo>(</mo><mfrac linethickness=\"0pt\"><mi>n</mi><mi>k</mi></mfrac><mo>)</mo>",
       "xml:lang=\"en\"><break time=\"200ms\"/><prosody rate=\"90%\"><say-as interpret-as=\"characters\">n</say-as> "
       "</prosody>choose <prosody rate=\"90%\">|k|</prosody><break time=\"200ms\"/></speak>",
       "<silence msec=\"200\"/><rate absspeed=\"-1\"/>n <rate absspeed=\"0\"/>choose <rate absspeed=\"-1\"/>k "
       "<rate absspeed=\"0\"/><silence msec=\"200\"/>",
       "\\pau=200\\\\spd=162\\n \\spd=180\\choose \\spd=162\\k \\spd=180\\\\pau=200\\"},
      {"<mroot><mi>x</mi><mi>n</mi></mroot>",
       "<break time=\"200ms\"/>the root with index <prosody volume=\"-3dB\">|n|</prosody>of|x|end root <break",
       "<silence msec=\"200\"/>the root with index <volume level=\"70\"/>n <volume level=\"100\"/>of x end root "
       "<silence",
       "\\pau=200\\the root with index \\vol=45875\\n \\vol=65535\\of x end root \\pau=200\\"},
      {"<msqrt><mi>x</mi></msqrt>", "<break time=\"200ms\"/>the square root of|x|end root <break time=\"200ms\"/>",
       "<silence msec=\"200\"/>the square root of x end root <silence msec=\"200\"/>",
       "\\pau=200\\the square root of x end root \\pau=200\\"},
      {"<msup><mi>e</mi><mi>n</mi></msup>",
       "<break time=\"200ms\"/>|e|to the power <prosody pitch=\"+20%\">|n|</prosody>end power <break",
       "<silence msec=\"200\"/>e to the power <pitch absmiddle=\"6\"/>n <pitch absmiddle=\"0\"/>end power <silence",
       "\\pau=200\\e to the power \\pit=168\\n \\pit=140\\end power \\pau=200\\"},
      {"<msub><mi>x</mi><mn>1</mn></msub>", "x|sub <prosody pitch=\"-17%\">1 </prosody>",
       "x sub <pitch absmiddle=\"-6\"/>1 <pitch absmiddle=\"0\"/>", "x sub \\pit=116\\1 \\pit=140\\"},
      {"<msup><mi>x</mi><msup><mi>y</mi><mi>z</mi></msup></msup>",
       "<prosody pitch=\"+20%\">|<prosody pitch=\"+20%\">|z|</prosody>|</prosody>",
       "<pitch absmiddle=\"6\"/>|<pitch absmiddle=\"10\"/>z <pitch absmiddle=\"6\"/>|<pitch absmiddle=\"0\"/>",
       "\\pit=168\\|\\pit=202\\z \\pit=168\\|\\pit=140\\"},
      {"<mtable><mtr><mtd><mi>a</mi></mtd><mtd><mi>b</mi></mtd></mtr><mtr><mtd><mi>c</mi></mtd></mtr></mtable>",
       "<break time=\"300ms\"/>the table <break time=\"300ms\"/>row 1 <break time=\"200ms\"/>column 1 |a|"
       "<break time=\"200ms\"/><break time=\"200ms\"/>column 2 |b|<break time=\"200ms\"/><break time=\"300ms\"/>"
       "<break time=\"300ms\"/>row 2 |c|end table <break time=\"300ms\"/>",
       "<silence msec=\"300\"/>the table <silence msec=\"300\"/>row 1 <silence msec=\"200\"/>column 1 a "
       "<silence msec=\"200\"/><silence msec=\"200\"/>column 2 b <silence msec=\"200\"/><silence msec=\"300\"/>"
       "<silence msec=\"300\"/>row 2 |c|end table <silence msec=\"300\"/>",
       "\\pau=300\\the table \\pau=300\\row 1 \\pau=200\\column 1 a \\pau=200\\\\pau=200\\column 2 b \\pau=200\\"
       "\\pau=300\\\\pau=300\\row 2 |c|\\pau=300\\end table \\pau=300\\"},
      // A table of one row says its cells, each paused.
      {"<mtable><mtr><mtd><mi>a</mi></mtd><mtd><mi>b</mi></mtd></mtr></mtable>",
       "<break time=\"300ms\"/><break time=\"200ms\"/>|a|<break time=\"200ms\"/><break time=\"200ms\"/>|b|"
       "<break time=\"200ms\"/><break time=\"300ms\"/></speak>",
       "<silence msec=\"300\"/><silence msec=\"200\"/>a <silence msec=\"200\"/><silence msec=\"200\"/>b "
       "<silence msec=\"200\"/><silence msec=\"300\"/>",
       "\\pau=300\\\\pau=200\\a \\pau=200\\\\pau=200\\b \\pau=200\\\\pau=300\\"},
      {"<mi>a</mi>", "<say-as interpret-as=\"characters\">a</say-as> </speak>", "a ", "a "},
      {"<mi>sin</mi><mo>&#x2061;</mo><mi>x</mi>", "\">sine of <say-as interpret-as=\"characters\">x</say-as> </speak>",
       "sine of x ", "sine of x "},
  };
  for (const SMarkupCase& c : cases) ExpectMarkup(c);
}

// Nested changes add steps or multiply past what an engine takes: what is written stops at the
// engine's limit, a voice set outside the range too, and every restore still gives back what the
// voice was before its part.
TEST_F(SpeechMarkupTest, VoiceChangesStayInTheEnginesRange) {
  struct SRangeCase {
    const char* mathml;  // inside <math>
    CSpeechSettings settings;
    const char* parts;  // in order, "|" between them
  };
  const char* subs = "<msub><mi>x</mi><msub><mi>a</mi><msub><mi>b</mi><mi>c</mi></msub></msub></msub>";
  const char* sups =
      "<msup><mi>x</mi><msup><mi>a</mi><msup><mi>b</mi><msup><mi>c</mi><msup><mi>d</mi><msup><mi>e</mi><mi>f</mi>"
      "</msup></msup></msup></msup></msup></msup>";
  const char* fractions = "<mfrac><mfrac><mi>a</mi><mi>b</mi></mfrac><mi>c</mi></mfrac>";
  const char* root = "<mroot><mi>x</mi><mi>n</mi></mroot>";
  const SRangeCase cases[] = {
      {subs, SettingsFor(kSpeechEngineSapi5),
       "x sub <pitch absmiddle=\"-6\"/>|a sub <pitch absmiddle=\"-10\"/>|b sub <pitch absmiddle=\"-10\"/>c "
       "<pitch absmiddle=\"-10\"/>end sub |<pitch absmiddle=\"-6\"/>end sub |<pitch absmiddle=\"0\"/>"},
      {subs, SettingsFor(kSpeechEngineSapi4),
       "x sub \\pit=116\\|a sub \\pit=96\\|b sub \\pit=80\\c \\pit=96\\end sub |\\pit=116\\end sub "
       "|\\pit=140\\"},
      {sups, SettingsFor(kSpeechEngineSapi5),
       "<pitch absmiddle=\"6\"/>|<pitch absmiddle=\"10\"/>|<pitch absmiddle=\"10\"/>f <pitch absmiddle=\"10\"/>"
       "|<pitch absmiddle=\"6\"/>end power |<pitch absmiddle=\"0\"/>end power "},
      {sups, SettingsFor(kSpeechEngineSapi4),
       "\\pit=348\\|e to the power \\pit=400\\f \\pit=348\\end power |\\pit=140\\end power "},
      {fractions, CSpeechSettings(kSpeechEngineSapi5, 0, -9, 100, 0),
       "the outer fraction <rate absspeed=\"-10\"/>|the fraction <rate absspeed=\"-10\"/>a <rate absspeed=\"-10\"/>"
       "over|c <rate absspeed=\"-9\"/>end outer fraction "},
      {fractions, CSpeechSettings(kSpeechEngineSapi4, 0, 60, 65535, 140),
       "the outer fraction \\spd=54\\|the fraction \\spd=50\\a \\spd=54\\over|\\spd=60\\over"},
      {"<msup><mi>e</mi><mi>n</mi></msup>", CSpeechSettings(kSpeechEngineSapi5, 0, 0, 1, 15),
       "e to the power <pitch absmiddle=\"10\"/>n <pitch absmiddle=\"10\"/>end power "},
      {root, CSpeechSettings(kSpeechEngineSapi5, 0, 0, 1.5, 0),
       "with index <volume level=\"100\"/>n <volume level=\"100\"/>of x"},
      {root, CSpeechSettings(kSpeechEngineSapi4, 0, 180, 98302, 140),
       "with index \\vol=65535\\n \\vol=65535\\of x"},
  };
  for (const SRangeCase& c : cases) {
    SCOPED_TRACE(std::string(c.mathml) + " as kind " + std::to_string(c.settings.kind));
    const std::string speech = Speak(std::string("<math>") + c.mathml + "</math>", c.settings);
    EXPECT_EQ(VoiceOutOfRange(c.settings.kind, speech), "") << speech;
    EXPECT_TRUE(HoldsInOrder(speech, c.parts));
  }
}

TEST_F(SpeechMarkupTest, TextsAreEscapedForTheirMarkup) {
  const SMarkupCase cases[] = {
      {"<mglyph alt=\"a&lt;b &amp; c\" src=\"x.png\"/>", "a&lt;b &amp; c ", "a&lt;b &amp; c ", "a<b & c "},
      {"<mtext>\"</mtext><mtext>'</mtext>", "&quot; &apos; ", "&quot; &apos; ", "\" ' "},
      {"<mtext>a\\b</mtext>", "a\\b ", "a\\b ", "a\\\\b "},
  };
  for (const SMarkupCase& c : cases) ExpectMarkup(c);
}

TEST_F(SpeechMarkupTest, BookmarksPrecedeTheUnitsOfTheirGroups) {
  // Word in every slot's mask, Fraction in slot 1's too: a token's bookmark flags slot 0 to 3,
  // the fraction's only slot 1. The whole expression is not asked for; the end clears all.
  const std::string mathml = "<math><mfrac><mi>a</mi><mn>2</mn></mfrac></math>";
  CSpeechSettings settings = SettingsFor(kSpeechEngineSsml);
  settings.groupMasks[0] = settings.groupMasks[1] = settings.groupMasks[2] = settings.groupMasks[3] = 0x01;
  settings.groupMasks[1] |= 0x02;
  const std::string fraction = std::to_string((2 << 20 | 2) << 8);
  const std::string a = std::to_string(static_cast<int32_t>((15u << 20 | 3) << 8));
  const std::string two = std::to_string(static_cast<int32_t>((15u << 20 | 4) << 8));
  EXPECT_TRUE(HoldsInOrder(Speak(mathml, settings), "<mark name=\"" + fraction + "\"/>the fraction |<mark name=\"" + a +
                                                        "\"/><say-as|over |<mark name=\"" + two +
                                                        "\"/>2 |end fraction |<mark name=\"-268435456\"/></speak>"));
  settings.ConvertVoiceSettings(kSpeechEngineSapi5);
  EXPECT_TRUE(HoldsInOrder(Speak(mathml, settings), "<bookmark mark=\"" + fraction +
                                                        "\"/>the fraction |<bookmark mark=\"" + a +
                                                        "\"/>a |<bookmark mark=\"-268435456\"/>"));
  settings.ConvertVoiceSettings(kSpeechEngineSapi4);
  EXPECT_TRUE(HoldsInOrder(Speak(mathml, settings), "\\mrk=" + fraction + "\\the fraction |\\mrk=" + a +
                                                        "\\a |\\mrk=" + two + "\\2 |\\mrk=-268435456\\"));
  settings.ConvertVoiceSettings(kSpeechEngineNone);
  EXPECT_EQ(Speak(mathml, settings), Speak(mathml)) << "plain speech carries no bookmarks";
}

// Words the rules put in place of fences, between the letters of a name or around a mark read
// back as the plain speech in every kind, silenced parentheses and all.
TEST_F(SpeechMarkupTest, FencesNamesAndMarksReadBackInEveryKind) {
  const char* const expressions[] = {
      "<mrow><mo>(</mo><mfrac linethickness=\"0pt\"><mi>n</mi><mrow><mi>k</mi><mo>&#x2212;</mo><mn>1</mn></mrow></mfrac>"
      "<mo>)</mo></mrow><mo>+</mo><mfrac linethickness=\"0\"><mi>a</mi><mi>b</mi></mfrac>",
      "<mi>a&#x1D41B;&#x1D41C;</mi><mo>+</mo><msup><mi>x</mi><mi mathvariant=\"bold\">sin</mi></msup>",
      "<mo>{</mo><mi>x</mi><mo>|</mo><mo>|</mo><mi>x</mi><mo>|</mo><mo>&lt;</mo><msub><mi>v</mi><mo>&#x22A5;</mo></msub><mo>}</mo>",
      "<mo>&#x2225;</mo><mi>x</mi><mo>&#x2212;</mo><mi>y</mi><mo>&#x2225;</mo><mo>&#x2062;</mo><mi>a</mi><mo>&#x2225;</mo>"
      "<msup><mi>f</mi><mrow><mo>&#x2032;</mo></mrow></msup>",
  };
  for (const char* inner : expressions) {
    const std::string mathml = std::string("<math>") + inner + "</math>";
    const std::string plain = Speak(mathml);
    for (int32_t kind : kMarkupKinds) {
      for (bool bookmarks : {false, true}) {
        SCOPED_TRACE(mathml + " as kind " + std::to_string(kind) + (bookmarks ? " with bookmarks" : ""));
        EXPECT_TRUE(ReadsBack(kind, Speak(mathml, SettingsFor(kind, bookmarks)), plain));
      }
    }
  }
}

// Bars said as pairs, alone or as a set's separator, and the forms converters write, read back
// as the plain speech in every kind.
TEST_F(SpeechMarkupTest, BarsAndConverterFormsReadBackInEveryKind) {
  std::vector<const char*> inners;
  for (const Ulvo::Test::SBarSpeechPair& pair : Ulvo::Test::kBarSpeechPairs) {
    inners.insert(inners.end(), {pair.first, pair.second});
  }
  for (const Ulvo::Test::SConverterForm& form : Ulvo::Test::kConverterForms) {
    inners.insert(inners.end(), {form.written, form.flat});
  }
  for (const char* inner : inners) {
    const std::string mathml = std::string("<math>") + inner + "</math>";
    const std::string plain = Speak(mathml);
    for (int32_t kind : kMarkupKinds) {
      SCOPED_TRACE(mathml + " as kind " + std::to_string(kind));
      EXPECT_TRUE(ReadsBack(kind, Speak(mathml, SettingsFor(kind)), plain));
    }
  }
}

// The words that tell a script, a prescript, a style, a notation, a limit, an operator and a mark
// apart stand where their parts are set apart, in every kind.
TEST_F(SpeechMarkupTest, ScriptsStylesLimitsAndMarksKeepTheirWordsInEveryKind) {
  const SMarkupCase cases[] = {
      {"<msup><mi>a</mi><mo>+</mo></msup><mi>b</mi>", "a</say-as> super <prosody pitch=\"+20%\">plus </prosody>",
       "a super <pitch absmiddle=\"6\"/>plus <pitch absmiddle=\"0\"/>", "a super \\pit=168\\plus \\pit=140\\"},
      {"<mi>x</mi><mo>=</mo><msup><mrow/><mn>3</mn></msup><mi>He</mi>",
       "equals <break time=\"200ms\"/><prosody pitch=\"+20%\">presuperscript 3 </prosody><break time=\"200ms\"/>He ",
       "equals <silence msec=\"200\"/><pitch absmiddle=\"6\"/>presuperscript 3 <pitch absmiddle=\"0\"/>",
       "equals \\pau=200\\\\pit=168\\presuperscript 3 \\pit=140\\\\pau=200\\He "},
      {"<mstyle mathvariant=\"double-struck\"><mi>R</mi></mstyle>",
       "xml:lang=\"en\">double-struck <say-as interpret-as=\"characters\">R</say-as> </speak>", "double-struck R ",
       "double-struck R "},
      {"<menclose notation=\"box foo\"><mi>x</mi></menclose>", "\">boxed <say-as|x|end enclosure </speak>",
       "boxed x end enclosure ", "boxed x end enclosure "},
      {"<munder><munder><mi>lim</mi><mo>&#x2192;</mo></munder><mi>i</mi></munder><msub><mi>A</mi><mi>i</mi></msub>",
       "\">the direct limit as <prosody pitch=\"-17%\">|i|</prosody>of <break",
       "the direct limit as <pitch absmiddle=\"-6\"/>i <pitch absmiddle=\"0\"/>of ",
       "the direct limit as \\pit=116\\i \\pit=140\\of "},
      {"<mi>x</mi><mo>&lt;=</mo><mi>y</mi>", "</say-as> is less than or equal to <say-as", "x is less than or equal to y ",
       "x is less than or equal to y "},
      {"<msubsup><mi>U</mi><mi>i</mi><mo>&#x2020;</mo></msubsup>",
       "sub <prosody pitch=\"-17%\">|i|</prosody><prosody pitch=\"+20%\">dagger </prosody><break",
       "<pitch absmiddle=\"6\"/>dagger <pitch absmiddle=\"0\"/>", "\\pit=168\\dagger \\pit=140\\"},
      {"<msup><mo>&#x2211;</mo><mo>&#x2032;</mo></msup><mi>x</mi>",
       "<break time=\"200ms\"/>the sum <prosody pitch=\"+20%\">prime </prosody>of <break",
       "the sum <pitch absmiddle=\"6\"/>prime <pitch absmiddle=\"0\"/>of ", "the sum \\pit=168\\prime \\pit=140\\of "},
  };
  for (const SMarkupCase& c : cases) ExpectMarkup(c);
}

// A full stop that stands alone is a strong break in SSML, which an engine would otherwise read
// as "dot"; the other kinds end the word before it with it, as a sentence does, also where
// markup follows that word; one at the end of a word stays on it; the other kinds of point keep
// their words.
TEST_F(SpeechMarkupTest, AFullStopAloneIsABreakInSsml) {
  const SMarkupCase cases[] = {
      {"<mi>p</mi><mo>=</mo><mn>20</mn><mtext>.</mtext>", "equals 20 <break strength=\"strong\"/></speak>",
       "p equals 20. ", "p equals 20. "},
      {"<mi>t</mi><mo>=</mo><mn>4</mn><mo>.</mo>", "equals 4 <break strength=\"strong\"/></speak>", "t equals 4. ",
       "t equals 4. "},
      {"<mn>3</mn><mo>,</mo><mo>.</mo><mo>.</mo><mo>.</mo><mo>.</mo>",
       "3 comma dot dot dot <break strength=\"strong\"/></speak>", "3 comma dot dot dot. ", "3 comma dot dot dot. "},
      {"<mo>{</mo><mi>P</mi><mo>.</mo><mo>}</mo>", "P</say-as> <break strength=\"strong\"/>close brace </speak>",
       "open brace P. close brace ", "open brace P. close brace "},
      {"<msub><mi>q</mi><mi>n</mi></msub><mo>.</mo>",
       "n</say-as> </prosody><break time=\"200ms\"/><break strength=\"strong\"/></speak>",
       "q sub <pitch absmiddle=\"-6\"/>n. <pitch absmiddle=\"0\"/>", "q sub \\pit=116\\n. \\pit=140\\"},
      {"<mtext>the end.</mtext>", "\">the end. </speak>", "the end. ", "the end. "},
      {"<mn>3</mn><mo>.</mo><mn>25</mn>", "3 point 2 5 </speak>", "3 point 2 5 ", "3 point 2 5 "},
      {"<mi mathvariant=\"normal\">s</mi><mo>.</mo><mi mathvariant=\"normal\">t</mi><mo>.</mo><mi>y</mi>",
       "s</say-as> period <say-as", "s period t period y ", "s period t period y "},
      // A comma alone goes after the tag that holds the word, never inside what it spells.
      {"<mi>x</mi><mtext>,</mtext><mi>y</mi>", "x</say-as>, <say-as", "x, y ", "x, y "},
  };
  for (const SMarkupCase& c : cases) ExpectMarkup(c);
}

/// The phonemes espeak-ng (-m, SSML or plain words) would say for `ssml`, blanks collapsed;
/// "(failed)" when it could not be run.
std::string EspeakPhonemes(const std::string& ssml) {
  char path[] = "/tmp/ulvo_espeak_XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return "(failed)";
  const bool written = write(fd, ssml.data(), ssml.size()) == static_cast<ssize_t>(ssml.size());
  close(fd);
  std::string output = "(failed)";
  if (written) {
    const std::string command = std::string("espeak-ng -q -m -x -f ") + path + " 2>&1";
    if (FILE* p = popen(command.c_str(), "r")) {
      std::string raw;
      char buffer[512];
      while (std::fgets(buffer, sizeof buffer, p)) raw += buffer;
      if (pclose(p) == 0) {
        std::istringstream words(raw);
        output.clear();
        for (std::string word; words >> word;) output += word + " ";
      }
    }
  }
  unlink(path);
  return output;
}

// An engine says nothing for a full stop at the end or before a closing fence, in every form
// converters write it, in SSML and in the plain words an alttext holds: its phonemes are those of
// the expression without the stop.
TEST_F(SpeechMarkupTest, AnEngineSaysNothingForAFullStop) {
  if (access("/usr/bin/espeak-ng", X_OK) != 0) GTEST_SKIP() << "espeak-ng is not installed";
  const char* const stops[] = {"<mtext>.</mtext>", "<mo>.</mo>", "<mi>.</mi>", "<mi mathvariant=\"normal\">.</mi>",
                               "<mo>,</mo><mo>.</mo><mo>.</mo><mo>.</mo><mo>.</mo>"};
  for (int32_t kind : {kSpeechEngineSsml, kSpeechEngineNone}) {
    for (const char* around : {"<mi>p</mi><mo>=</mo><mn>20</mn>%", "<mo>{</mo><mi>P</mi>%<mo>}</mo>"}) {
      const std::string text = around;
      const auto phonemes = [&](const std::string& stop) {
        const size_t at = text.find('%');
        return EspeakPhonemes(Speak("<math>" + text.substr(0, at) + stop + text.substr(at + 1) + "</math>",
                                    SettingsFor(kind)));
      };
      SCOPED_TRACE(text + " as kind " + std::to_string(kind));
      const std::string bare = phonemes("");
      ASSERT_NE(bare, "(failed)");
      EXPECT_EQ(phonemes("<mo>,</mo><mo>&#x2026;</mo>"), phonemes(stops[4]));
      for (const char* stop : {stops[0], stops[1], stops[2], stops[3]}) {
        SCOPED_TRACE(stop);
        EXPECT_EQ(phonemes(stop), bare);
      }
    }
  }
}

// An engine voices a bar alone as a text as it voices one as an identifier, and the forms of a
// styled number, a negative mixed number, a slanted fraction and a one-row table read without a
// complaint.
TEST_F(SpeechMarkupTest, AnEngineVoicesEveryFormItIsGiven) {
  if (access("/usr/bin/espeak-ng", X_OK) != 0) GTEST_SKIP() << "espeak-ng is not installed";
  auto phonemes = [this](const std::string& inner) {
    return EspeakPhonemes(Speak("<math>" + inner + "</math>", SettingsFor(kSpeechEngineSsml)));
  };
  const std::string bar = phonemes("<mi>x</mi><mi>|</mi><mi>y</mi>");
  ASSERT_NE(bar, "(failed)");
  EXPECT_EQ(phonemes("<mi>x</mi><mtext>|</mtext><mi>y</mi>"), bar);
  EXPECT_NE(phonemes("<mi>x</mi><mi>y</mi>"), bar);
  for (const char* inner : {"<mn mathvariant=\"bold\">0</mn>", "<mn>&#x2212;1</mn><mfrac><mn>1</mn><mn>2</mn></mfrac>",
                            "<msup><mrow/><mi>N</mi></msup><mo>/</mo><msub><mrow/><mi>m</mi></msub>",
                            "<mtable><mlabeledtr><mtd><mtext>(1)</mtext></mtd><mtd><mi>x</mi></mtd><mtd><mo>=</mo>"
                            "<mn>1</mn></mtd></mlabeledtr></mtable>"}) {
    SCOPED_TRACE(inner);
    const std::string said = phonemes(inner);
    EXPECT_NE(said, "(failed)");
    EXPECT_EQ(said.find("rror"), std::string::npos);
    EXPECT_EQ(said.find("arning"), std::string::npos);
  }
}

TEST_F(SpeechMarkupTest, EveryCorpusExpressionReadsBackInEveryKind) {
  std::vector<std::string> lines = Ulvo::Test::ReadCorpusLines("expressions.txt");
  ASSERT_FALSE(lines.empty());
  for (const char* file : {"realworld-sample.txt", "textbook-sample.txt"}) {
    for (const std::string& line : Ulvo::Test::ReadCorpusLines(file)) lines.push_back(line);
  }
  for (const std::string& line : lines) {
    const std::string plain = Speak(line);
    EXPECT_EQ(Speak(line, SettingsFor(kSpeechEngineNone, true)), plain) << line;
    for (int32_t kind : kMarkupKinds) {
      for (bool bookmarks : {false, true}) {
        SCOPED_TRACE(line + " as kind " + std::to_string(kind) + (bookmarks ? " with bookmarks" : ""));
        EXPECT_TRUE(ReadsBack(kind, Speak(line, SettingsFor(kind, bookmarks)), plain));
      }
    }
  }
}

}  // namespace
