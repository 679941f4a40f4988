// renderer/equation/MathMLData.cpp: MathML text as clipboard data.

#include "renderer/equation/MathMLData.h"

#include "renderer/equation/EquationEditorData.h"
#include "renderer/equation/IMathMLTextSource.h"
#include "mathml/input/MathMLWriter.h"
#include "renderer/internal/MathMLTextStream.h"
#include "windowing/transfer/Clipboard.h"
#include "framework/text/String.h"
#include "platform/Clipboard.h"
#include "platform/GlobalMemory.h"
#include "platform/Ole.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

struct SDataFormat {
  int32_t encoding;  // CStream::kUtf8 or kUtf16
  bool mark;
  bool wideErrorText;
};

// False for a format that is not one of the five.
bool SelectFormat(UINT clipboardFormat, CMathMLOutputOptions& options, SDataFormat& data) {
  if (clipboardFormat == CF_TEXT) {
    data = {Ulvo::CStream::kUtf8, false, false};
    options.xmlDeclaration = 0;
    return true;
  }
  if (clipboardFormat == CF_UNICODETEXT) {
    data = {Ulvo::CStream::kUtf16, false, true};
    options.xmlDeclaration = 0;
    return true;
  }
  const struct {
    uint32_t format;
    uint32_t markup;
  } registered[] = {
      {Ulvo::GetMathMLClipboardFormat(), MMLOutputOptions::kContentAsRead},
      {Ulvo::GetMathMLPresentationClipboardFormat(), MMLOutputOptions::kPresentationOnly},
      {Ulvo::GetMathMLContentClipboardFormat(), MMLOutputOptions::kContentOnly},
  };
  for (const auto& entry : registered) {
    if (entry.format != 0 && entry.format == clipboardFormat) {
      data = {Ulvo::CStream::kUtf16, true, false};
      options.contentMode = entry.markup;
      return true;
    }
  }
  return false;
}

void WriteXmlDeclaration(Ulvo::CStream& stream, int32_t encoding) {
  stream.WriteString("<?xml version=\"1.0\"");
  stream.WriteString(encoding == Ulvo::CStream::kUtf8 ? " encoding=\"UTF-8\"" : " encoding=\"UTF-16\"");
  stream.WriteString("?>");
}

void AppendEquationData(IMathMLTextSource& source, Ulvo::CStream& stream) {
  Ulvo::CString payload;
  Ulvo::CString trailer;
  if (FAILED(ExtractEquationData(source, payload, trailer))) return;
  (void)WriteEquationDataComment(stream, payload.View(), "<!-- ", " -->\n", trailer.View(), '@', "+=");
}

HRESULT CopyErrorText(STGMEDIUM* medium, bool wide) {
  if (!wide) return CopyToGlobalMemory(medium, kMathMLErrorText, std::strlen(kMathMLErrorText) + 1);
  Ulvo::CWString text;
  text.AssignMultiByte(kMathMLErrorText);
  return CopyToGlobalMemory(medium, text.GetText(), (static_cast<size_t>(text.GetLength()) + 1) * sizeof(char16_t));
}

}  // namespace

HRESULT GetMathMLData(IMathMLTextSource& source, FORMATETC* format, STGMEDIUM* medium,
                      const CMathMLOutputOptions* options) {
  if (medium == nullptr) return E_INVALIDARG;
  medium->tymed = TYMED_NULL;
  medium->hGlobal = nullptr;
  medium->pUnkForRelease = nullptr;
  if (format == nullptr || options == nullptr) return E_INVALIDARG;
  if ((format->dwAspect & DVASPECT_CONTENT) == 0) return DV_E_DVASPECT;
  CMathMLOutputOptions written = *options;
  SDataFormat data{};
  if (!SelectFormat(format->cfFormat, written, data)) return DV_E_FORMATETC;
  if ((format->tymed & TYMED_HGLOBAL) == 0) return DV_E_TYMED;

  HRESULT hr = E_FAIL;
  try {
    auto stream = MakeMathMLTextStream(data.encoding, data.mark);
    if (written.xmlDeclaration != 0) WriteXmlDeclaration(*stream, data.encoding);
    uint32_t length = 0;
    if (SUCCEEDED(source.WriteMathML(*stream, written))) {
      AppendEquationData(source, *stream);
      if (stream->WriteWChar(u'\0') && !stream->IsFailed()) stream->GetLength(length);
    }
    hr = length > 0 ? CopyToGlobalMemory(medium, stream->GetData(), length) : CopyErrorText(medium, data.wideErrorText);
  } catch (...) {
    hr = E_FAIL;
  }
  if (FAILED(hr)) ReleaseStgMedium(medium);
  return hr;
}

HRESULT CopyToGlobalMemory(STGMEDIUM* medium, const void* bytes, size_t size) {
  if (medium == nullptr) return E_INVALIDARG;
  medium->tymed = TYMED_HGLOBAL;
  medium->pUnkForRelease = nullptr;
  medium->hGlobal = Platform::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, size);
  if (medium->hGlobal == nullptr) return E_FAIL;
  void* block = Platform::GlobalLock(medium->hGlobal);
  if (block == nullptr) return E_FAIL;
  if (size > 0) std::memcpy(block, bytes, size);
  Platform::GlobalUnlock(medium->hGlobal);
  return S_OK;
}

CMathMLOutputOptions GetDialogOutputOptions() {
  CMathMLOutputOptions options;
  options.entityStyle = MMLOutputOptions::kHexadecimal;
  options.namespaceDeclaration = 1;
  options.xmlDeclaration = 1;
  return options;
}

HRESULT GetDialogMathMLText(IMathMLTextSource& source, BSTR* text) {
  if (text == nullptr) return E_POINTER;
  *text = nullptr;
  FORMATETC format{static_cast<CLIPFORMAT>(CF_UNICODETEXT), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium{};
  const CMathMLOutputOptions options = GetDialogOutputOptions();
  HRESULT hr = GetMathMLData(source, &format, &medium, &options);
  if (FAILED(hr)) return hr;
  if (medium.tymed == TYMED_HGLOBAL) {
    const auto* units = static_cast<const char16_t*>(Platform::GlobalLock(medium.hGlobal));
    if (units == nullptr) {
      hr = E_FAIL;
    } else {
      // The block ends with a NUL; its size bounds the search all the same.
      const size_t room = Platform::GlobalSize(medium.hGlobal) / sizeof(char16_t);
      size_t length = 0;
      while (length < room && units[length] != u'\0') ++length;
      *text = SysAllocStringLen(units, static_cast<UINT>(length));
      Platform::GlobalUnlock(medium.hGlobal);
      if (*text == nullptr) hr = E_OUTOFMEMORY;
    }
  }
  ReleaseStgMedium(&medium);
  return hr;
}
