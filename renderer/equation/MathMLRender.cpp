// renderer/equation/MathMLRender.cpp: the renderer interface's slots.

#include "renderer/equation/MathMLRender.h"

#include "renderer/equation/BrailleDialog.h"
#include "renderer/equation/SpeechServices.h"
#include "renderer/equation/SpeechHighlighter.h"
#include "mathml/tree/SdEvent.h"

#include <new>

// Passes the interface's calls on to the equation object or, for the translator operations, to the
// translator slots, and mostly returns their result unchanged. The few methods that do more test
// an output pointer, fix an argument such as the metrics scale, or turn a call without a result
// into S_OK. Loading speech rules and the Braille dialog go to free functions instead. An object
// starts in CreateMathMLRender and ends in Release.
CMathMLRender::~CMathMLRender() = default;

// There is no reference count: the first call destroys the object, so it must come from new and
// the pointer must not be used afterwards.
void CMathMLRender::Release() { delete this; }

HRESULT CMathMLRender::SetOptions(const CRenderOptions* options) { return m_equation.SetOptions(options); }

HRESULT CMathMLRender::SetHost(IEqnLibMathMLHost* host) { return m_equation.SetHost(host); }

// The third argument is fixed here, so callers of the interface cannot choose it.
HRESULT CMathMLRender::SetMathElement(Ulvo::IHTMLElement* element, Ulvo::IElementBehaviorSite* site) {
  return m_equation.SetMathElement(element, site, true);
}

HRESULT CMathMLRender::SetMathML(BSTR text) { return m_equation.SetMathML(text); }

// The equation's setter reports nothing, hence the constant S_OK.
HRESULT CMathMLRender::SetOutputsAsked(uint32_t outputs) {
  m_equation.SetOutputsAsked(outputs);
  return S_OK;
}

HRESULT CMathMLRender::Layout() { return m_equation.Layout(); }

HRESULT CMathMLRender::Draw(HDC dc, const RECT* clip, uint16_t flags) { return m_equation.Draw(dc, clip, flags); }

HRESULT CMathMLRender::GetData(FORMATETC* format, STGMEDIUM* medium, const CMathMLOutputOptions* options) {
  return m_equation.GetData(format, medium, options);
}

// The 16-bit flags widen to the equation's 32-bit ones, so flags above the low 16 bits cannot be
// asked for through this interface. The same holds for GetImageData and GetEPS.
HRESULT CMathMLRender::SaveImage(BSTR format, BSTR path, CEquationMetrics* metrics, uint16_t flags) {
  return m_equation.SaveImage(format, path, metrics, flags);
}

HRESULT CMathMLRender::GetImageData(BSTR format, VARIANT* data, CEquationMetrics* metrics, uint16_t flags) {
  return m_equation.GetImageData(format, data, metrics, flags);
}

HRESULT CMathMLRender::GetEPS(BSTR* text, uint16_t flags) { return m_equation.GetEPS(text, flags); }

// The scale is fixed at 1, since this layout is not a supersampled one; RenderImage passes its own
// factor when it formats the text.
HRESULT CMathMLRender::GetMetrics(CEquationMetrics* metrics) { return m_equation.GetMetrics(1, metrics); }

HRESULT CMathMLRender::GetMetricsText(BSTR* text) { return m_equation.GetMetricsText(1, text); }

HRESULT CMathMLRender::GetFontMetrics(int32_t* values) { return m_equation.GetFontMetrics(values); }

HRESULT CMathMLRender::GetAnnotation(const char* encoding, BSTR* text) {
  return m_equation.GetAnnotation(encoding, text);
}

// The equation returns a plain value, so the null test has to be made here, as in GetNodeCount.
HRESULT CMathMLRender::GetReserved2(int32_t* value) {
  if (value == nullptr) return E_POINTER;
  *value = m_equation.GetReserved2();
  return S_OK;
}

HRESULT CMathMLRender::GetNodeCount(int32_t* count) {
  if (count == nullptr) return E_POINTER;
  *count = m_equation.GetNodeCount();
  return S_OK;
}

// The event's outcome is dropped: the caller gets S_OK whether or not the equation reacted.
// MouseUp differs only in the event kind.
HRESULT CMathMLRender::MouseDown(int32_t x, int32_t y, IEqnLibMouseHost* host, uint32_t keys) {
  (void)m_equation.MouseEvent(CSdEvent::kButtonDown, x, y, host, keys);
  return S_OK;
}

HRESULT CMathMLRender::MouseUp(int32_t x, int32_t y, IEqnLibMouseHost* host, uint32_t keys) {
  (void)m_equation.MouseEvent(CSdEvent::kButtonUp, x, y, host, keys);
  return S_OK;
}

HRESULT CMathMLRender::ClearErrors() { return m_equation.ClearErrors(); }

HRESULT CMathMLRender::SetCollectErrors(bool collect) { return m_equation.SetCollectErrors(collect); }

HRESULT CMathMLRender::GetErrors(int32_t* codes, BSTR* messages, int32_t capacity, int32_t* count) {
  return m_equation.GetErrors(codes, messages, capacity, count);
}

// Uses no member, so the rules are not loaded through this object's equation.
HRESULT CMathMLRender::LoadSpeechRules(const char* rulesFolder, const CSpeechRuleManifest* manifest) {
  return LoadRendererSpeechRules(rulesFolder, manifest);
}

// The output pointer is tested here, before the equation does any work.
HRESULT CMathMLRender::GetSpeechString(const CSpeechSettings* settings, BSTR* text) {
  if (text == nullptr) return E_POINTER;
  return m_equation.GetSpeechString(settings, text);
}

HRESULT CMathMLRender::HighlightBookmark(BSTR bookmark) {
  if (bookmark == nullptr) return E_POINTER;
  return m_equation.HighlightBookmark(bookmark);
}

// The leading colons are needed: inside the class the bare name finds this member, which hides the
// free function.
HRESULT CMathMLRender::ShowBrailleDialog() { return ::ShowBrailleDialog(m_equation); }

HRESULT CMathMLRender::HasTranslators() { return m_translators.HasTranslators(); }

// The one translator operation that works on the equation, so it is passed along; the others deal
// with names, parameters and plugins alone.
HRESULT CMathMLRender::TranslateMathML(int32_t mode, BSTR* text) {
  return m_translators.TranslateMathML(m_equation, mode, text);
}

HRESULT CMathMLRender::GetTranslations(IEnumString** translations) {
  return m_translators.GetTranslations(translations);
}

HRESULT CMathMLRender::GetCurrentTranslation(BSTR* name) { return m_translators.GetCurrentTranslation(name); }

HRESULT CMathMLRender::SetCurrentTranslation(BSTR name) { return m_translators.SetCurrentTranslation(name); }

HRESULT CMathMLRender::GetTranslationIntParam(int32_t* value) { return m_translators.GetTranslationIntParam(value); }

HRESULT CMathMLRender::SetTranslationIntParam(int32_t value) { return m_translators.SetTranslationIntParam(value); }

HRESULT CMathMLRender::GetTranslationStringParam(BSTR* value) {
  return m_translators.GetTranslationStringParam(value);
}

HRESULT CMathMLRender::SetTranslationStringParam(BSTR value) {
  return m_translators.SetTranslationStringParam(value);
}

HRESULT CMathMLRender::GetTranslatorsForTranslation(BSTR translation, IEnumString** plugins) {
  return m_translators.GetTranslatorsForTranslation(translation, plugins);
}

HRESULT CMathMLRender::GetTranslatorInfo(BSTR plugin, BSTR* version, BSTR* description) {
  return m_translators.GetTranslatorInfo(plugin, version, description);
}

HRESULT CMathMLRender::GetTranslatorForTranslation(BSTR translation, BSTR* plugin) {
  return m_translators.GetTranslatorForTranslation(translation, plugin);
}

HRESULT CMathMLRender::SetTranslatorForTranslation(BSTR translation, BSTR plugin) {
  return m_translators.SetTranslatorForTranslation(translation, plugin);
}

// A failed allocation gives null instead of an exception. The caller owns the result and ends it
// with Release, not delete.
IEqnLibEquation* CreateMathMLRender() { return new (std::nothrow) CMathMLRender(); }
