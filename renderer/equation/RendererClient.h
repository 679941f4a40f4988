// renderer/equation/RendererClient.h: what a program calling the renderer interface holds on
// to: the renderer released on every way out, the metrics record with its text freed, and the
// antialias flags an option text selects, and the BSTR form of a program's UTF-8 texts.
#pragma once

#include <cstdint>

#include "framework/text/String.h"
#include "platform/ComWrappers.h"
#include "renderer/equation/EquationMetrics.h"
#include "renderer/equation/MathMLRender.h"

/// One renderer, released on destruction.
class CMathMLRenderHolder {
 public:
  CMathMLRenderHolder() : m_renderer(CreateMathMLRender()) {}
  ~CMathMLRenderHolder() {
    if (m_renderer != nullptr) m_renderer->Release();
  }
  CMathMLRenderHolder(const CMathMLRenderHolder&) = delete;
  CMathMLRenderHolder& operator=(const CMathMLRenderHolder&) = delete;
  IEqnLibEquation* operator->() const { return m_renderer; }
  IEqnLibEquation* Get() const { return m_renderer; }
  explicit operator bool() const { return m_renderer != nullptr; }

 private:
  IEqnLibEquation* m_renderer;
};

/// The metrics record, its text freed at the end.
struct CEquationMetricsHolder : CEquationMetrics {
  CEquationMetricsHolder() = default;
  CEquationMetricsHolder(const CEquationMetricsHolder&) = delete;
  CEquationMetricsHolder& operator=(const CEquationMetricsHolder&) = delete;
  ~CEquationMetricsHolder() { SysFreeString(text); }
};

/// "true" always, "automatic" by size, anything else never (ASCII letter case ignored: the
/// option check accepts either case, so "TRUE" must not silently mean never).
uint16_t AntialiasFlagsFromText(const char* text);

/// A UTF-8 text as a BSTR.
CComBSTR MakeBSTR(const Ulvo::CString& text);
/// A BSTR as UTF-8 text; empty for null.
Ulvo::CString FromBSTR(BSTR text);
