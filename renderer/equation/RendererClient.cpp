// renderer/equation/RendererClient.cpp: the antialias option text and the BSTR conversions.

#include "renderer/equation/RendererClient.h"

#include "framework/text/StringUtils.h"
#include "renderer/equation/Supersampling.h"

uint16_t AntialiasFlagsFromText(const char* text) {
  if (text == nullptr) return kAntialiasNever;
  if (Ulvo::StrICmpAscii(text, "true") == 0) return kAntialiasAlways;
  if (Ulvo::StrICmpAscii(text, "automatic") == 0) return kAntialiasAutomatic;
  return kAntialiasNever;
}

CComBSTR MakeBSTR(const Ulvo::CString& text) {
  Ulvo::CWString wide;
  wide.AssignMultiByte(text.GetText(), text.GetLength(), Ulvo::CWString::kUtf8);
  return CComBSTR(static_cast<UINT>(wide.GetLength()), wide.GetText());
}

Ulvo::CString FromBSTR(BSTR text) {
  Ulvo::CString narrow;
  if (text != nullptr) narrow.AssignWide(text, static_cast<int>(SysStringLen(text)));
  return narrow;
}
