// Tests of the renderer's status texts and of GetErrors' copying from the equation's own list
// and from the layout tree's collection: counts, results, capacities and BSTR ownership.

#include "renderer/equation/RenderStatus.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "layout/base/LayoutDriver.h"
#include "layout/base/MainEqnNode.h"

namespace {

std::u16string Text(const Ulvo::CWString& text) { return std::u16string(text.View()); }

std::unique_ptr<Ulvo::CWString> Message(const char16_t* text) {
  return text ? std::make_unique<Ulvo::CWString>(text) : nullptr;
}

TEST(RenderStatusTest, EveryCodeHasItsDescriptionAndOthersNone) {
  const struct {
    int32_t code;
    const char16_t* text;
  } cases[] = {
      {4096, u"warning: line break inside a token"},
      {4097, u"warning: a token stands on a line by itself"},
      {4098, u"warning: line break inside a table entry"},
      {4099, u"warning: line break inside a fraction"},
      {4100, u"warning: line break inside the base of a script or limit"},
      {4101, u"warning: line break inside a radical"},
      {4102, u"warning: a character was found in no font"},
      {4103, u"warning: a character was found in no font and a substitute character was drawn"},
      {-4604, u"internal error"},
      {-4605, u"MathML parse error"},
      {-4606, u"parse tree problem: the text holds no usable math element"},
      {-4607, u"MathML validation error"},
      {-4608, u"error: the expression could not be broken into lines that fit the width"},
      {4095, u""},
      {4104, u"warning: markup typed as the text of a token"},
      {4105, u"warning: what stands beside the math element is left out"},
      {4106, u""},
      {-4603, u""},
      {-4609, u""},
      {0, u""},
  };
  for (const auto& c : cases) EXPECT_EQ(Text(GetStatusDescription(c.code)), c.text) << c.code;
  EXPECT_EQ(CMainEqnNode::kTooWide, kStatusTooWide);
}

TEST(RenderStatusTest, InternalErrorsHaveTheirMessages) {
  const struct {
    EInternalErrorMessage message;
    const char16_t* text;
  } cases[] = {
      {EInternalErrorMessage::kUnknownCause, u"unknown cause"},
      {EInternalErrorMessage::kSpeechUnavailable, u"speech output is not available"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Text(GetInternalErrorMessage(c.message)), c.text) << static_cast<int>(c.message);
  }
}

// An expected refusal says what the expression needs at the least beside the most allowed, each
// figure in its place.
TEST(RenderStatusTest, RefusalsOfSizeNameTheSizeAndTheLimit) {
  const struct {
    Ulvo::CWString text;
    const char16_t* expected;
  } cases[] = {
      {GetImageTooLargeMessage(SLayoutTooLarge{SLayoutTooLarge::kPixels, 128000000, 67108864}),
       u"image too large: the characters laid out so far cover at least 128000000 pixels, beyond the 67108864 of the "
       u"largest image"},
      {GetImageTooLargeMessage(SLayoutTooLarge{SLayoutTooLarge::kTokenCharacters, 3000000, 2796202}),
       u"image too large: a token of 3000000 characters, beyond the 2796202 that the largest image holds"},
      {GetImageTooLargeMessage(30004, 40),
       u"image too large: 30004 x 40 pixels, beyond the largest image of 16384 pixels a side and 67108864 in all"},
      {GetSpeechTooLargeMessage(3, 1100000, 1000000),
       u"expression too large to speak: 3 elements and 1100000 characters, whose speech would pass the 1000000 "
       u"nodes that a speech may take"},
  };
  for (const auto& c : cases) EXPECT_EQ(Text(c.text), c.expected);
}

TEST(RenderStatusTest, TheTooWideMessageNamesBothWidthsInOrder) {
  EXPECT_EQ(Text(GetTooWideMessage(1034, 1024)), u"the image is 1034 px wide for a width of 1024 px");
  EXPECT_EQ(Text(GetTooWideMessage(7, 0)), u"the image is 7 px wide for a width of 0 px");
}

/// Three entries, the middle one without a message, in the own list and in a layout tree.
class StatusCopyTest : public ::testing::Test {
 protected:
  StatusCopyTest() : m_root(nullptr, true) {
    m_live = Platform::GetLiveBstrCount();
    const struct {
      int32_t code;
      const char16_t* text;
    } entries[] = {{-4605, u"At line 1"}, {-4606, nullptr}, {4102, u"U+1D400"}};
    for (const auto& e : entries) {
      m_list.Add(e.code, Message(e.text));
      m_root.ReportMessage(e.code, Message(e.text));
    }
  }
  ~StatusCopyTest() override { EXPECT_EQ(Platform::GetLiveBstrCount(), m_live) << "a BSTR was left behind"; }

  // Copies with room for `capacity` (the arrays have room for 4) and checks what arrived.
  HRESULT Copy(bool fromTree, int32_t capacity, int32_t& count, std::vector<int32_t>& codes,
               std::vector<std::u16string>& texts, bool withMessages = true) {
    int32_t codeArray[4] = {0, 0, 0, 0};
    BSTR messages[4] = {nullptr, nullptr, nullptr, nullptr};
    BSTR* messageArray = withMessages ? messages : nullptr;
    HRESULT hr = fromTree ? CopyLayoutStatus(m_root, codeArray, messageArray, capacity, &count)
                          : m_list.CopyTo(codeArray, messageArray, capacity, &count);
    codes.clear();
    texts.clear();
    for (int i = 0; i < 4; ++i) {
      if (codeArray[i] != 0) codes.push_back(codeArray[i]);
      texts.push_back(messages[i] ? std::u16string(messages[i], SysStringLen(messages[i])) : u"(null)");
      SysFreeString(messages[i]);
    }
    return hr;
  }

  CEquationStatusList m_list;
  CMainEqnNode m_root;
  size_t m_live = 0;
};

TEST_F(StatusCopyTest, TheCountQueryAnswersTheCountWithItsResult) {
  int32_t count = -1;
  EXPECT_EQ(m_list.CopyTo(nullptr, nullptr, 0, &count), S_FALSE);
  EXPECT_EQ(count, 3);
  count = -1;
  EXPECT_EQ(CopyLayoutStatus(m_root, nullptr, nullptr, 0, &count), S_OK);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(m_list.CopyTo(nullptr, nullptr, 0, nullptr), S_FALSE);
}

TEST_F(StatusCopyTest, ACopyIsCompleteExactlyWhenEveryEntryFitted) {
  const struct {
    int32_t capacity;
    HRESULT result;
    std::vector<int32_t> codes;
  } cases[] = {
      {3, S_OK, {-4605, -4606, 4102}},
      {4, S_OK, {-4605, -4606, 4102}},
      {2, S_FALSE, {-4605, -4606}},
      {0, S_FALSE, {}},
      {-5, S_FALSE, {}},
  };
  for (bool fromTree : {false, true}) {
    for (const auto& c : cases) {
      int32_t count = 0;
      std::vector<int32_t> codes;
      std::vector<std::u16string> texts;
      EXPECT_EQ(Copy(fromTree, c.capacity, count, codes, texts), c.result) << fromTree << " " << c.capacity;
      EXPECT_EQ(count, 3);
      EXPECT_EQ(codes, c.codes) << fromTree << " " << c.capacity;
    }
  }
}

TEST_F(StatusCopyTest, MessagesAreNewCopiesOrNullAndMayBeLeftOut) {
  for (bool fromTree : {false, true}) {
    int32_t count = 0;
    std::vector<int32_t> codes;
    std::vector<std::u16string> texts;
    Copy(fromTree, 3, count, codes, texts);
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"At line 1", u"(null)", u"U+1D400", u"(null)"}));
    EXPECT_EQ(Copy(fromTree, 3, count, codes, texts, false), S_OK);
    EXPECT_EQ(codes.size(), 3u);
  }
  // The lists keep their entries.
  EXPECT_EQ(m_list.GetCount(), 3u);
  EXPECT_EQ(m_root.GetMessageCount(), 3u);
}

TEST_F(StatusCopyTest, TheTreesEntriesComeBeforeTheOwnList) {
  CEquationStatusList own;
  own.Add(-4604, Message(u"image too large"));
  int32_t count = 0;
  EXPECT_EQ(CopyLayoutStatus(m_root, own, nullptr, nullptr, 0, &count), S_OK);
  EXPECT_EQ(count, 4);
  int32_t codes[4] = {};
  BSTR messages[4] = {};
  EXPECT_EQ(CopyLayoutStatus(m_root, own, codes, messages, 4, nullptr), S_OK);
  EXPECT_EQ(std::vector<int32_t>(codes, codes + 4), (std::vector<int32_t>{-4605, -4606, 4102, -4604}));
  EXPECT_EQ(std::u16string(messages[3], SysStringLen(messages[3])), u"image too large");
  for (BSTR message : messages) SysFreeString(message);
  EXPECT_EQ(CopyLayoutStatus(m_root, own, codes, messages, 3, nullptr), S_FALSE);
  for (int i = 0; i < 3; ++i) SysFreeString(messages[i]);
}

TEST(RenderStatusTest, AnEmptyListCopiesCompletely) {
  CEquationStatusList list;
  int32_t count = -1;
  int32_t codes[1] = {0};
  EXPECT_EQ(list.CopyTo(nullptr, nullptr, 0, &count), S_FALSE);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(list.CopyTo(codes, nullptr, 0, &count), S_OK);
  list.Add(-4604, nullptr);
  list.Clear();
  EXPECT_EQ(list.GetCount(), 0u);
}

}  // namespace
