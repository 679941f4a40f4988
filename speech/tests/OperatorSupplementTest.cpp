// Tests over the operator supplement's records, as layout sets and speech says each one: a
// character that stretches sideways covers a wide base over and under it in each of its
// spellings and keeps its place beside the base; a name whose limits move sets them as scripts
// inline and under it in display, in each spelling of a name of two words; and every spelling of
// a record is said alike.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "speech/tests/ShippedRulesSupport.h"

#include "graphics/fonts/FontSetup.h"
#include "graphics/fonts/SystemFontList.h"
#include "layout/base/LayoutDriver.h"
#include "layout/base/MainEqnNode.h"
#include "layout/base/RenderAttrKeys.h"
#include "layout/builders/RenderTreeBuilder.h"
#include "mathml/dictionaries/OpDictionary.h"
#include "mathml/dictionaries/OpSupplement.h"
#include "mathml/dictionaries/TagKeywords.h"
#include "platform/tests/TestFonts.h"

namespace {

namespace RA = RenderAttr;

class OperatorSupplementTest : public Ulvo::Test::EnglishSpeechFixture {
 protected:
  void SetUp() override {
    Ulvo::Test::EnglishSpeechFixture::SetUp();
    Platform::Testing::UseTestFonts();
    Ulvo::InitFontsDefault(Ulvo::GetSystemFontList(), 0x18);
  }
};

/// MathML text built and laid out at 96 dpi.
struct SLaidOut {
  explicit SLaidOut(const std::string& mathml) {
    CMathTreeEquationRecord equation;
    built = BuildMathMLFromText(Ulvo::Test::W(mathml), equation, Ulvo::CAttributeCollection());
    if (!built.root) return;
    layout.reset(BuildRenderTree(*built.root, false));
    if (layout) LayoutRenderTree(*layout, Ulvo::CDistance(0, &Ulvo::CDistanceUnit::kPx), 96);
  }
  ~SLaidOut() { layout.reset(); }

  /// The layout node of the first element with the tag, in document order.
  const CEqnNode* Eqn(const CTagKeyword& tag) const {
    std::vector<CMathMLNode*> pending{built.root.get()};
    while (!pending.empty()) {
      CMathMLNode* node = pending.back();
      pending.pop_back();
      if (node == nullptr) continue;
      if (node->GetTag() == &tag && node->GetEqnNode() != nullptr) return node->GetEqnNode();
      std::vector<CMathMLNode*> children;
      for (CMathMLNode* child = node->GetFirstChild(); child != nullptr; child = child->GetNext()) children.push_back(child);
      pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return nullptr;
  }

  CMathMLBuildResult built;
  std::unique_ptr<CMainEqnNode> layout;
};

/// UTF-16 text as character references.
std::string References(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) {
    char reference[16];
    std::snprintf(reference, sizeof reference, "&#x%04X;", static_cast<unsigned>(c));
    out += reference;
  }
  return out;
}

int32_t Width(const CEqnNode* node) { return node->right - node->left; }

TEST_F(OperatorSupplementTest, ACharacterThatStretchesSidewaysCoversAWideBaseInEachSpelling) {
  size_t records = 0;
  for (const SOpSupplementRecord& record : OpSupplement::GetRecords()) {
    if ((record.flags & COpKeyword::kStretchyHorizontal) == 0) continue;
    ++records;
    const std::string plain = References(record.name);
    // As written, and with either variation selector, which changes neither the glyph nor the
    // operator.
    for (const std::string& spelling : {plain, plain + "&#xFE0E;", plain + "&#xFE0F;"}) {
      for (const char* script : {"mover", "munder"}) {
        const std::string inner = std::string("<") + script + "><mi>abcdefgh</mi><mo>" + spelling + "</mo></" + script +
                                  ">";
        SCOPED_TRACE(inner);
        const SLaidOut tree("<math>" + inner + "</math>");
        const CEqnNode* base = tree.Eqn(TagKw::Mi);
        const CEqnNode* mark = tree.Eqn(TagKw::Mo);
        ASSERT_NE(base, nullptr);
        ASSERT_NE(mark, nullptr);
        EXPECT_GE(Width(mark), Width(base) - 2);
        // Drawn against the base, not centred on the axis.
        EXPECT_FALSE(mark->GetRenderAttr(RA::FenceIsSymmetric).GetBool());
        EXPECT_EQ(SpeakMath(inner),
                  SpeakMath(std::string("<") + script + "><mi>abcdefgh</mi><mo>" + plain + "</mo></" + script + ">"));
      }
    }
  }
  EXPECT_GT(records, 0u);
}

TEST_F(OperatorSupplementTest, ANameWhoseLimitsMoveSetsThemAsScriptsInlineAndUnderItInDisplay) {
  size_t records = 0;
  for (const SOpSupplementRecord& record : OpSupplement::GetRecords()) {
    if ((record.flags & COpKeyword::kMovableLimits) == 0) continue;
    ++records;
    std::vector<std::string> spellings{References(record.name)};
    if (record.split != 0) {
      // The words of a name of two words, parted by any word space.
      const std::string first = References(record.name.substr(0, record.split));
      const std::string second = References(record.name.substr(record.split));
      for (const char* space : {" ", "&#xA0;", "&#x2006;", "&#x2009;", "&#x202F;", "&#x205F;"}) {
        spellings.push_back(first + space + second);
      }
    }
    std::string said;
    for (const std::string& spelling : spellings) {
      for (const bool display : {false, true}) {
        const std::string inner = "<munder><mo>" + spelling + "</mo><mi>n</mi></munder><mi>x</mi>";
        const std::string math = std::string(display ? "<math display='block'>" : "<math>") + inner + "</math>";
        SCOPED_TRACE(math);
        const SLaidOut tree(math);
        const CEqnNode* name = tree.Eqn(TagKw::Mo);
        const CEqnNode* limit = tree.Eqn(TagKw::Mi);
        ASSERT_NE(name, nullptr);
        ASSERT_NE(limit, nullptr);
        // Under the name, or beside it as a subscript (which may tuck under a letter's overhang).
        if (display) {
          EXPECT_LT(limit->left, name->right);
          EXPECT_GE(limit->top, name->bottom - 1);
        } else {
          EXPECT_GT(limit->left, (name->left + name->right) / 2);
          EXPECT_LT(limit->top, name->bottom);
        }
        const std::string speech = Speak(math);
        if (said.empty()) said = speech;
        EXPECT_EQ(speech, said);
      }
    }
  }
  EXPECT_GT(records, 0u);
}

}  // namespace
