// renderer/equation/MathMLEquationExport.cpp: the equation object's exports: metrics, GIF and
// PNG images (supersampled when asked), EPS text and the MathML text.

#include "renderer/equation/MathMLEquation.h"

#include "renderer/equation/EquationMetrics.h"
#include "renderer/equation/ImageBackground.h"
#include "renderer/equation/ImageMetadataBuilder.h"
#include "renderer/equation/MathMLData.h"
#include "mathml/input/MathMLWriter.h"
#include "renderer/equation/Supersampling.h"
#include "renderer/internal/EquationTrees.h"
#include "renderer/records/AmbientEnvironment.h"
#include "layout/base/MainEqnNode.h"
#include "mathml/dictionaries/AttrKeywords.h"
#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/tree/MathNode.h"
#include "graphics/canvas/BitmapCanvas.h"
#include "graphics/canvas/EPSCanvas.h"
#include "graphics/images/Bitmap.h"
#include "graphics/images/Color.h"
#include "graphics/images/GIFWriter.h"
#include "graphics/images/PNGWriter.h"
#include "framework/app/ExecModule.h"
#include "framework/app/Global.h"
#include "framework/files/WholeFile.h"
#include "framework/text/FileStream.h"
#include "framework/text/MemStream.h"

#include <array>
#include <cstring>
#include <exception>

namespace {

// Turns one equation into its outputs: metric numbers and text, GIF or PNG bytes, EPS text, MathML
// text and annotation text. SaveImage and GetImageData both go through RenderImage, which lays out
// anew, fills the metrics, draws, reduces and encodes; GetEPS lays out and hands its stream to
// DrawEPS. Both paths may raise the resolution held by the equation itself, and CScaledResolution
// puts it back. FillMetrics, FormatMetricsText and DrawEPS read m_layoutTree without a test, so a
// successful layout has to come before them. WriteMathML and GetAnnotation work from m_root and
// need no layout.
bool ParseImageFormat(BSTR format, EImageFormat& parsed) {
  if (format == nullptr || SysStringLen(format) != 3) return false;
  char name[4] = {};
  for (int i = 0; i < 3; ++i) {
    const char16_t c = format[i];
    if (c >= 0x80) return false;
    name[i] = static_cast<char>(c >= u'a' && c <= u'z' ? c - u'a' + u'A' : c);
  }
  if (std::strcmp(name, "GIF") == 0) {
    parsed = EImageFormat::kGIF;
    return true;
  }
  if (std::strcmp(name, "PNG") == 0) {
    parsed = EImageFormat::kPNG;
    return true;
  }
  return false;
}

// The length is passed along, so the text is not cut at an embedded null. The caller owns the
// string, which is null when memory runs out.
BSTR MakeBSTR(const Ulvo::CWString& text) {
  return SysAllocStringLen(text.GetText(), static_cast<UINT>(text.GetLength()));
}

// Raises the equation's resolution by the supersampling factor for one export and restores it
// however the export ends (which resets the layout, so the next output is at the normal scale).
class CScaledResolution {
 public:
  // A factor of 1 touches nothing, so the layout is not reset for a plain export. With a factor of
  // 4, for instance, 96 becomes 384 until the object goes out of scope.
  CScaledResolution(CMathMLEquation& equation, int32_t factor) : m_equation(equation), m_factor(factor) {
    if (m_factor > 1) m_equation.SetResolution(m_equation.GetResolution() * m_factor);
  }
  // The division is exact because the constructor multiplied by the same factor; that holds as
  // long as nothing else sets the resolution during the scope.
  ~CScaledResolution() {
    if (m_factor > 1) m_equation.SetResolution(m_equation.GetResolution() / m_factor);
  }
  // A copy would divide the resolution a second time when it ended.
  CScaledResolution(const CScaledResolution&) = delete;
  CScaledResolution& operator=(const CScaledResolution&) = delete;

 private:
  CMathMLEquation& m_equation;
  int32_t m_factor;
};

void RunIdleTasksOnce() {
  if (Ulvo::CExecModule* module = Ulvo::GetExecModule()) module->RunIdleTasks(0);
}

// The annotation a child stands for: the one content conversion hid in a placeholder, or one
// left in the tree as it was read.
const CMathMLNode* AnnotationOf(const CMathMLNode& child) {
  // A placeholder without a content link yields null here, which the next line answers as no
  // annotation.
  const CMathMLNode* node = child.GetTag() == &TagKw::Placeholder ? child.GetContentLink() : &child;
  return node != nullptr && node->GetTag() == &TagKw::Annotation ? node : nullptr;
}

// The text of the first child annotation of the encoding; else the first non-empty answer of
// a child's subtree. The tree's depth bounds the recursion.
Ulvo::CWString FindAnnotation(const CMathMLNode& node, const Ulvo::CWString& encoding) {
  // Every direct child is tried before any subtree, so an annotation at this level wins over a
  // deeper one that comes earlier in the document.
  for (const CMathMLNode* child = node.GetFirstChild(); child != nullptr; child = child->GetNext()) {
    const CMathMLNode* hidden = AnnotationOf(*child);
    if (hidden == nullptr) continue;
    Ulvo::CWString value;
    if (hidden->GetOwnAttributes().GetText(&Ulvo::AttrKw::Encoding, value) && value == encoding) {
      return hidden->GetText();
    }
  }
  for (const CMathMLNode* child = node.GetFirstChild(); child != nullptr; child = child->GetNext()) {
    if (child->GetFirstChild() == nullptr) continue;
    Ulvo::CWString found = FindAnnotation(*child, encoding);
    // An empty answer looks the same as none, so the search goes on with the next sibling.
    if (!found.IsEmpty()) return found;
  }
  return {};
}

}  // namespace

// Derives the extents from the laid-out box. With bottom 30 and baseline 22 the descent is 8; with
// originX 10, left 8, advance 50 and right 63 the ink reaches 2 before the origin and 3 past the
// advance. The image fields stay zero for callers that write no image, and the text field is left
// to the caller.
void CMathMLEquation::FillMetrics(CEquationMetrics& m) const {
  const CMainEqnNode& box = *m_layoutTree;
  m.left = box.left;
  m.top = box.top;
  m.right = box.right;
  m.bottom = box.bottom;
  m.descent = box.bottom - box.GetBaseline();
  m.leftExtent = box.originX - box.left;
  m.rightExtent = box.right - box.advance - box.originX;
  m.smallestFontSize = box.GetSmallestFontSize();
  m.imageWidth = 0;
  m.imageHeight = 0;
  m.imageDepth = 0;
}

Ulvo::CWString CMathMLEquation::FormatMetricsText(int32_t scale) const {
  const CMainEqnNode& box = *m_layoutTree;
  return FormatMetricsLine(box.GetBaseline(), box.left, box.top, box.right, box.bottom, scale);
}

// Lays out only when there is no current layout, so repeated calls reuse the same tree.
HRESULT CMathMLEquation::GetMetrics(int32_t scale, CEquationMetrics* metrics) {
  if (metrics == nullptr) return E_POINTER;
  if ((!m_layoutTree || !m_laidOut) && FAILED(Invalidate())) return E_FAIL;
  FillMetrics(*metrics);
  metrics->text = MakeBSTR(FormatMetricsText(scale));
  // The numbers are already filled in when the text cannot be allocated, so E_OUTOFMEMORY comes
  // with a null text beside valid metrics.
  return metrics->text != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT CMathMLEquation::GetMetricsText(int32_t scale, BSTR* text) {
  if (text == nullptr) return E_POINTER;
  if ((!m_layoutTree || !m_laidOut) && FAILED(Invalidate())) return E_FAIL;
  // The string is held locally first, so a failure leaves the caller's pointer as it was.
  BSTR result = MakeBSTR(FormatMetricsText(scale));
  if (result == nullptr) return E_OUTOFMEMORY;
  *text = result;
  return S_OK;
}

// Unlike GetMetrics this does not lay out by itself: without a layout tree it fails. The array
// needs room for two values, ascent then descent, taken at the tree's font size.
HRESULT CMathMLEquation::GetFontMetrics(int32_t* values) {
  if (values == nullptr) return E_POINTER;
  if (!m_layoutTree || !m_environment) return E_FAIL;
  int32_t ascent = 0;
  int32_t descent = 0;
  m_environment->GetFontMetrics(m_layoutTree->GetFontSize(), ascent, descent);
  values[0] = ascent;
  values[1] = descent;
  return S_OK;
}

// Shared by SaveImage and GetImageData. Each failing return leaves `bytes` empty, but exceptions
// pass through, so both callers wrap the call in a try block.
HRESULT CMathMLEquation::RenderImage(EImageFormat format, std::vector<uint8_t>& bytes, CEquationMetrics* metrics,
                                     uint32_t flags) {
  bytes.clear();
  const SImageBackground background = GetImageBackground(m_environment.get());
  int32_t factor = 1;
  (void)DecideSupersampling(flags, m_environment.get(), m_resolution, factor);
  // The resolution has to change before Invalidate, so that the layout is made at the enlarged
  // scale; every return below restores it.
  CScaledResolution scaled(*this, factor);
  m_inkAreaLimit = kMaxBitmapPixels;
  m_imageSideLimit = kMaxBitmapSide;
  const HRESULT laidOut = Invalidate();
  // The limits are meant for this one layout. They are reset before the result is tested, so a
  // failing result does not leave them set for later layouts.
  m_inkAreaLimit = 0;
  m_imageSideLimit = 0;
  if (FAILED(laidOut)) return E_FAIL;
  NameTooWideWidths(factor);

  CEquationMetrics local;
  // A caller may pass no metrics; the local record then stands in, because the frame and the
  // drawing need the numbers anyway.
  CEquationMetrics& m = metrics != nullptr ? *metrics : local;
  FillMetrics(m);
  const SBitmapFrame frame = ComputeBitmapFrame(m, factor);
  // Tested on the frame's own numbers, before they are narrowed to int32_t and before the bitmap
  // takes memory. The refusal is also recorded as a status with the size in its message.
  if (!IsBitmapSizeAllowed(frame.width, frame.height)) {
    AddStatus(kStatusInternalError,
              std::make_unique<Ulvo::CWString>(GetImageTooLargeMessage(frame.width, frame.height)));
    return E_FAIL;
  }
  // The baseline must fall on a block boundary of the reduction.
  m.descent = frame.descent;
  SetWrittenImage(m, frame, factor);
  // The tree moves by the frame's shift while m.top stays, so the canvas origin and the filled
  // area still match the bitmap.
  m_layoutTree->Offset(0, frame.shift);

  const auto width = static_cast<int32_t>(frame.width);
  const auto height = static_cast<int32_t>(frame.height);
  Ulvo::CRGBBitmap bitmap(width, height);
  if (bitmap.GetStatus().Failed()) return E_FAIL;
  {
    // The box's top left corner lands on the bitmap's first pixel.
    const Ulvo::CPoint origin{m.left, m.top};
    // The canvas lives in this block alone, so it is gone before the bitmap is reduced or encoded.
    Ulvo::CBitmapCanvas canvas(bitmap, &origin);
    const Ulvo::CRect area{m.left, m.top, m.left + width, m.top + height};
    // Filled even for a transparent background: the same colour goes to the encoder as the key,
    // together with the transparent flag.
    canvas.FillRect(area, Ulvo::CRGBColor(background.color));
    DrawOnCanvas(canvas, area, GetDrawingFlags(flags, factor));
  }

  std::array<Ulvo::CImageMetadataRecord, kImageMetadataRoom> records;
  // Built from the metrics while they are still at the enlarged scale; they are reduced further
  // down.
  const int recordCount = BuildImageMetadata(*this, m, records.data(), kImageMetadataRoom);
  std::unique_ptr<Ulvo::CRGBBitmap> reduced;
  Ulvo::CRGBBitmap* image = &bitmap;
  // A bitmap of 400 by 200 with a factor of 4, for example, becomes 100 by 50. Without
  // supersampling the drawn bitmap is encoded directly.
  if (factor == kSupersamplingFactor) {
    reduced = std::make_unique<Ulvo::CRGBBitmap>(width / factor, height / factor);
    if (reduced->ReduceFrom(bitmap).Failed()) return E_FAIL;
    image = reduced.get();
  }
  const Ulvo::CRGBColor key(background.color);
  const Ulvo::RStatus status =
      format == EImageFormat::kPNG
          ? Ulvo::EncodePNG(*image, bytes, background.transparent, nullptr, &key, recordCount, records.data())
          : Ulvo::EncodeGIF(*image, bytes, background.transparent, nullptr, &key, recordCount, records.data());
  // The text reads the tree, which is still at the enlarged scale, so it is given the factor; the
  // numeric fields are reduced afterwards from the unreduced width and height.
  if (metrics != nullptr) metrics->text = MakeBSTR(FormatMetricsText(factor));
  if (factor == kSupersamplingFactor) ReduceSupersampledMetrics(m, width, height);
  // Tested after the metrics are completed. Clearing drops whatever the encoder had written before
  // it failed.
  if (status.Failed()) {
    bytes.clear();
    return E_FAIL;
  }
  return S_OK;
}

// The result tells the stage: E_INVALIDARG for the format name, E_ACCESSDENIED for an empty path
// or a file that cannot be created or replaced, E_ABORT for an exception, which is also recorded
// as an internal error.
HRESULT CMathMLEquation::SaveImage(BSTR format, BSTR path, CEquationMetrics* metrics, uint32_t flags) {
  if (!m_environment) return E_FAIL;
  EImageFormat parsed{};
  if (!ParseImageFormat(format, parsed)) return E_INVALIDARG;
  if (path == nullptr || SysStringLen(path) == 0) return E_ACCESSDENIED;
  Ulvo::CString native;
  native.AssignWide(path, static_cast<int>(SysStringLen(path)));
  const Ulvo::CFSPath target(native.GetText());

  // The image goes into a new sibling first, which replaces the target only once it is whole.
  Ulvo::CSiblingTemporary temporary;
  // Created before rendering, so a place that cannot be written is found before the costly work.
  if (temporary.Create(target, "tmp", Ulvo::CStream::kWriteOnly).Failed()) return E_ACCESSDENIED;
  HRESULT hr = E_FAIL;
  try {
    std::vector<uint8_t> bytes;
    hr = RenderImage(parsed, bytes, metrics, flags);
    uint32_t written = 0;
    // A short write counts as a failure. Comparing with the full size also catches a length that
    // the cast to uint32_t would cut.
    if (SUCCEEDED(hr) &&
        (!temporary.GetStream().Write(static_cast<uint32_t>(bytes.size()), bytes.data(), written) ||
         written != bytes.size())) {
      hr = E_FAIL;
    }
  } catch (...) {
    RecordInternalError();
    hr = E_ABORT;
  }
  // Leaving before Commit keeps an existing target file as it was.
  if (FAILED(hr)) return hr;
  return temporary.Commit(target).Succeeded() ? S_OK : E_ACCESSDENIED;
}

HRESULT CMathMLEquation::GetImageData(BSTR format, VARIANT* data, CEquationMetrics* metrics, uint32_t flags) {
  if (data == nullptr) return E_INVALIDARG;
  if (!m_environment) return E_FAIL;
  EImageFormat parsed{};
  if (!ParseImageFormat(format, parsed)) return E_INVALIDARG;
  std::vector<uint8_t> bytes;
  try {
    if (FAILED(RenderImage(parsed, bytes, metrics, flags))) return E_FAIL;
  } catch (...) {
    return E_FAIL;
  }
  // A success without bytes is treated as a failure, so the caller never receives an empty array.
  if (bytes.empty()) return E_FAIL;
  SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(bytes.size()));
  if (array == nullptr) return E_OUTOFMEMORY;
  void* elements = nullptr;
  if (FAILED(SafeArrayAccessData(array, &elements))) {
    // The variant does not own the array yet, so it has to be destroyed here.
    SafeArrayDestroy(array);
    return E_FAIL;
  }
  std::memcpy(elements, bytes.data(), bytes.size());
  // The lock has to be released before the array is handed over, since a locked array cannot be
  // destroyed by a later VariantClear.
  SafeArrayUnaccessData(array);
  // Frees what the variant held, so it must be initialized on entry. It is touched only once the
  // new array is complete, and then owns that array.
  VariantClear(data);
  data->vt = VT_ARRAY | VT_UI1;
  data->parray = array;
  return S_OK;
}

// The caller must have laid out the tree. The rectangle ends one past right and bottom: a box from
// 0 to 99 gives an edge at 100.
HRESULT CMathMLEquation::DrawEPS(Ulvo::CStream& stream) {
  const CMainEqnNode& tree = *m_layoutTree;
  const Ulvo::CRect box{tree.left, tree.top, tree.right + 1, tree.bottom + 1};
  Ulvo::CEPSCanvas canvas(stream, m_resolution, box, "QXI Equation Image", tree.GetBaseline(), {});
  const SImageBackground background = GetImageBackground(m_environment.get());
  // No key colour is involved here, unlike in the bitmaps: a transparent background is simply not
  // painted.
  if (!background.transparent) {
    canvas.FillRect(ComputeEPSBackgroundRect(tree.left, tree.top, tree.right, tree.bottom, m_resolution),
                    Ulvo::CRGBColor(background.color));
  }
  DrawOnCanvas(canvas, box, 0);
  return canvas.Close() ? S_OK : E_FAIL;
}

HRESULT CMathMLEquation::GetEPS(BSTR* text, uint32_t flags) {
  if (text == nullptr) return E_POINTER;
  if (!m_environment) return E_FAIL;
  Ulvo::CMemStream stream;
  HRESULT hr = S_OK;
  {
    int32_t factor = 1;
    (void)DecideSupersampling(flags, m_environment.get(), m_resolution, factor);
    CScaledResolution scaled(*this, factor);
    // Success alone is not enough: the layout must also be marked as done before the tree is
    // drawn.
    if (FAILED(Invalidate()) || !m_laidOut) return E_UNEXPECTED;
    // A partial document is no answer: a drawing failure gives no text.
    try {
      hr = DrawEPS(stream);
    } catch (...) {
      hr = E_FAIL;
    }
    if (FAILED(hr)) return hr;
    RunIdleTasksOnce();
  }
  uint32_t length = 0;
  // The block above has ended, so the resolution is already restored while the text is built from
  // the stream.
  if (!stream.GetLength(length) || length == 0) return E_UNEXPECTED;
  BSTR result = SysAllocStringLen(nullptr, length);
  if (result == nullptr) return E_OUTOFMEMORY;
  const uint8_t* bytes = stream.GetData();
  // Each byte becomes one UTF-16 unit of the same value, 0x41 to 0x0041, with no code page
  // involved, so the string's length equals the byte count.
  for (uint32_t i = 0; i < length; ++i) result[i] = bytes[i];
  *text = result;
  return S_OK;
}

HRESULT CMathMLEquation::GetData(FORMATETC* format, STGMEDIUM* medium, const CMathMLOutputOptions* options) {
  return GetMathMLData(*this, format, medium, options);
}

HRESULT CMathMLEquation::WriteMathML(Ulvo::CStream& stream, const CMathMLOutputOptions& options) {
  if (!m_root) return E_FAIL;
  try {
    return WriteEquationMathML(*m_root, stream, options) ? S_OK : E_FAIL;
  } catch (const std::exception& e) {
    // An exception without a message is a plain E_FAIL; one with a message is reported through the
    // layout tree, if there is one, and answered with E_ABORT.
    if (e.what() == nullptr || *e.what() == '\0') return E_FAIL;
    if (m_layoutTree) {
      auto message = std::make_unique<Ulvo::CWString>();
      message->AssignMultiByte(e.what());
      m_layoutTree->ReportMessage(kStatusInternalError, std::move(message));
    }
    return E_ABORT;
  } catch (...) {
    return E_FAIL;
  }
}

HRESULT CMathMLEquation::GetAnnotation(const char* encoding, BSTR* text) {
  if (encoding == nullptr || text == nullptr) return E_POINTER;
  if (!m_root || m_root->GetFirstChild() == nullptr) return E_FAIL;
  Ulvo::CWString wanted;
  wanted.AssignMultiByte(encoding);
  // The search looks below the root's first child; that node itself is not tested. A missing
  // annotation and an empty one both end in E_FAIL.
  const Ulvo::CWString found = FindAnnotation(*m_root->GetFirstChild(), wanted);
  if (found.IsEmpty()) return E_FAIL;
  BSTR result = MakeBSTR(found);
  if (result == nullptr) return E_OUTOFMEMORY;
  // The previous string is freed, so on entry the pointer must be null or hold a valid BSTR. It
  // stays untouched on every failure.
  SysFreeString(*text);
  *text = result;
  return S_OK;
}
