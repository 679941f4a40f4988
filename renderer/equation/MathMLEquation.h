// renderer/equation/MathMLEquation.h: CMathMLEquation, the state behind one renderer: the MathML
// tree of one expression, the environment built from the options, the resolution and break
// width, the layout tree built and laid out on demand, and the equation's own status entries.
// It parses MathML text, draws, routes mouse events, produces the speech string and serves the
// highlighter; its exports (images, EPS, metrics, MathML text) are in the same class.
//
// States: empty (no MathML tree) -> loaded (a tree) -> built (a layout tree) -> laid out. Every
// load drops both trees; new options drop the layout tree; a new resolution, break width or
// environment only resets its layout.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "renderer/equation/IEqnLibEquation.h"
#include "renderer/equation/IMathMLTextSource.h"
#include "renderer/equation/RenderStatus.h"
#include "renderer/equation/SpeechHighlighter.h"
#include "mathml/input/BuildBound.h"
#include "mathml/input/MathTreeEquation.h"
#include "mathml/values/Distance.h"
#include "platform/Com.h"
#include "platform/Gdi.h"

namespace Ulvo {
class CCanvas;
class CRect;
struct IHTMLElement;
struct IElementBehaviorSite;
}  // namespace Ulvo

struct FORMATETC;
struct STGMEDIUM;
struct IEqnLibMouseHost;
struct CEquationMetrics;
class CAmbientEnvironment;
class CMainEqnNode;
class CMainMathMLNode;
class CMathMLNode;
class CRenderOptions;
class CSpeechSettings;

/// Image formats of SaveImage and GetImageData.
enum class EImageFormat { kGIF, kPNG };

class CMathMLEquation final : public IMathMLTextSource, public IHighlightTarget, public IMathTreeEquation {
 public:
  /// Empty: no trees, no environment, resolution 0, break width 1024 px.
  CMathMLEquation();
  ~CMathMLEquation();
  CMathMLEquation(const CMathMLEquation&) = delete;
  CMathMLEquation& operator=(const CMathMLEquation&) = delete;

  // Options.

  /// Drops the layout tree, takes the resolution (0: the screen's) and the line-break width,
  /// and builds a new environment. E_FAIL when none could be built; E_POINTER for null.
  HRESULT SetOptions(const CRenderOptions* options);
  /// Not owned.
  HRESULT SetHost(IEqnLibMathMLHost* host);
  IEqnLibMathMLHost* GetHost() const { return m_host; }
  /// A different value resets the layout.
  void SetResolution(int32_t dpi);
  void SetBreakWidth(const Ulvo::CDistance& width);
  /// Resets the layout and takes the environment.
  void SetEnvironment(std::unique_ptr<CAmbientEnvironment> environment);

  // Loading.

  /// Parses the text (null reads as empty) and builds the MathML tree of its math element,
  /// which may stand under html wrappers. A parse failure records -4605 with the parser's
  /// text, no usable element -4606; both E_FAIL. CO_E_CLASS_CREATE_FAILED without a reader.
  HRESULT SetMathML(BSTR text);
  /// The outputs the next texts are read for (EBuildOutputs; 0, the default, for any): when
  /// only a bitmap and a speech string are asked, and the text read so far shows each can only
  /// be refused, its tree is not kept. SetMathML then succeeds with no tree, and the bitmap's
  /// layout and the speech string give their refusals ("image too large: ...", "expression
  /// too large to speak: ...").
  void SetOutputsAsked(uint32_t outputs) { m_outputsAsked = outputs; }
  /// The MathML tree of an element whose local name is "math" (any letter case).
  /// E_INVALIDARG for null; E_FAIL without options, for another element or when building
  /// fails (the equation is then empty).
  HRESULT SetMathElement(Ulvo::IHTMLElement* element, Ulvo::IElementBehaviorSite* site, bool fromDocument);
  /// Drops both trees and the process's highlighter (whichever equation it serves).
  void DropMathML();
  /// What the read of the last text refused, when it kept no tree for that.
  const std::optional<SBuildRefusal>& GetReadRefusal() const { return m_readRefusal; }

  // Layout and drawing.

  /// Builds the layout tree when there is none; a failure leaves none.
  void EnsureBuilt();
  /// Builds when needed and lays out once. E_FAIL without a MathML tree or when building or
  /// laying out fails (the layout tree is then dropped).
  HRESULT Layout();
  /// Gives each too-wide message of the last layout the image's width and the width to fit, in
  /// the pixels of an image laid out at `factor` times its resolution and reduced.
  void NameTooWideWidths(int32_t factor);
  /// Resets the layout and lays out again.
  HRESULT Invalidate();
  /// Draws on a device context of the GDI stand-in. E_INVALIDARG for null, E_FAIL when not
  /// laid out.
  HRESULT Draw(HDC dc, const RECT* clip, uint32_t flags);
  /// Backgrounds, then the nodes; lays out first when needed.
  void DrawOnCanvas(Ulvo::CCanvas& canvas, const Ulvo::CRect& clip, uint32_t flags);
  /// A button going down (kind 0) or up (kind 1) at a device point. E_FAIL when not laid out.
  /// An event after which the host was told of a highlight or toggle drops the layout tree so
  /// that the next output rebuilds it.
  HRESULT MouseEvent(int32_t kind, int32_t x, int32_t y, IEqnLibMouseHost* host, uint32_t keys);

  // Speech.

  /// E_FAIL without a MathML tree; a highlighter bound to this equation is made first when a
  /// highlight group is wanted. The speech library's failure (E_NOTIMPL without one). While
  /// collecting without a layout tree, the tree's validation messages join the status first,
  /// as a layout would give them.
  HRESULT GetSpeechString(const CSpeechSettings* settings, BSTR* text);
  /// E_FAIL unless this equation's highlighter exists and the text is not empty.
  HRESULT HighlightBookmark(BSTR bookmark);

  // Status.

  /// Empties the layout tree's collection and the own list.
  HRESULT ClearErrors();
  HRESULT SetCollectErrors(bool collect);
  /// The message (null allowed) now belongs to the list.
  void AddStatus(int32_t code, std::unique_ptr<Ulvo::CWString> message);
  const CEquationStatusList& GetOwnStatus() const { return m_status; }
  /// The layout tree's collection followed by the own list when there is a tree, else the own
  /// list; see CopyLayoutStatus and CEquationStatusList::CopyTo.
  HRESULT GetErrors(int32_t* codes, BSTR* messages, int32_t capacity, int32_t* count) const;

  // Exports.

  /// The box, descent, extents and smallest font size of the laid-out equation (laying out
  /// first when needed), with the metrics text at `scale`. E_FAIL when no layout can be made.
  HRESULT GetMetrics(int32_t scale, CEquationMetrics* metrics);
  HRESULT GetMetricsText(int32_t scale, BSTR* text);
  /// The base font's ascent and descent at the main node's font size. E_FAIL without an
  /// environment or layout tree.
  HRESULT GetFontMetrics(int32_t* values);
  /// The image into a file, written whole to a temporary sibling which then replaces the
  /// target, so a failure leaves an earlier file as it was. E_FAIL without options or layout;
  /// E_INVALIDARG for a format other than "GIF" or "PNG" (any letter case); E_ACCESSDENIED
  /// when the file cannot be written.
  HRESULT SaveImage(BSTR format, BSTR path, CEquationMetrics* metrics, uint32_t flags);
  /// The image bytes as a VT_ARRAY | VT_UI1 variant. E_INVALIDARG for a null variant.
  HRESULT GetImageData(BSTR format, VARIANT* data, CEquationMetrics* metrics, uint32_t flags);
  /// The image bytes. E_FAIL when there is nothing to draw or the bitmap would be too large
  /// (then -4604 "image too large" is recorded, before anything is allocated).
  HRESULT RenderImage(EImageFormat format, std::vector<uint8_t>& bytes, CEquationMetrics* metrics, uint32_t flags);
  /// The EPS text; E_FAIL without options, when drawing fails or the canvas cannot close (no
  /// text then), E_UNEXPECTED when there is nothing to draw.
  HRESULT GetEPS(BSTR* text, uint32_t flags);

  /// The MathML text as clipboard data.
  HRESULT GetData(FORMATETC* format, STGMEDIUM* medium, const CMathMLOutputOptions* options);
  HRESULT WriteMathML(Ulvo::CStream& stream, const CMathMLOutputOptions& options) override;
  /// E_POINTER for a null argument; E_FAIL without MathML or such an annotation.
  HRESULT GetAnnotation(const char* encoding, BSTR* text) override;

  // Fields.

  /// Null while empty.
  const CMainMathMLNode* GetMathMLRoot() const { return m_root.get(); }
  const CAmbientEnvironment* GetEnvironment() const { return m_environment.get(); }
  /// Null while not built.
  CMainEqnNode* GetLayoutTree() const { return m_layoutTree.get(); }
  bool IsLaidOut() const { return m_laidOut; }
  int32_t GetResolution() const { return m_resolution; }
  const Ulvo::CDistance& GetBreakWidth() const { return m_breakWidth; }
  /// The MathML element nodes of the last build; 0 before.
  int32_t GetNodeCount() const { return m_nodeCount; }
  /// What the last build met (IMathTreeEquation::EContentFlag bits).
  uint32_t GetContentFlags() const { return m_contentFlags; }
  /// An integer no operation sets.
  int32_t GetReserved2() const { return m_reserved2; }
  /// The n-th source node (1-based, document order) from the math element; null for none.
  CMathMLNode* FindNodeByIndex(int32_t n) const;
  /// How many times the layout tree was laid out since it was built.
  int32_t GetLayoutCount() const { return m_layoutCount; }

  // IMathTreeEquation.
  void AddContentFlags(uint32_t flags) override { m_contentFlags |= flags; }
  void SetNodeCount(uint32_t count) override;
  /// The host's entity look-up; null without a host.
  IMathMLEntityHost* GetEntityHost() const override;

  // IHighlightTarget.
  bool FindBookmarkNode(uint32_t serial, SBookmarkNode& node) override;
  bool IsCharacterNode(const CEqnNode& node) const override;
  bool HasMathMLTree() const override { return m_root != nullptr; }
  HRESULT LayOutAgain() override;

 private:
  /// SetMathML's read; `bounded` reads with the bound of the outputs asked. `again` is set when
  /// the bound dropped a tree it then needed.
  HRESULT ReadMathML(std::u16string_view source, bool bounded, bool& again);
  /// Deletes the layout tree and unlinks the MathML nodes from it.
  void DropLayoutTree();
  void ResetLayout();
  /// While collecting, with no layout tree to say them: the tree's validation messages into the
  /// own list, once per tree.
  void ReportValidationWithoutLayout();
  /// Takes them out of the own list again.
  void ForgetValidationInStatus();
  /// Records -4604 with the text of the exception being handled.
  void RecordInternalError();
  /// The metrics of the laid-out tree, without text.
  void FillMetrics(CEquationMetrics& metrics) const;
  Ulvo::CWString FormatMetricsText(int32_t scale) const;
  HRESULT DrawEPS(Ulvo::CStream& stream);

  std::unique_ptr<CMainMathMLNode> m_root;
  std::unique_ptr<CAmbientEnvironment> m_environment;
  int32_t m_resolution = 0;
  Ulvo::CDistance m_breakWidth;
  IEqnLibMathMLHost* m_host = nullptr;
  std::unique_ptr<CMainEqnNode> m_layoutTree;
  bool m_laidOut = false;
  bool m_collect = false;
  CEquationStatusList m_status;
  // The validation messages of a tree spoken without layout, own-list entries from
  // m_validationFirst on; a layout built later says them itself.
  bool m_validationInStatus = false;
  size_t m_validationFirst = 0;
  size_t m_validationCount = 0;
  int32_t m_nodeCount = 0;
  int32_t m_reserved2 = 0;
  int32_t m_layoutCount = 0;
  /// Set while a bitmap export lays the tree out: no bitmap holds more pixels, or more on a side.
  int64_t m_inkAreaLimit = 0;
  int64_t m_imageSideLimit = 0;
  uint32_t m_contentFlags = 0;
  uint32_t m_outputsAsked = 0;
  std::optional<SBuildRefusal> m_readRefusal;
  class CHostEntityResolver;
  /// The host seen as the tree builder's entity resolver.
  std::unique_ptr<CHostEntityResolver> m_entityHost;
};
