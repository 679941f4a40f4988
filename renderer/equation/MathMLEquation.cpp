// renderer/equation/MathMLEquation.cpp: the equation object's state, loading, layout, drawing,
// mouse events, speech, highlighting and status entries.

#include "renderer/equation/MathMLEquation.h"

#include "renderer/equation/ReadBound.h"
#include "renderer/equation/SpeechServices.h"
#include "renderer/internal/EquationTrees.h"
#include "renderer/records/AmbientEnvironment.h"
#include "renderer/records/RenderOptions.h"
#include "renderer/records/SpeechSettings.h"
#include "layout/base/LayoutDriver.h"
#include "layout/base/MainEqnNode.h"
#include "layout/base/PixelRounding.h"
#include "layout/builders/RenderTreeBuilder.h"
#include "layout/nodes/CharEqnNode.h"
#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/input/ElementBehaviorSite.h"
#include "mathml/input/HTMLElement.h"
#include "mathml/input/KvContentHandler.h"
#include "mathml/input/MathMLBuild.h"
#include "mathml/input/MathMLText.h"
#include "mathml/input/MathTreeEquation.h"
#include "mathml/input/StreamedBuild.h"
#include "mathml/tree/IEqnLibMouseHost.h"
#include "mathml/tree/MathNode.h"
#include "graphics/canvas/PortCanvas.h"
#include "graphics/canvas/ScreenResolution.h"
#include "framework/app/ExecModule.h"
#include "framework/app/Global.h"
#include "platform/ComWrappers.h"

#include <algorithm>
#include <exception>
#include <string>

namespace {

// Only `text` is folded, so `lower` must already be in lower case: "MATH" matches u"math", but a
// `lower` of u"MATH" would match nothing that holds an ASCII letter. Letters outside A to Z are
// compared as they stand.
bool EqualsIgnoringAsciiCase(std::u16string_view text, std::u16string_view lower) {
  if (text.size() != lower.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (c != lower[i]) return false;
  }
  return true;
}

// A failed call and a null name both give the empty string, so a comparison with "math" simply
// fails and callers need no error path of their own.
std::u16string TagNameOf(Ulvo::IHTMLElement* element) {
  CComBSTR name;
  if (FAILED(element->get_tagName(&name)) || static_cast<BSTR>(name) == nullptr) return {};
  return {static_cast<BSTR>(name), name.Length()};
}

// Releases the parse's handler however SetMathML ends.
struct SHandlerRelease {
  void operator()(Ulvo::KvContentHandler* handler) const { handler->Release(); }
};

// Hands every call on to the caller's host and remembers whether a node reported a change of
// the expression (a highlight or an maction toggle), which the layout tree must follow.
class CChangeWatchingHost final : public IEqnLibMouseHost {
 public:
  explicit CChangeWatchingHost(IEqnLibMouseHost& host) : m_host(host) {}

  bool HasChanged() const { return m_changed; }

  HRESULT QueryInterface(REFIID iid, void** object) override { return m_host.QueryInterface(iid, object); }
  // Lives on the stack for one event.
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT Update(LONG code) override {
    // The change is noted before the call is forwarded, so it counts even when the host answers
    // with a failure.
    if (code == kUpdateHighlight || code == kUpdateToggle) m_changed = true;
    return m_host.Update(code);
  }
  HRESULT Navigate(BSTR link, LONG flags) override { return m_host.Navigate(link, flags); }
  HRESULT SetPressed(LONG pressed) override { return m_host.SetPressed(pressed); }
  HRESULT ShowTip(BSTR text) override { return m_host.ShowTip(text); }
  HRESULT QueryTip(LONG* answer) override { return m_host.QueryTip(answer); }
  HRESULT ShowStatus(BSTR text) override { return m_host.ShowStatus(text); }
  HRESULT QueryStatus(LONG* answer) override { return m_host.QueryStatus(answer); }

 private:
  IEqnLibMouseHost& m_host;
  bool m_changed = false;
};

}  // namespace

// The program's host answers the entity names the tables do not know.
class CMathMLEquation::CHostEntityResolver final : public IMathMLEntityHost {
 public:
  // Holds a bare reference without taking a count, so the host must stay alive as long as this
  // resolver is set on the equation.
  explicit CHostEntityResolver(IEqnLibMathMLHost& host) : m_host(host) {}

  HRESULT ResolveEntity(const char* name, bool& found, std::string& text) override {
    bool known = false;
    Ulvo::CString value;
    const HRESULT hr = m_host.GetHostText(name, &known, &value);
    // A name counts as found only when the call succeeded and the host also said it knows it;
    // otherwise the text is emptied, so nothing stale reaches the parser. The host's result is
    // returned unchanged either way.
    found = SUCCEEDED(hr) && known;
    text = found ? std::string(value.View()) : std::string();
    return hr;
  }

 private:
  IEqnLibMathMLHost& m_host;
};

CMathMLEquation::CMathMLEquation() : m_breakWidth(1024, &Ulvo::CDistanceUnit::kPx) {}

// DropMathML runs while every member still exists, because it has to clear links between the two
// trees and end the highlighter before the nodes go.
CMathMLEquation::~CMathMLEquation() {
  DropMathML();
  ClearErrors();
}

// The old environment goes first, so a failure further down leaves the equation with none, and
// loading then fails until options are accepted. A MathML tree already loaded is kept; only its
// layout tree is dropped.
HRESULT CMathMLEquation::SetOptions(const CRenderOptions* options) {
  if (options == nullptr) return E_POINTER;
  m_environment.reset();
  DropLayoutTree();
  // No resolution, or one that is no resolution at all, means the screen's.
  const int32_t dpi = options->resolution > 0 ? options->resolution : static_cast<int32_t>(Ulvo::GetScreenDpi());
  SetResolution(dpi);
  const BSTR width = options->lineBreakWidth;
  SetBreakWidth(Ulvo::CDistance(width != nullptr ? width : u""));
  // An exception must not cross the interface into the program: no environment is E_FAIL.
  std::unique_ptr<CAmbientEnvironment> environment;
  try {
    // Built into a local and handed over afterwards, so that a throwing constructor leaves the
    // member empty.
    environment = std::make_unique<CAmbientEnvironment>(*options);
  } catch (...) {
    environment.reset();
  }
  SetEnvironment(std::move(environment));
  return m_environment ? S_OK : E_FAIL;
}

HRESULT CMathMLEquation::SetHost(IEqnLibMathMLHost* host) {
  m_host = host;
  // The resolver is replaced together with the host, so it cannot go on referring to the previous
  // one. A null host leaves no resolver.
  m_entityHost.reset(host != nullptr ? new CHostEntityResolver(*host) : nullptr);
  return S_OK;
}

IMathMLEntityHost* CMathMLEquation::GetEntityHost() const { return m_entityHost.get(); }

void CMathMLEquation::SetNodeCount(uint32_t count) {
  // Clamped before the cast: a count of 3,000,000,000 is stored as 2,147,483,647 instead of
  // turning negative.
  m_nodeCount = static_cast<int32_t>(std::min<uint32_t>(count, INT32_MAX));
}

void CMathMLEquation::SetResolution(int32_t dpi) {
  // An unchanged value returns early, which keeps a finished layout. A changed one resets the
  // layout but keeps the layout nodes.
  if (dpi == m_resolution) return;
  ResetLayout();
  m_resolution = dpi;
}

void CMathMLEquation::SetBreakWidth(const Ulvo::CDistance& width) {
  if (width.IsEqual(m_breakWidth)) return;
  ResetLayout();
  m_breakWidth = width;
}

void CMathMLEquation::SetEnvironment(std::unique_ptr<CAmbientEnvironment> environment) {
  ResetLayout();
  m_environment = std::move(environment);
}

// At most two reads: the first may stop keeping the tree once the outputs asked for can only be
// refused. If that turns out to have been premature, the whole text is read again without the
// bound, and that second result is final.
HRESULT CMathMLEquation::SetMathML(BSTR text) {
  // Read where the caller holds it.
  const std::u16string_view source =
      text != nullptr ? std::u16string_view(text, SysStringLen(text)) : std::u16string_view();
  bool again = false;
  const HRESULT hr = ReadMathML(source, true, again);
  // What came after the refusal could overlap what came before: only the whole tree tells.
  return again ? ReadMathML(source, false, again) : hr;
}

HRESULT CMathMLEquation::ReadMathML(std::u16string_view source, bool bounded, bool& again) {
  again = false;
  // The tree is built as the text is read, into a record of its own: a text that fails to
  // parse leaves this equation as it was.
  CMathTreeEquationRecord record;
  // Set before the parse starts, since the tree is built while the text is read and entity names
  // come up on the way.
  record.host = GetEntityHost();
  std::unique_ptr<CStreamedMathBuild> streamed;
  std::unique_ptr<Ulvo::KvContentHandler, SHandlerRelease> handler;
  std::optional<CTokenBoxes> boxes;
  try {
    // Without an environment nothing is built during the parse. The text is still parsed, so
    // syntax errors and a missing math element are recorded, but the load then ends in
    // SetMathElement's E_FAIL.
    if (m_environment) {
      boxes.emplace(*m_environment, m_resolution);
      const std::optional<SBuildBound> bound =
          bounded ? MakeReadBound(m_outputsAsked, m_collect, *m_environment, *boxes) : std::nullopt;
      streamed = std::make_unique<CStreamedMathBuild>(record, *m_environment, m_environment->GetOpDictTable(),
                                                      bound ? &*bound : nullptr);
    }
    handler.reset(Ulvo::ParseMathMLUnits(source, streamed.get()));
  } catch (...) {
    return E_FAIL;
  }
  if (!handler) return CO_E_CLASS_CREATE_FAILED;
  // Up to this point and through the checks below, the equation's own trees are untouched; only
  // the status list grows. A parse failure without a message adds no entry.
  if (FAILED(handler->GetParseResult())) {
    if (!handler->GetErrorMessage().IsEmpty()) {
      AddStatus(kStatusParseError, std::make_unique<Ulvo::CWString>(handler->GetErrorMessage()));
    }
    return E_FAIL;
  }
  Ulvo::MyIHTMLElement* root = handler->GetRootElement();
  if (root == nullptr) return E_FAIL;
  Ulvo::IHTMLElement* element = FindMathElement(root);
  if (element == nullptr) {
    AddStatus(kStatusNoMathElement, nullptr);
    return E_FAIL;
  }
  // Stands ahead of the status entry below, so that a text read twice reports what lies beside its
  // math element once, from the second read.
  if (streamed && streamed->Took(element) && streamed->MustReadAgain()) {
    again = true;
    return E_FAIL;
  }
  // A second expression, or text after the first, is not read: said, so that it is not lost unseen.
  if (Ulvo::CWString beside = DescribeBesideMath(*root, element); !beside.IsEmpty())
    AddStatus(kStatusBesideMath, std::make_unique<Ulvo::CWString>(beside));
  HRESULT hr = E_FAIL;
  // Took tells whether the streamed build handled this very element. If it did not, the last
  // branch builds from the element tree instead.
  if (streamed && streamed->Took(element) && streamed->Refused()) {
    // Each output asked would be refused: there is no tree, only the refusal the outputs give.
    DropMathML();
    // Flags and refusal are stored after DropMathML, which clears the refusal; the other order
    // would lose it. S_OK with no tree is intended here: Layout and GetSpeechString give the
    // refusal later.
    m_contentFlags = record.contentFlags;
    m_readRefusal = streamed->GetRefusal();
    hr = S_OK;
  } else if (streamed && streamed->Took(element)) {
    // The element tree holds nothing of the math element's content: its tree is this or none.
    std::unique_ptr<CMainMathMLNode> built = streamed->TakeRoot();
    if (built) {
      try {
        // The old trees are dropped only now that a new root is in hand. The flags and node count
        // were gathered in the local record and are copied over with it.
        DropMathML();
        m_contentFlags = record.contentFlags;
        SetNodeCount(record.nodeCount);
        m_root = std::move(built);
        // No layout tree is left at this point; the call serves to clear the layout links of the
        // new root's nodes.
        DropLayoutTree();
        hr = S_OK;
      } catch (...) {
        DropMathML();
      }
    } else {
      DropMathML();
    }
  } else {
    auto* site = new Ulvo::FakeIElementBehaviorSite(element);
    // This reference keeps the site alive during the build. SetMathElement catches its own
    // exceptions, so the matching Release is reached on failure too.
    site->AddRef();
    hr = SetMathElement(element, site, false);
    site->Release();
  }
  // The element tree is this parse's own: nobody reads it once the MathML tree is built, and
  // kept it would cost more than both trees after it.
  if (m_root) m_root->ReleaseBehaviorSite();
  return hr;
}

HRESULT CMathMLEquation::SetMathElement(Ulvo::IHTMLElement* element, Ulvo::IElementBehaviorSite* site,
                                        bool fromDocument) {
  // Both argument checks come before anything is dropped, so these two failures leave a loaded
  // equation as it was. Later failures leave it empty.
  if (element == nullptr) return E_INVALIDARG;
  // The tree's root copies the environment's attributes.
  if (!m_environment) return E_FAIL;
  try {
    DropMathML();
    // AddContentFlags ORs bits in while the tree is built, so the flags must start from zero or
    // those of the previous expression would remain.
    m_contentFlags = 0;
    if (!EqualsIgnoringAsciiCase(TagNameOf(element), u"math")) return E_FAIL;
    m_root = BuildEquationMathMLTree(*this, element, site, *m_environment, fromDocument);
    DropLayoutTree();
    return m_root ? S_OK : E_FAIL;
  } catch (...) {
    DropMathML();
    return E_FAIL;
  }
}

void CMathMLEquation::DropMathML() {
  // Must come before the root is released, because dropping the layout tree walks the MathML tree
  // to clear its links.
  DropLayoutTree();
  m_root.reset();
  m_readRefusal.reset();
  m_validationInStatus = false;
  m_validationCount = 0;
  // Whichever equation the highlighter serves: its nodes must not outlive their tree.
  DestroySpeechHighlighter(true);
  m_laidOut = false;
}

void CMathMLEquation::DropLayoutTree() {
  // The order matters: highlighted nodes are forgotten and the MathML nodes' links cleared while
  // the layout nodes still exist, and only then is the tree deleted. Otherwise both would be left
  // pointing at freed nodes. Calling this again without a layout tree is harmless, and error paths
  // do so.
  ForgetHighlightedNodes(*this);
  if (m_root) CRenderTreeBuilder::ClearLayoutLinks(*m_root);
  m_layoutTree.reset();
  m_laidOut = false;
}

void CMathMLEquation::ResetLayout() {
  // The nodes stay and only their layout results are reset, so the next Layout skips the build.
  if (m_layoutTree) m_layoutTree->ResetSubtreeLayout();
  m_laidOut = false;
}

void CMathMLEquation::EnsureBuilt() {
  if (m_layoutTree) return;
  m_laidOut = false;
  if (!m_root) return;
  try {
    // Nothing below names this object: it acts through its lifetime, so it has to be created
    // before the build and stay in scope until it ends.
    const CTokenSizeLimit tokens(m_inkAreaLimit, static_cast<uint32_t>(m_resolution));
    m_layoutTree = BuildEquationLayoutTree(*m_root, m_collect);
    m_layoutCount = 0;
    // The layout tree now reports the validation messages itself; left in the own list, they would
    // appear twice in GetErrors.
    if (m_layoutTree) ForgetValidationInStatus();
  } catch (const SLayoutTooLarge&) {
    DropLayoutTree();
    // Passed on, unlike other failures, because Layout needs the exception's details to word the
    // "image too large" message.
    throw;
  } catch (...) {
    // Nodes built before the failure are gone: no MathML node may still point at one.
    DropLayoutTree();
  }
}

void CMathMLEquation::NameTooWideWidths(int32_t factor) {
  // A factor below 1 is turned away because it is used as a divisor below.
  if (!m_layoutTree || factor < 1) return;
  CMainEqnNode& root = *m_layoutTree;
  // The image holds the box's right column too, and a reduced image a part of a block as a pixel.
  const int64_t laidOut = int64_t{root.right} - root.left + 1;
  // Rounded up: at factor 4, a box from 0 to 999 is 1000 wide and gives (1000 + 3) / 4 = 250,
  // while one column more gives 251. The sum is taken in 64 bits so that extreme box edges do not
  // overflow.
  const int32_t imageWidth = ClampLength((laidOut + factor - 1) / factor);
  // Rounded down, so the width named as the one to fit is not larger than the real limit: 803 at
  // factor 4 gives 200.
  const int32_t width = GetLayoutWidth(root, m_breakWidth) / factor;
  for (size_t i = 0; i < root.GetMessageCount(); ++i) {
    if (root.GetMessageCode(i) != kStatusTooWide) continue;
    root.SetMessageText(i, std::make_unique<Ulvo::CWString>(GetTooWideMessage(imageWidth, width)));
  }
}

HRESULT CMathMLEquation::Layout() {
  // The text was read successfully but its tree was not kept, so the reason is recorded here, when
  // an image is actually asked for. Each further call records it again.
  if (!m_root && m_readRefusal && m_readRefusal->image) {
    AddStatus(kStatusInternalError, std::make_unique<Ulvo::CWString>(GetImageTooLargeMessage(*m_readRefusal)));
    return E_FAIL;
  }
  if (!m_root) return E_FAIL;
  try {
    EnsureBuilt();
    if (!m_layoutTree) return E_FAIL;
    // A repeated call with nothing changed does no work and leaves the layout count alone.
    if (!m_laidOut) {
      LayoutRenderTree(*m_layoutTree, m_breakWidth, static_cast<uint32_t>(m_resolution), m_inkAreaLimit,
                       m_imageSideLimit);
      NameTooWideWidths(1);
      // Set only after the layout and its messages are complete; an exception before this point
      // drops the tree instead.
      m_laidOut = true;
      ++m_layoutCount;
    }
    return S_OK;
  } catch (const SLayoutTooLarge& refusal) {
    DropLayoutTree();
    AddStatus(kStatusInternalError, std::make_unique<Ulvo::CWString>(GetImageTooLargeMessage(refusal)));
    return E_FAIL;
  } catch (...) {
    DropLayoutTree();
    return E_FAIL;
  }
}

HRESULT CMathMLEquation::Invalidate() {
  ResetLayout();
  return Layout();
}

HRESULT CMathMLEquation::LayOutAgain() {
  // Only the flag is cleared. Unlike Invalidate, this does not reset the nodes' own layout state
  // before the layout pass runs over them again.
  m_laidOut = false;
  return Layout();
}

HRESULT CMathMLEquation::Draw(HDC dc, const RECT* clip, uint32_t flags) {
  if (dc == nullptr) return E_INVALIDARG;
  // Unlike DrawOnCanvas, this does not lay out on demand: the caller must have called Layout since
  // the last change.
  if (!m_layoutTree || !m_laidOut) return E_FAIL;
  try {
    {
      // The inner block ends the canvas's life before the idle tasks run.
      Ulvo::COSPortCanvas canvas(dc);
      // The box's right and bottom are its last column and row, while the clip's are one past
      // them: a box from 0 to 99 gives a clip from 0 to 100.
      const Ulvo::CRect area = clip != nullptr
                                   ? Ulvo::CRect(clip->left, clip->top, clip->right, clip->bottom)
                                   : Ulvo::CRect(m_layoutTree->left, m_layoutTree->top, m_layoutTree->right + 1,
                                                 m_layoutTree->bottom + 1);
      DrawOnCanvas(canvas, area, flags);
    }
    if (Ulvo::CExecModule* module = Ulvo::GetExecModule()) module->RunIdleTasks(0);
    return S_OK;
  } catch (...) {
    return E_FAIL;
  }
}

void CMathMLEquation::DrawOnCanvas(Ulvo::CCanvas& canvas, const Ulvo::CRect& clip, uint32_t flags) {
  if (!m_laidOut) (void)Layout();
  // Layout's result was ignored above, so a failure shows here: nothing is drawn and the caller
  // gets no error from this call.
  if (!m_layoutTree || !m_laidOut) return;
  m_layoutTree->DrawBackgrounds(canvas, clip);
  m_layoutTree->DrawSubtree(canvas, clip, flags);
}

HRESULT CMathMLEquation::MouseEvent(int32_t kind, int32_t x, int32_t y, IEqnLibMouseHost* host, uint32_t keys) {
  if (!m_layoutTree || !m_laidOut) return E_FAIL;
  try {
    CMouseSdEvent event(kind, {x, y});
    if (host == nullptr) {
      m_layoutTree->HandleEvent(event, nullptr, keys);
      return S_OK;
    }
    CChangeWatchingHost watcher(*host);
    m_layoutTree->HandleEvent(event, &watcher, keys);
    // The tree is dropped only after HandleEvent has returned. Doing it from within the host's
    // Update would delete the nodes that are still handling the event.
    if (watcher.HasChanged()) DropLayoutTree();
    return S_OK;
  } catch (...) {
    return E_FAIL;
  }
}

HRESULT CMathMLEquation::GetSpeechString(const CSpeechSettings* settings, BSTR* text) {
  if (text == nullptr || settings == nullptr) return E_POINTER;
  // The counterpart of the check in Layout: the read kept no tree because of the limit on speech,
  // so the refusal is reported instead of a bare E_FAIL.
  if (!m_root && m_readRefusal && m_readRefusal->speech) return ReportRefusedSpeech(*m_readRefusal, m_status);
  if (!m_root) return E_FAIL;
  const uint32_t* masks = settings->groupMasks;
  // One bit set in any of the four masks is enough to want a highlighter. With all of them zero,
  // an existing highlighter is left as it is.
  if ((masks[0] | masks[1] | masks[2] | masks[3]) != 0) {
    try {
      CreateSpeechHighlighter(*this, *settings);
    } catch (...) {
      return E_FAIL;
    }
  }
  // With a layout tree present, its own collection already holds these messages.
  if (m_collect && !m_layoutTree) ReportValidationWithoutLayout();
  Ulvo::CWString speech;
  const HRESULT hr = ComputeRendererSpeechString(m_root.get(), *settings, speech, m_status);
  if (FAILED(hr)) return hr;
  // Allocated by length, so the string does not depend on a terminator. The caller's pointer is
  // written only on success and keeps its old value on each failure.
  BSTR result = SysAllocStringLen(speech.GetText(), static_cast<UINT>(speech.GetLength()));
  if (result == nullptr) return E_OUTOFMEMORY;
  *text = result;
  return S_OK;
}

HRESULT CMathMLEquation::HighlightBookmark(BSTR bookmark) {
  if (bookmark == nullptr) return E_POINTER;
  // The leading :: is needed: without it the name would find this member function instead of the
  // free one.
  return ::HighlightBookmark(*this, std::u16string_view(bookmark, SysStringLen(bookmark)));
}

bool CMathMLEquation::FindBookmarkNode(uint32_t serial, SBookmarkNode& found) {
  found = {};
  // Node numbers are signed, and a larger serial would turn negative in the cast below.
  if (serial > static_cast<uint32_t>(INT32_MAX)) return false;
  CMathMLNode* node = FindNodeByIndex(static_cast<int32_t>(serial));
  if (node == nullptr) return false;
  if (CEqnNode* layoutNode = node->GetEqnNode()) {
    found.layoutNode = layoutNode;
    const Ulvo::CWString& text = node->GetText();
    // A number of several characters can be drawn by a single layout node, and the count lets a
    // part of it be addressed: "123" gives 3, while "7" leaves the count as reset.
    if (node->GetEffectiveTag(true) == &TagKw::Mn && text.GetLength() >= 2 && IsCharacterNode(*layoutNode)) {
      found.digitCount = text.GetLength();
    }
    return true;
  }
  // The math element may have no layout node of its own; the root's node stands in for it, or else
  // the whole layout tree. For other nodes the result is true with a null layout node, meaning the
  // node exists but has nothing laid out to show.
  if (dynamic_cast<const CMathNode*>(node) != nullptr) {
    CEqnNode* rootNode = m_root->GetEqnNode();
    found.layoutNode = rootNode != nullptr ? rootNode : m_layoutTree.get();
  }
  return true;
}

bool CMathMLEquation::IsCharacterNode(const CEqnNode& node) const {
  return dynamic_cast<const CCharEqnNode*>(&node) != nullptr;
}

CMathMLNode* CMathMLEquation::FindNodeByIndex(int32_t n) const {
  // The search starts at the root's first child, so the root itself is not part of the numbering.
  if (!m_root || m_root->GetFirstChild() == nullptr) return nullptr;
  return m_root->GetFirstChild()->FindNodeByIndex(n);
}

HRESULT CMathMLEquation::ClearErrors() {
  if (m_layoutTree) m_layoutTree->ClearMessages();
  m_status.Clear();
  // The remembered position points into the list just emptied, so it is given up with it. The next
  // speech request may then report the tree's validation messages again.
  m_validationInStatus = false;
  m_validationCount = 0;
  return S_OK;
}

void CMathMLEquation::ReportValidationWithoutLayout() {
  if (m_validationInStatus || !m_root) return;
  m_validationInStatus = true;
  // The start is taken before reporting and the count afterwards as a difference: with 2 entries
  // present and 3 messages added, the range is first 2, count 3.
  m_validationFirst = m_status.GetCount();
  ReportValidationMessages(*m_root, [this](int32_t code, std::unique_ptr<Ulvo::CWString> text) {
    m_status.Add(code, std::move(text));
  });
  m_validationCount = m_status.GetCount() - m_validationFirst;
}

void CMathMLEquation::ForgetValidationInStatus() {
  if (!m_validationInStatus) return;
  // Removes just the remembered range, so entries added before or after it survive. This relies on
  // no earlier entry having been removed in between, which would shift the range.
  m_status.Erase(m_validationFirst, m_validationCount);
  m_validationInStatus = false;
  m_validationCount = 0;
}

HRESULT CMathMLEquation::SetCollectErrors(bool collect) {
  // Takes effect at the next build, bounded read or speech request; a layout tree already built is
  // not rebuilt for it.
  m_collect = collect;
  return S_OK;
}

void CMathMLEquation::AddStatus(int32_t code, std::unique_ptr<Ulvo::CWString> message) {
  m_status.Add(code, std::move(message));
}

HRESULT CMathMLEquation::GetErrors(int32_t* codes, BSTR* messages, int32_t capacity, int32_t* count) const {
  if (m_layoutTree) return CopyLayoutStatus(*m_layoutTree, m_status, codes, messages, capacity, count);
  return m_status.CopyTo(codes, messages, capacity, count);
}

// Must be called from within a catch block: the bare throw below rethrows the current exception to
// learn its type, and without one the program would terminate.
void CMathMLEquation::RecordInternalError() {
  Ulvo::CWString text;
  try {
    throw;
  } catch (const std::exception& e) {
    if (e.what() != nullptr && *e.what() != '\0') text.AssignMultiByte(e.what());
  } catch (...) {
  }
  // Covers exceptions not derived from std::exception as well as those whose text is null or
  // empty, so the entry has a message in each case.
  if (text.IsEmpty()) text = GetInternalErrorMessage(EInternalErrorMessage::kUnknownCause);
  AddStatus(kStatusInternalError, std::make_unique<Ulvo::CWString>(text));
}
