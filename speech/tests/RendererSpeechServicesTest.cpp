// Tests that the registered speech library answers the renderer's speech operations, and that the
// bookmarks of its markup lead the renderer's highlighting to the nodes being spoken.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "speech/services/RendererSpeechServices.h"
#include "speech/tests/ShippedRulesSupport.h"

#include "mathml/input/MathMLBuild.h"
#include "mathml/input/MathTreeEquation.h"
#include "mathml/tree/MathNode.h"
#include "mathml/values/AttributeCollection.h"
#include "graphics/fonts/FontSetup.h"
#include "graphics/fonts/SystemFontList.h"
#include "layout/base/EqnNode.h"
#include "layout/base/RenderAttrKeys.h"
#include "platform/tests/TestFonts.h"
#include "renderer/equation/MathMLRender.h"
#include "renderer/equation/SpeechBookmark.h"
#include "renderer/equation/SpeechHighlighter.h"
#include "renderer/equation/RenderStatus.h"
#include "renderer/equation/SpeechServices.h"
#include "renderer/records/RenderOptions.h"
#include "renderer/records/SpeechSettings.h"

namespace {

// Registration goes through a free function, so it outlives the fixture object. Clearing it after
// each test keeps one test's registration from reaching the next.
class RendererSpeechServicesTest : public Ulvo::Test::ShippedRulesFixture {
 protected:
  void TearDown() override { SetSpeechServices(nullptr); }
};

TEST_F(RendererSpeechServicesTest, WithoutRegistrationSpeechIsNotAvailable) {
  // Cleared here as well, so the result doesn't depend on what ran before. The directory passed
  // next is the one the other tests load successfully, which leaves the absent registration as the
  // reason for E_NOTIMPL.
  SetSpeechServices(nullptr);
  EXPECT_EQ(LoadRendererSpeechRules(ULVO_SPEECH_RULES_DIR, &manifest), E_NOTIMPL);
}

TEST_F(RendererSpeechServicesTest, RegisteredLibraryBuildsRulesAndSpeaksATree) {
  RegisterRendererSpeechServices();
  // E_POINTER instead of E_NOTIMPL shows that the call now reaches the registered library, which
  // rejects the null directory.
  EXPECT_EQ(LoadRendererSpeechRules(nullptr, &manifest), E_POINTER);
  ASSERT_EQ(LoadRendererSpeechRules(ULVO_SPEECH_RULES_DIR, &manifest), S_OK);

  CMathTreeEquationRecord equation;
  CMathMLBuildResult built = BuildMathMLFromText(Ulvo::Test::W("<math><mi>x</mi><mo>+</mo><mn>1</mn></math>"),
                                                 equation, Ulvo::CAttributeCollection());
  ASSERT_TRUE(built.root);
  Ulvo::CWString text;
  CEquationStatusList status;
  ASSERT_EQ(ComputeRendererSpeechString(built.root.get(), CSpeechSettings(), text, status), S_OK);
  // Trailing spaces are dropped so that the comparison covers the words alone.
  std::string spoken = Ulvo::Test::U8(text);
  while (!spoken.empty() && spoken.back() == ' ') spoken.pop_back();
  EXPECT_EQ(spoken, "x plus 1");
}

/// The bookmarks of a speech string in order, each with the words after it, markup left out.
std::vector<std::pair<std::string, std::string>> BookmarksWithWords(const std::string& speech, const std::regex& mark) {
  // Matches angle-bracket tags and backslash tags with a whole-number value, such as \mrk=12\; a
  // backslash tag of another form would stay in the words.
  static const std::regex markup(R"(<[^>]*>|\\[a-z]+=-?[0-9]+\\)");
  std::vector<std::pair<std::string, std::string>> found;
  // The pattern must capture the bookmark's number as its first group.
  for (auto at = std::sregex_iterator(speech.begin(), speech.end(), mark); at != std::sregex_iterator(); ++at) {
    // The rest runs to the end of the speech, not to the next bookmark, so "\mrk=5\a \mrk=6\plus"
    // gives {"5", "a plus"} and {"6", "plus"}. Callers should therefore compare only the beginning
    // of the words.
    const std::string rest = speech.substr(static_cast<size_t>(at->position(0) + at->length(0)));
    found.emplace_back((*at)[1].str(), std::regex_replace(rest, markup, ""));
  }
  return found;
}

TEST_F(RendererSpeechServicesTest, BookmarksInTheMarkupHighlightTheNodesTheyPrecede) {
  Platform::Testing::UseTestFonts();
  Ulvo::InitFontsDefault(Ulvo::GetSystemFontList(), 0x18);
  RegisterRendererSpeechServices();
  ASSERT_EQ(LoadRendererSpeechRules(ULVO_SPEECH_RULES_DIR, &manifest), S_OK);
  IEqnLibEquation* renderer = CreateMathMLRender();
  CRenderOptions options(u"serif", 12, 96, u"0px");
  ASSERT_EQ(renderer->SetOptions(&options), S_OK);
  CComBSTR mathml(u"<math><mfrac><mi>a</mi><mn>2</mn></mfrac><mo>+</mo><mi>b</mi></math>");
  ASSERT_EQ(renderer->SetMathML(mathml), S_OK);
  ASSERT_EQ(renderer->Layout(), S_OK);
  // The cast relies on CreateMathMLRender returning a CMathMLRender. The reference is used until
  // the end of the test, so the renderer must not be released before then.
  CMathMLEquation& equation = static_cast<CMathMLRender*>(renderer)->GetEquation();

  const struct {
    int32_t kind;
    std::regex mark;
  } kinds[] = {{kSpeechEngineSsml, std::regex("<mark name=\"(-?[0-9]+)\"/>")},
               {kSpeechEngineSapi5, std::regex("<bookmark mark=\"(-?[0-9]+)\"/>")},
               {kSpeechEngineSapi4, std::regex(R"(\\mrk=(-?[0-9]+)\\)")}};
  // All three passes share one renderer and one laid-out equation, so each must end with its
  // highlights cleared; a leftover colour could satisfy the next pass's checks.
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.kind);
    CSpeechSettings settings;
    settings.ConvertVoiceSettings(kind.kind);
    settings.groupMasks[0] = 1 << CMathMLNode::kHighlightToken;     // slot 0 colours the text of each token
    settings.groupMasks[1] = 1 << CMathMLNode::kHighlightFraction;  // slot 1 the background of the fraction
    CComBSTR speech;
    ASSERT_EQ(renderer->GetSpeechString(&settings, &speech), S_OK);
    const std::string spoken = Ulvo::Test::U8(std::u16string(speech, SysStringLen(speech)).c_str());
    const auto bookmarks = BookmarksWithWords(spoken, kind.mark);
    const std::vector<std::pair<const char16_t*, std::string>> expected = {
        {u"mfrac", "the fraction"}, {u"mi", "a"}, {u"mn", "2"}, {u"mo", "plus"}, {u"mi", "b"}};
    // One more than the nodes, for the closing bookmark that clears the highlighting.
    ASSERT_EQ(bookmarks.size(), expected.size() + 1);
    for (size_t i = 0; i < expected.size(); ++i) {
      SCOPED_TRACE(bookmarks[i].first);
      EXPECT_EQ(bookmarks[i].second.find(expected[i].second), 0u) << bookmarks[i].second;
      // The text may be negative, so it is read as a wide signed number and cast back to its 32
      // bits. The node's index is the 20 bits above the lowest 8: both 1537 (0x00000601) and
      // -2147482111 (0x80000601) give 6.
      const uint32_t number = static_cast<uint32_t>(std::stoll(bookmarks[i].first));
      const CMathMLNode* node = equation.FindNodeByIndex(static_cast<int32_t>((number >> 8) & 0xFFFFF));
      ASSERT_NE(node, nullptr);
      EXPECT_EQ(std::u16string(node->GetTagName()), expected[i].first);
      // The renderer gets the bookmark exactly as it stood in the speech; the index decoded above
      // serves only to find the node to check.
      CComBSTR text(Ulvo::Test::W(bookmarks[i].first).GetText());
      ASSERT_EQ(renderer->HighlightBookmark(text), S_OK);
      const CEqnNode* laidOut = node->GetEqnNode();
      ASSERT_NE(laidOut, nullptr);
      // Only the first expected node is the fraction, so it alone is checked for slot 1's
      // background; the rest are tokens coloured by slot 0.
      if (i == 0) {
        EXPECT_TRUE(laidOut->CRenderAttrList::Has(RenderAttr::BkgndFill)) << "the fraction's background";
      } else {
        EXPECT_TRUE(laidOut->CRenderAttrList::Has(RenderAttr::TextColor)) << "the token's text";
      }
    }
    EXPECT_EQ(bookmarks.back().first, Ulvo::Test::U8(FormatCurrentBookmark()));
    CComBSTR clearAll(Ulvo::Test::W(bookmarks.back().first).GetText());
    ASSERT_EQ(renderer->HighlightBookmark(clearAll), S_OK);
    EXPECT_EQ(GetSpeechHighlighter(), nullptr) << "the last bookmark clears every highlight";
    EXPECT_FALSE(equation.FindNodeByIndex(6)->GetEqnNode()->CRenderAttrList::Has(RenderAttr::TextColor));
  }
  renderer->Release();
}

}  // namespace
