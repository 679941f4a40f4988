// fuzz/RendererFuzz.cpp: arbitrary MathML text through the renderer interface as both programs
// use it: options, the text, then a PNG or GIF image, the EPS text, the metrics, the clipboard
// text and the status entries. The input's length picks the antialias mode, so supersampled and
// plain drawing are both reached. Every answer must be a result code, never a crash.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "renderer/equation/EquationMetrics.h"
#include "mathml/input/MathMLWriter.h"
#include "renderer/equation/MathMLRender.h"
#include "renderer/records/RenderOptions.h"
#include "graphics/fonts/FontSetup.h"
#include "graphics/fonts/SystemFontList.h"
#include "framework/text/String.h"
#include "platform/Clipboard.h"
#include "platform/ComWrappers.h"
#include "platform/Ole.h"

namespace {

void ReadErrors(IEqnLibEquation& renderer) {
  int32_t count = 0;
  renderer.GetErrors(nullptr, nullptr, 0, &count);
  if (count < 0) std::abort();
  if (count == 0) return;
  int32_t codes[64];
  BSTR messages[64] = {};
  const int32_t capacity = count < 64 ? count : 64;
  renderer.GetErrors(codes, messages, capacity, nullptr);
  for (int32_t i = 0; i < capacity; ++i) SysFreeString(messages[i]);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Ulvo::InitFontsDefault(Ulvo::GetSystemFontList(), 0x18);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Ulvo::CWString text;
  text.AssignMultiByte(reinterpret_cast<const char*>(data), static_cast<int>(size), Ulvo::CWString::kUtf8);
  const uint16_t flags = static_cast<uint16_t>(uint16_t{1} << (size % 3));

  IEqnLibEquation* renderer = CreateMathMLRender();
  if (renderer == nullptr) return 0;
  CRenderOptions options(u"serif", 12, 96, u"0px");
  if (renderer->SetOptions(&options) != S_OK) std::abort();
  CComBSTR mathml(text.GetText());
  if (SUCCEEDED(renderer->SetMathML(mathml))) {
    CComBSTR format(size % 2 ? u"GIF" : u"PNG");
    CComVariant image;
    CEquationMetrics metrics;
    if (SUCCEEDED(renderer->GetImageData(format, &image, &metrics, flags))) {
      if (image.vt != (VT_ARRAY | VT_UI1)) std::abort();
    }
    SysFreeString(metrics.text);
    CComBSTR eps;
    renderer->GetEPS(&eps, flags);
    CEquationMetrics plain;
    if (SUCCEEDED(renderer->GetMetrics(&plain)) && plain.text == nullptr) std::abort();
    SysFreeString(plain.text);
  }
  FORMATETC format{static_cast<CLIPFORMAT>(CF_UNICODETEXT), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium{};
  CMathMLOutputOptions outputOptions;
  if (SUCCEEDED(renderer->GetData(&format, &medium, &outputOptions))) ReleaseStgMedium(&medium);
  ReadErrors(*renderer);
  renderer->Release();
  return 0;
}
