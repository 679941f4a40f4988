// Tests of the renderer interface around its inputs: the calling order (nothing is drawn before
// options), parse failures and the status entries they leave, GetErrors' copying and answers,
// images that fail without touching an earlier file, the slots' null checks, speech and
// translators without their libraries, and the host.

#include "renderer/equation/MathMLRender.h"

#include <gtest/gtest.h>
#include <fstream>
#include <sstream>

#include "renderer/equation/EquationMetrics.h"
#include "mathml/input/MathMLWriter.h"
#include "renderer/equation/RenderStatus.h"
#include "renderer/records/SpeechSettings.h"
#include "renderer/tests/RendererTestSupport.h"
#include "platform/Clipboard.h"
#include "platform/ComCategories.h"
#include "platform/GlobalMemory.h"
#include "platform/Ole.h"

namespace {

using Ulvo::Testing::ReadStatus;
using Ulvo::Testing::RendererTest;
using Ulvo::Testing::Text;

// Binary mode keeps the bytes as they are on disk, so a comparison is exact. A file that can't be
// opened gives an empty string, not an error.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A host that lives on the test's stack. Release must therefore only count and not delete, and the
// count shows whether the renderer claimed ownership. The other two methods answer S_OK;
// GetHostText leaves its outputs untouched.
class CountingHost final : public IEqnLibMathMLHost {
 public:
  void Release() override { ++released; }
  HRESULT GetHostText(const char*, bool*, Ulvo::CString*) override { return S_OK; }
  HRESULT GetHostValue(int32_t* value) override {
    *value = 0;
    return S_OK;
  }
  int released = 0;
};

// Renderer(false) hands out a renderer whose options haven't been set. The format, path and output
// pointers below are valid, so E_FAIL can only come from the missing options and not from an
// argument check.
TEST_F(RendererTest, NothingIsDrawnBeforeOptions) {
  IEqnLibEquation& renderer = Renderer(false);
  CComBSTR png(u"PNG");
  CComBSTR path((Scratch() / "x.png").u16string().c_str());
  CEquationMetrics metrics;
  EXPECT_EQ(renderer.SaveImage(png, path, &metrics, 2), E_FAIL);
  VARIANT data;
  VariantInit(&data);
  EXPECT_EQ(renderer.GetImageData(png, &data, nullptr, 2), E_FAIL);
  CComBSTR eps;
  EXPECT_EQ(renderer.GetEPS(&eps, 2), E_FAIL);
  int32_t font[2] = {-1, -1};
  EXPECT_EQ(renderer.GetFontMetrics(font), E_FAIL);
  EXPECT_EQ(Load(u"<math><mi>x</mi></math>"), E_FAIL) << "the tree's root needs the options' attributes";
  EXPECT_FALSE(std::filesystem::exists(Scratch() / "x.png"));
}

TEST_F(RendererTest, OnlyGIFAndPNGAreImageFormats) {
  IEqnLibEquation& renderer = Renderer();
  CComBSTR path((Scratch() / "x.img").u16string().c_str());
  VARIANT data;
  VariantInit(&data);
  // "PN" and "PNGG" would slip through a comparison that stops at the shorter of the two names. No
  // MathML is loaded either, and that alone gives E_FAIL in other tests, so E_INVALIDARG also
  // shows that the format is judged first.
  for (const char16_t* format : {u"BMP", u"JPEG", u"", u"PN", u"PNGG"}) {
    CComBSTR name(format);
    // The length in the message tells which name failed: 3 is BMP, 0 the empty name and 2 "PN",
    // while 4 stands for JPEG or PNGG.
    EXPECT_EQ(renderer.SaveImage(name, path, nullptr, 2), E_INVALIDARG) << Text(name).size();
    EXPECT_EQ(renderer.GetImageData(name, &data, nullptr, 2), E_INVALIDARG);
  }
  EXPECT_EQ(renderer.SaveImage(nullptr, path, nullptr, 2), E_INVALIDARG);
  CComBSTR png(u"png");
  // A null VARIANT counts as a bad argument here, whereas GetMetrics and GetEPS answer a null
  // output with E_POINTER.
  EXPECT_EQ(renderer.GetImageData(png, nullptr, nullptr, 2), E_INVALIDARG);
  EXPECT_FALSE(std::filesystem::exists(Scratch() / "x.img"));
}

// Load answers E_FAIL to all four texts, but only the first two leave an entry. A caller can't
// rely on finding a reason in the status list after a failed load.
TEST_F(RendererTest, ParseFailuresLeaveTheirStatusEntries) {
  const struct {
    const char16_t* mathml;
    std::vector<int32_t> codes;
    bool hasMessage;
  } cases[] = {
      {u"<math><mi>x</mi>", {kStatusParseError}, true},
      {u"<html></html>", {kStatusNoMathElement}, false},
      {u"<html><head/><math/></html>", {}, false},
      {u"<mi>x</mi>", {}, false},
  };
  for (const auto& c : cases) {
    // Entries pile up over the loads of one renderer, as
    // GetErrorsCopiesWhatFitsAndSaysWhetherAllDid shows, so each case needs a fresh one for its
    // exact count.
    IEqnLibEquation& renderer = Renderer();
    EXPECT_EQ(Load(c.mathml), E_FAIL);
    HRESULT countAnswer = S_OK;
    const auto entries = ReadStatus(renderer, &countAnswer);
    EXPECT_EQ(countAnswer, S_FALSE) << "no layout tree";
    // This has to stop the test on a mismatch, because the loop indexes c.codes by the entries'
    // count and the message check reads entries[0].
    ASSERT_EQ(entries.size(), c.codes.size());
    for (size_t i = 0; i < entries.size(); ++i) {
      EXPECT_EQ(entries[i].code, c.codes[i]);
      EXPECT_EQ(entries[i].hasMessage, c.hasMessage);
    }
    if (c.hasMessage) {
      // rfind with start position 0 can match only at the beginning, so this is a prefix test; the
      // column and the wording after it stay free.
      EXPECT_EQ(entries[0].message.rfind(u"At line 1, col ", 0), 0u) << "the parser's text";
    }
    // Starting from -1 shows that the 0 was really written: with no tree the count is a successful
    // answer, not a failure.
    int32_t nodes = -1;
    EXPECT_EQ(renderer.GetNodeCount(&nodes), S_OK);
    EXPECT_EQ(nodes, 0);
  }
}

// A tree spoken without a layout gives the validation messages a layout would, once: a layout
// built afterwards says them in their place, and a second speech adds none.
TEST_F(RendererTest, ValidationMessagesComeOnceWithOrWithoutALayout) {
  // Keeps only the validation entries, in list order, so that entries of another kind from the
  // failing speech calls can't upset the comparison.
  const auto validation = [](IEqnLibEquation& renderer) {
    std::vector<std::u16string> messages;
    for (const auto& entry : ReadStatus(renderer))
      if (entry.code == kStatusValidationError) messages.push_back(entry.message);
    return messages;
  };
  // Whole vectors are compared, so order and number both matter. The mfrac with three children
  // comes first in the tree and its message first in the list; a message given twice would make
  // three entries and fail.
  const std::vector<std::u16string> expected = {u"Too many children in <mfrac> node",
                                                u"Illegal attribute value 'foo' for attribute 'mathvariant'"};
  const char16_t* const math = u"<math><mfrac><mi>a</mi><mi>b</mi><mi>c</mi></mfrac><mi mathvariant='foo'>x</mi></math>";
  for (const bool collect : {true, false}) {
    SCOPED_TRACE(collect);
    IEqnLibEquation& renderer = Renderer();
    // With collecting off the same expression must leave no validation entry at all, whichever of
    // speech or layout meets the faults first.
    ASSERT_EQ(renderer.SetCollectErrors(collect), S_OK);
    ASSERT_EQ(Load(math), S_OK);
    CSpeechSettings settings;
    CComBSTR speech;
    (void)renderer.GetSpeechString(&settings, &speech);  // no speech library here: the messages only
    (void)renderer.GetSpeechString(&settings, &speech);
    EXPECT_EQ(validation(renderer), collect ? expected : std::vector<std::u16string>{});
    CEquationMetrics metrics;
    // GetMetrics is what brings the layout about here. It comes after two speech calls, so the
    // layout meets faults that have already been reported.
    ASSERT_EQ(renderer.GetMetrics(&metrics), S_OK);
    // The text in the metrics belongs to the caller, who has to free it.
    SysFreeString(metrics.text);
    (void)renderer.GetSpeechString(&settings, &speech);
    EXPECT_EQ(validation(renderer), collect ? expected : std::vector<std::u16string>{});
  }
}

// Three failed loads on one renderer leave three entries, because a later load doesn't clear those
// of an earlier one. The list is then read repeatedly with different capacities, which works
// because GetErrors copies and doesn't empty it.
TEST_F(RendererTest, GetErrorsCopiesWhatFitsAndSaysWhetherAllDid) {
  IEqnLibEquation& renderer = Renderer();
  EXPECT_EQ(Load(u"<math><mi>x</mi>"), E_FAIL);
  EXPECT_EQ(Load(u"<html></html>"), E_FAIL);
  EXPECT_EQ(Load(u"<math><mn>1</mn>"), E_FAIL);
  int32_t count = 0;
  // Null arrays with capacity 0 are the way to ask for the count alone. S_FALSE then says that
  // entries were left uncopied.
  EXPECT_EQ(renderer.GetErrors(nullptr, nullptr, 0, &count), S_FALSE);
  ASSERT_EQ(count, 3);

  const struct {
    int32_t capacity;
    HRESULT expected;
    int copied;
  } cases[] = {{3, S_OK, 3}, {5, S_OK, 3}, {2, S_FALSE, 2}, {0, S_FALSE, 0}};
  for (const auto& c : cases) {
    // The 7s and null pointers mark slots that GetErrors hasn't touched. Five slots leave room to
    // see a write past the three entries even at capacity 5.
    int32_t codes[5] = {7, 7, 7, 7, 7};
    BSTR messages[5] = {};
    int32_t reported = -1;
    EXPECT_EQ(renderer.GetErrors(codes, messages, c.capacity, &reported), c.expected) << c.capacity;
    // The reported count is the total, not the number copied: with capacity 2 it's still 3, which
    // tells the caller how much room to make.
    EXPECT_EQ(reported, 3);
    const int32_t expectedCodes[3] = {kStatusParseError, kStatusNoMathElement, kStatusParseError};
    for (int i = 0; i < 5; ++i) {
      if (i < c.copied) {
        EXPECT_EQ(codes[i], expectedCodes[i]) << c.capacity;
        // Entry 1 comes from the text without a math element and has no message, so its slot stays
        // null while its neighbours hold parser messages.
        EXPECT_EQ(messages[i] != nullptr, i != 1) << c.capacity;
      } else {
        EXPECT_EQ(codes[i], 7) << "nothing beyond the capacity";
        EXPECT_EQ(messages[i], nullptr);
      }
      // The copied messages belong to the caller. SysFreeString accepts null, so untouched slots
      // need no check.
      SysFreeString(messages[i]);
    }
  }
  EXPECT_EQ(renderer.ClearErrors(), S_OK);
  EXPECT_TRUE(ReadStatus(renderer).empty());
}

TEST_F(RendererTest, AFailedSaveLeavesAnEarlierFileAsItWas) {
  IEqnLibEquation& renderer = Renderer();
  const std::filesystem::path target = Scratch() / "earlier.png";
  { std::ofstream(target, std::ios::binary) << "earlier image"; }
  CComBSTR png(u"PNG");
  CComBSTR path(target.u16string().c_str());
  // The save fails after a valid path was given, which is the moment when a careless writer would
  // already have truncated the target.
  EXPECT_EQ(renderer.SaveImage(png, path, nullptr, 2), E_FAIL) << "no MathML";
  EXPECT_EQ(ReadFile(target), "earlier image");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Scratch()), std::filesystem::directory_iterator()), 1)
      << "no temporary file is left behind";

  CComBSTR missing((Scratch() / "no-such-folder" / "x.png").u16string().c_str());
  // There is still no MathML, yet the answer is E_ACCESSDENIED and not E_FAIL: an unusable
  // destination is noticed before the missing expression. The null path below gets the same
  // answer.
  EXPECT_EQ(renderer.SaveImage(png, missing, nullptr, 2), E_ACCESSDENIED);
  CComBSTR folder(Scratch().u16string().c_str());
  EXPECT_EQ(renderer.SaveImage(png, folder, nullptr, 2), E_FAIL) << "no MathML, and a folder is no file";
  EXPECT_EQ(renderer.SaveImage(png, nullptr, nullptr, 2), E_ACCESSDENIED);
}

TEST_F(RendererTest, OutputsWithoutMathMLFail) {
  IEqnLibEquation& renderer = Renderer();
  CEquationMetrics metrics;
  EXPECT_EQ(renderer.GetMetrics(&metrics), E_FAIL);
  CComBSTR text;
  EXPECT_EQ(renderer.GetMetricsText(&text), E_FAIL);
  // The code differs from the E_FAIL that GetEPS gives before options are set, so the two states
  // can be told apart.
  EXPECT_EQ(renderer.GetEPS(&text, 2), E_UNEXPECTED);
  EXPECT_EQ(Text(text), u"");
  EXPECT_EQ(renderer.Layout(), E_FAIL);
  int32_t font[2];
  EXPECT_EQ(renderer.GetFontMetrics(font), E_FAIL);
  VARIANT data;
  VariantInit(&data);
  CComBSTR gif(u"GIF");
  EXPECT_EQ(renderer.GetImageData(gif, &data, nullptr, 1), E_FAIL);
  // The VARIANT must stay empty on failure, so the caller has nothing to clear.
  EXPECT_EQ(data.vt, VT_EMPTY);
  // Mouse input with nothing loaded is no error, unlike the outputs above.
  EXPECT_EQ(renderer.MouseDown(1, 1, nullptr, 0), S_OK);
  EXPECT_EQ(renderer.MouseUp(1, 1, nullptr, 0), S_OK);
  EXPECT_EQ(renderer.Draw(nullptr, nullptr, 0), E_INVALIDARG);

  // A preset text shows that a failed lookup leaves the caller's string alone instead of clearing
  // it.
  CComBSTR annotation(u"unchanged");
  EXPECT_EQ(renderer.GetAnnotation("Calvane-ZRQP", &annotation), E_FAIL);
  EXPECT_EQ(Text(annotation), u"unchanged");
  EXPECT_EQ(renderer.GetAnnotation(nullptr, &annotation), E_POINTER);
  EXPECT_EQ(renderer.GetAnnotation("x", nullptr), E_POINTER);
  EXPECT_EQ(renderer.ShowBrailleDialog(), S_OK) << "the dialog shows the error text";
}

// Unlike the other outputs, GetData succeeds without MathML and delivers a readable message as the
// data, so a caller can't take S_OK as proof of an expression.
TEST_F(RendererTest, GetDataWithoutMathMLGivesTheErrorText) {
  IEqnLibEquation& renderer = Renderer();
  FORMATETC format{static_cast<CLIPFORMAT>(CF_TEXT), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium{};
  CMathMLOutputOptions options;
  ASSERT_EQ(renderer.GetData(&format, &medium, &options), S_OK);
  // The pointer is valid only while the block is locked, so the text is compared before
  // GlobalUnlock and before the medium is released.
  const char* text = static_cast<const char*>(Platform::GlobalLock(medium.hGlobal));
  EXPECT_STREQ(text, "Sondrel: Error in MathML generation.");
  Platform::GlobalUnlock(medium.hGlobal);
  ReleaseStgMedium(&medium);
}

// No MathML is loaded, which by itself makes GetMetrics answer E_FAIL and GetEPS E_UNEXPECTED.
// E_POINTER therefore shows that the null check runs before the state check.
TEST_F(RendererTest, SlotsCheckTheirOutPointers) {
  IEqnLibEquation& renderer = Renderer();
  EXPECT_EQ(renderer.GetNodeCount(nullptr), E_POINTER);
  EXPECT_EQ(renderer.GetReserved2(nullptr), E_POINTER);
  int32_t reserved = -1;
  EXPECT_EQ(renderer.GetReserved2(&reserved), S_OK);
  EXPECT_EQ(reserved, 0);
  EXPECT_EQ(renderer.GetMetrics(nullptr), E_POINTER);
  EXPECT_EQ(renderer.GetMetricsText(nullptr), E_POINTER);
  EXPECT_EQ(renderer.GetEPS(nullptr, 2), E_POINTER);
  EXPECT_EQ(renderer.GetFontMetrics(nullptr), E_POINTER);
  CSpeechSettings settings;
  EXPECT_EQ(renderer.GetSpeechString(&settings, nullptr), E_POINTER);
  EXPECT_EQ(renderer.HighlightBookmark(nullptr), E_POINTER);
  EXPECT_EQ(renderer.SetOptions(nullptr), E_POINTER);
  EXPECT_EQ(renderer.SetMathElement(nullptr, nullptr), E_INVALIDARG);
}

TEST_F(RendererTest, SpeechAndTranslatorsWithoutTheirLibraries) {
  IEqnLibEquation& renderer = Renderer();
  CSpeechSettings settings;
  CComBSTR speech;
  EXPECT_EQ(renderer.GetSpeechString(&settings, &speech), E_FAIL) << "no MathML";
  EXPECT_EQ(renderer.LoadSpeechRules("/nowhere", nullptr), E_NOTIMPL);
  CComBSTR bookmark(u"268436736");
  EXPECT_EQ(renderer.HighlightBookmark(bookmark), E_FAIL) << "no highlighter";

  // S_FALSE is a success code, so SUCCEEDED would take it for a yes; callers must compare with
  // S_OK.
  EXPECT_EQ(renderer.HasTranslators(), S_FALSE);
  CComBSTR translated;
  EXPECT_EQ(renderer.TranslateMathML(0, &translated), E_FAIL);
  EXPECT_EQ(renderer.TranslateMathML(0, nullptr), E_POINTER);
  CComPtr<IEnumString> translations;
  // Without translators there is still an enumerator, only an empty one. Next answers S_FALSE
  // because it delivered fewer than the one string asked for.
  ASSERT_EQ(renderer.GetTranslations(&translations), S_OK);
  LPOLESTR next = nullptr;
  EXPECT_EQ(translations->Next(1, &next, nullptr), S_FALSE);
  CComBSTR current;
  EXPECT_EQ(renderer.GetCurrentTranslation(&current), S_OK);
  EXPECT_EQ(Text(current), u"");
}

// Replacing a host and destroying the renderer are the two moments when a counted reference would
// be given back; both pass without a Release. The host's owner must therefore keep it alive as
// long as the renderer may use it.
TEST_F(RendererTest, TheHostIsKeptButNeverReleased) {
  CountingHost first;
  CountingHost second;
  CMathMLRender& render = Render();
  EXPECT_EQ(render.SetHost(&first), S_OK);
  EXPECT_EQ(render.SetHost(&second), S_OK);
  EXPECT_EQ(render.GetEquation().GetHost(), &second);
  // This has to happen while both hosts are in scope, so that a Release made during destruction
  // would be counted. The reference render must not be used after it.
  Renderer(false);  // releases the first renderer
  EXPECT_EQ(first.released + second.released, 0);
}

// The renderer is created outside the fixture, so the test itself must release it. Its state is
// the barest possible, with neither options nor MathML set by the test, and passing means that the
// release gets through it.
TEST_F(RendererTest, ARendererThatNeverHadMathMLIsReleased) {
  IEqnLibEquation* renderer = CreateMathMLRender();
  ASSERT_NE(renderer, nullptr);
  renderer->Release();
  Renderer(false);
}

}  // namespace
