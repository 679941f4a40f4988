// Tests of the equation object's loading and speech: where the math element may stand, what a
// failed load leaves, options after a load, the node count and node serials, the host's
// entities, the speech string through a registered speech library, and the one highlighter of
// the process: bound to one equation, refused to others, discarded by any load.

#include "renderer/equation/MathMLEquation.h"

#include <gtest/gtest.h>

#include "renderer/equation/MathMLRender.h"
#include "renderer/equation/SpeechBookmark.h"
#include "renderer/equation/SpeechServices.h"
#include "renderer/records/RenderOptions.h"
#include "renderer/records/SpeechSettings.h"
#include "renderer/tests/RendererTestSupport.h"
#include "layout/base/EqnNode.h"
#include "layout/base/RenderAttrKeys.h"
#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/input/MathMLWriter.h"
#include "framework/text/StringStream.h"
#include "mathml/tree/MathNode.h"
#include "windowing/transfer/Clipboard.h"
#include "platform/Clipboard.h"
#include "platform/GlobalMemory.h"
#include "platform/Ole.h"

namespace {

using Ulvo::Testing::ReadStatus;
using Ulvo::Testing::RendererTest;
using Ulvo::Testing::Text;

// Speaks the tag of the first leaf.
bool SpeakFirstLeaf(const CMathMLNode& root, Ulvo::CWString& text, const CSpeechSettings&) {
  // Follows first children down from the root, so math/mfrac/mi gives "mi". A root without
  // children would give its own tag.
  const CMathMLNode* node = &root;
  while (node->GetFirstChild() != nullptr) node = node->GetFirstChild();
  text = node->GetTagName();
  return true;
}

// Installs a stub speech library around each test. Both the library and the highlighter are shared
// by the whole process, so TearDown has to clear them or they would leak into the next test.
class EquationSpeechTest : public RendererTest {
 protected:
  void SetUp() override {
    RendererTest::SetUp();
    SSpeechServices services;
    services.computeSpeechString = &SpeakFirstLeaf;
    // The struct is local to SetUp, so the tests depend on this call not holding on to the
    // pointer.
    SetSpeechServices(&services);
  }
  void TearDown() override {
    // The highlighter refers to an equation, so it goes first, before the base class tears down
    // the renderer that owns that equation.
    DestroySpeechHighlighter(false);
    SetSpeechServices(nullptr);
    RendererTest::TearDown();
  }

  // A nonzero group mask makes GetSpeechString create the highlighter; with default settings it
  // creates none.
  static CSpeechSettings Highlighting() {
    CSpeechSettings settings;
    settings.groupMasks[0] = 1;
    return settings;
  }
};

// The math element may be the root, in either case and with or without the namespace, or sit
// inside nested html elements. It is refused when a head element comes before it, and a text
// without math fails as well.
TEST_F(RendererTest, TheMathElementMayStandUnderHtmlWrappers) {
  const struct {
    const char16_t* mathml;
    HRESULT expected;
  } cases[] = {
      {u"<math><mi>x</mi><mo>+</mo><mn>1</mn></math>", S_OK},
      {u"<MATH><mi>x</mi></MATH>", S_OK},
      {u"<html><math><mi>x</mi></math></html>", S_OK},
      {u"<html><html><math><mi>x</mi></math></html></html>", S_OK},
      {u"<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><mi>x</mi></math>", S_OK},
      {u"<html><head/><math/></html>", E_FAIL},
      {u"<mrow><mi>x</mi></mrow>", E_FAIL},
  };
  for (const auto& c : cases) {
    Renderer();
    EXPECT_EQ(Load(c.mathml), c.expected) << Text(CComBSTR(c.mathml)).size();
    const CMathMLEquation& equation = Render().GetEquation();
    // Success and a root go together: a refused text must leave no tree behind.
    EXPECT_EQ(equation.GetMathMLRoot() != nullptr, c.expected == S_OK);
    if (c.expected == S_OK) {
      EXPECT_GT(equation.GetNodeCount(), 1);
      // A successful load reports nothing through the status.
      EXPECT_TRUE(ReadStatus(Render()).empty());
    }
  }
}

// Two kinds of failure differ. Text that does not parse leaves the earlier tree in place, while
// text that parses but holds no math element drops it.
TEST_F(RendererTest, AFailedLoadLeavesNothingButAnUnparsedTextKeepsTheTree) {
  ASSERT_EQ(Load(u"<math><mi>x</mi></math>"), S_OK);
  const CMathMLEquation& equation = Render().GetEquation();
  EXPECT_EQ(Load(u"<math><mi>x</mi>"), E_FAIL);
  EXPECT_NE(equation.GetMathMLRoot(), nullptr) << "the parse failed before anything was dropped";
  // The tree is built as the text is read: one that fails after much of it was built, links
  // and all, still leaves the loaded tree and its flags.
  ASSERT_EQ(Load(u"<math dir='rtl'><mi>x</mi></math>"), S_OK);
  // The root's address and the flags are kept to show that the same tree survives, not an equal
  // one built anew.
  const CMainMathMLNode* loaded = equation.GetMathMLRoot();
  const uint32_t flags = equation.GetContentFlags();
  // The mismatched end tag stands at the very end, after a link and an mstack have been read, so
  // the failure comes late in the building of the new tree.
  EXPECT_EQ(Load(u"<math><mrow href='#a'><mi>y</mi><mstack><mn>1</mn></mstack></mrow><mi>z</mo></math>"), E_FAIL);
  EXPECT_EQ(equation.GetMathMLRoot(), loaded);
  EXPECT_EQ(equation.GetContentFlags(), flags);
  // This text is well formed, so the load gets past parsing and the old tree is gone when the
  // missing math element is found.
  EXPECT_EQ(Load(u"<mtext>no math</mtext>"), E_FAIL);
  EXPECT_EQ(equation.GetMathMLRoot(), nullptr);
}

TEST_F(RendererTest, ALoadedTextKeepsNoElementTreeButWhatTheMathMLTreeTookFromIt) {
  ASSERT_EQ(Load(u"<math><semantics><mi>x</mi><annotation-xml encoding='SVG1.1'>"
                 u"<svg xmlns='http://www.w3.org/2000/svg'><g/></svg></annotation-xml></semantics></math>"),
            S_OK);
  CMainMathMLNode* root = const_cast<CMainMathMLNode*>(Render().GetEquation().GetMathMLRoot());
  ASSERT_NE(root, nullptr);
  // The root must not point back to the element it was read from.
  EXPECT_EQ(root->GetBehaviorSite(), nullptr);
  Ulvo::CString written;
  Ulvo::CStringStream stream(written);
  MMLOutputOptions options;
  // Compact output has no line breaks or indentation, so the svg can be searched for as one
  // unbroken string.
  options.compact = 1;
  ASSERT_TRUE(WriteMathML(*root->GetFirstChild(), stream, options));
  // The foreign markup is written from what the tree kept, not copied from the source: the single
  // quotes come back as double quotes and <g/> as <g></g>.
  EXPECT_NE(std::string(written.View()).find("<svg xmlns=\"http://www.w3.org/2000/svg\"><g></g></svg>"),
            std::string::npos)
      << written.GetText();
}

// New options replace the resolution and break width without a reload, and leave layout to a later
// call.
TEST_F(RendererTest, OptionsAfterALoadKeepTheTree) {
  ASSERT_EQ(Load(u"<math><mi>x</mi><mn>2</mn></math>"), S_OK);
  CMathMLEquation& equation = Render().GetEquation();
  CRenderOptions other(u"sans-serif", 20, 300, u"10cm");
  ASSERT_EQ(Render().SetOptions(&other), S_OK);
  ASSERT_NE(equation.GetMathMLRoot(), nullptr);
  EXPECT_EQ(equation.GetResolution(), 300);
  // The break width keeps the number as written, 10 for "10cm", without converting the unit.
  EXPECT_EQ(equation.GetBreakWidth().GetValue(), 10);
  EXPECT_FALSE(equation.IsLaidOut());

  // A resolution of 0 asks for the screen's own, which is expected to be 96.
  CRenderOptions screen(u"serif", 12, 0, u"0px");
  ASSERT_EQ(Render().SetOptions(&screen), S_OK);
  EXPECT_EQ(equation.GetResolution(), 96) << "the screen's resolution";
}

// Serials start at 1 with math and follow source order: mi is 2, mo 3, mn 4. Both 0 and 5 lie
// outside and give null.
TEST_F(RendererTest, NodeSerialsCountSourceNodesFromTheMathElement) {
  ASSERT_EQ(Load(u"<math><mi>x</mi><mo>+</mo><mn>1</mn></math>"), S_OK);
  const CMathMLEquation& equation = Render().GetEquation();
  EXPECT_EQ(equation.FindNodeByIndex(0), nullptr);
  ASSERT_NE(equation.FindNodeByIndex(1), nullptr);
  EXPECT_NE(dynamic_cast<const CMathNode*>(equation.FindNodeByIndex(1)), nullptr);
  ASSERT_NE(equation.FindNodeByIndex(4), nullptr);
  // Tags are compared by address, as each keyword is a single object.
  EXPECT_EQ(equation.FindNodeByIndex(4)->GetTag(), &TagKw::Mn);
  EXPECT_EQ(equation.FindNodeByIndex(5), nullptr);
}

TEST_F(RendererTest, TheHostAnswersEntitiesTheTablesDoNotKnow) {
  class CEntityHost final : public IEqnLibMathMLHost {
   public:
    // The host lives on the test's stack, so releasing it must not delete it.
    void Release() override {}
    // An unknown name is reported through found, not through the result: the call still returns
    // S_OK and leaves text alone.
    HRESULT GetHostText(const char* name, bool* found, Ulvo::CString* text) override {
      *found = std::string(name) == "qxdots";
      // The answer is UTF-8; the three bytes E2 80 A6 arrive in the node as the one character
      // U+2026.
      if (*found) *text = "\xE2\x80\xA6";
      return S_OK;
    }
    HRESULT GetHostValue(int32_t* value) override {
      *value = 0;
      return S_OK;
    }
  } host;
  Renderer();
  // The host has to be set before the load, because entities are resolved while the text is read.
  Render().SetHost(&host);
  ASSERT_EQ(Load(u"<math><mi>&qxdots;</mi></math>"), S_OK);
  const CMathMLNode* mi = Render().GetEquation().FindNodeByIndex(2);
  ASSERT_NE(mi, nullptr);
  EXPECT_EQ(mi->GetText().View(), u"\u2026");
}

// The stub walks math, mfrac, mi and returns the tag, so "mi" proves that the text came from the
// registered function.
TEST_F(EquationSpeechTest, TheSpeechStringComesFromTheSpeechLibrary) {
  ASSERT_EQ(Load(u"<math><mfrac><mi>a</mi><mi>b</mi></mfrac></math>"), S_OK);
  CSpeechSettings settings;
  CComBSTR speech;
  ASSERT_EQ(Render().GetSpeechString(&settings, &speech), S_OK);
  EXPECT_EQ(Text(speech), u"mi");
  EXPECT_EQ(GetSpeechHighlighter(), nullptr) << "no highlight group asked for";

  // With no library the call fails with E_NOTIMPL, leaves the caller's string as it was and
  // explains itself in one status entry.
  SetSpeechServices(nullptr);
  CComBSTR none(u"kept");
  EXPECT_EQ(Render().GetSpeechString(&settings, &none), E_NOTIMPL);
  EXPECT_EQ(Text(none), u"kept");
  const auto entries = ReadStatus(Render());
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].code, -4604);
  EXPECT_EQ(entries[0].message, u"speech output is not available");
}

// The first renderer's speech call creates the highlighter and binds it to that equation. The
// second renderer cannot use it, yet a load into the second still discards it.
TEST_F(EquationSpeechTest, TheHighlighterServesOneEquationUntilAnyLoad) {
  ASSERT_EQ(Load(u"<math><mi>a</mi></math>"), S_OK);
  CMathMLRender& first = Render();
  // Created outside the fixture, so the test sets its options, loads it and releases it at the
  // end.
  IEqnLibEquation* second = CreateMathMLRender();
  CRenderOptions options(u"serif", 12, 96, u"0px");
  ASSERT_EQ(second->SetOptions(&options), S_OK);
  CComBSTR text(u"<math><mi>b</mi></math>");
  ASSERT_EQ(second->SetMathML(text), S_OK);

  const CSpeechSettings settings = Highlighting();
  CComBSTR speech;
  ASSERT_EQ(first.GetSpeechString(&settings, &speech), S_OK);
  ASSERT_NE(GetSpeechHighlighter(), nullptr);
  // The cast turns the equation's address into that of its IHighlightTarget base, so that two
  // pointers of the same type are compared.
  EXPECT_EQ(&GetSpeechHighlighter()->GetEquation(), static_cast<IHighlightTarget*>(&first.GetEquation()));

  CComBSTR bookmark(u"268436736");
  EXPECT_EQ(second->HighlightBookmark(bookmark), E_FAIL) << "another renderer's highlighter";
  CComBSTR empty(u"");
  // An empty bookmark is refused even for the right renderer, but the highlighter stays.
  EXPECT_EQ(first.HighlightBookmark(empty), E_FAIL);
  EXPECT_NE(GetSpeechHighlighter(), nullptr);

  ASSERT_EQ(second->SetMathML(text), S_OK);
  EXPECT_EQ(GetSpeechHighlighter(), nullptr) << "loading into any renderer discards it";
  // The first renderer is refused now as well, although its own equation was never reloaded.
  EXPECT_EQ(first.HighlightBookmark(bookmark), E_FAIL);
  second->Release();
}

// Follows one annotation from the loaded text through GetAnnotation to the clipboard data in both
// a plain and a registered format.
TEST_F(RendererTest, TheEditorsAnnotationTravelsWithTheClipboardText) {
  std::u16string payload;
  for (int i = 0; i < 120; ++i) payload += u"xyz0123456789"[i % 13];
  const std::u16string mathml = u"<math><semantics><mi>x</mi><annotation encoding=\"Calvane-ZRQP\">"
                                u"Calvane@ZRQP@5@5@+= " + payload + u"@Tr9x@ end</annotation></semantics></math>";
  ASSERT_EQ(Load(mathml.c_str()), S_OK);
  CComBSTR other(u"unchanged");
  // An encoding the equation does not have fails and leaves the caller's string unchanged.
  EXPECT_EQ(Render().GetAnnotation("TeX", &other), E_FAIL);
  EXPECT_EQ(Text(other), u"unchanged");
  CComBSTR annotation(u"old");
  ASSERT_EQ(Render().GetAnnotation("Calvane-ZRQP", &annotation), S_OK);
  EXPECT_NE(Text(annotation).find(payload), std::u16string::npos);

  CMathMLOutputOptions options;
  options.xmlDeclaration = 1;
  FORMATETC unicode{static_cast<CLIPFORMAT>(CF_UNICODETEXT), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium{};
  ASSERT_EQ(Render().GetData(&unicode, &medium, &options), S_OK);
  const std::u16string text(static_cast<const char16_t*>(Platform::GlobalLock(medium.hGlobal)));
  Platform::GlobalUnlock(medium.hGlobal);
  ReleaseStgMedium(&medium);
  // A search limited to position 0 tests how the text begins. The declaration was requested, but
  // CF_UNICODETEXT leaves it out.
  EXPECT_EQ(text.rfind(u"<math>", 0), 0u) << "never a declaration";
  // The 120 characters split into 50, 50 and 20 again. The annotation ends in "@Tr9x@ end", and
  // the block must stop at "@Tr9x@", dropping the rest.
  const std::u16string block = u"<!-- Calvane@ZRQP@5@5@+= -->\r\n<!-- " + payload.substr(0, 50) + u" -->\r\n<!-- " +
                               payload.substr(50, 50) + u" -->\r\n<!-- " + payload.substr(100) + u"@Tr9x@ -->\r\n";
  // Keeps the subtraction below from wrapping around when the text is shorter than the block.
  ASSERT_GE(text.size(), block.size());
  EXPECT_EQ(text.substr(text.size() - block.size()), block);

  FORMATETC registered{static_cast<CLIPFORMAT>(Ulvo::GetMathMLClipboardFormat()), nullptr, DVASPECT_CONTENT, -1,
                       TYMED_HGLOBAL};
  ASSERT_EQ(Render().GetData(&registered, &medium, &options), S_OK);
  const auto* bytes = static_cast<const uint8_t*>(Platform::GlobalLock(medium.hGlobal));
  EXPECT_EQ(bytes[0], 0xFF);
  EXPECT_EQ(bytes[1], 0xFE);
  // Skips the two bytes of the mark and reads UTF-16 up to the terminator, so the text must begin
  // with the declaration, directly followed by math.
  const std::u16string marked(reinterpret_cast<const char16_t*>(bytes + 2));
  Platform::GlobalUnlock(medium.hGlobal);
  ReleaseStgMedium(&medium);
  EXPECT_EQ(marked.rfind(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><math>", 0), 0u);
}

// The order matters: lay out, ask for speech to create the highlighter, then send bookmarks. The
// clear-all bookmark takes away the colours and the highlighter together.
TEST_F(EquationSpeechTest, ABookmarkColoursItsNodeUntilTheClearAllBookmark) {
  ASSERT_EQ(Load(u"<math><mi>x</mi><mo>+</mo><mn>1</mn></math>"), S_OK);
  ASSERT_EQ(Render().Layout(), S_OK);
  CSpeechSettings settings = Highlighting();
  // The colour at index 1 is the one expected back as the node's background fill.
  settings.highlightColors[1] = RGB(1, 2, 3);
  CComBSTR speech;
  ASSERT_EQ(Render().GetSpeechString(&settings, &speech), S_OK);
  CMathMLEquation& equation = Render().GetEquation();
  // Serial 3 is mo, after math and mi. The pointer is fetched once and used after both bookmarks,
  // so laying out again must keep the same node object.
  const CEqnNode* mo = equation.FindNodeByIndex(3)->GetEqnNode();
  ASSERT_NE(mo, nullptr);

  // The 3 is the serial of the node to colour, matching the lookup of mo above.
  const Ulvo::CWString background = FormatBookmark(false, true, false, false, 3, 0);
  CComBSTR bookmark(background.GetText());
  ASSERT_EQ(Render().HighlightBookmark(bookmark), S_OK);
  EXPECT_TRUE(equation.IsLaidOut()) << "laid out again";
  // The qualified call uses the attribute list's own Has, whatever CEqnNode may declare under that
  // name.
  EXPECT_TRUE(mo->CRenderAttrList::Has(RenderAttr::BkgndFill));
  EXPECT_EQ(mo->GetRenderAttr(RenderAttr::BkgndFillColor).GetColor(), RGB(1, 2, 3));

  CComBSTR clearAll(FormatCurrentBookmark().GetText());
  ASSERT_EQ(Render().HighlightBookmark(clearAll), S_OK);
  EXPECT_FALSE(mo->CRenderAttrList::Has(RenderAttr::BkgndFill));
  // The fill flag and its colour must both go, or a leftover colour would stay on the node.
  EXPECT_FALSE(mo->CRenderAttrList::Has(RenderAttr::BkgndFillColor));
  EXPECT_EQ(GetSpeechHighlighter(), nullptr) << "the clear-all bookmark ends the highlighter";
  // The bookmark that worked before now fails, since no highlighter is left to serve it.
  EXPECT_EQ(Render().HighlightBookmark(bookmark), E_FAIL);
}

}  // namespace
