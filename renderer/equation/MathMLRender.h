// renderer/equation/MathMLRender.h: CMathMLRender, the one implementation of the renderer
// interface: a thin facade over one equation object, with the translator operations over the
// process's translator registry. CreateMathMLRender makes one; Release destroys it.
#pragma once

#include "renderer/equation/IEqnLibEquation.h"
#include "renderer/equation/MathMLEquation.h"
#include "renderer/equation/TranslatorSlots.h"

// Joins an equation and a set of translator slots in one object that callers handle through the
// interface pointer. Both parts are held by value, so they are created and destroyed with it.
// Content arrives through SetMathML or SetMathElement, and layout, drawing and exports then work
// on that same equation. GetMetrics and GetMetricsText lay out on demand, whereas GetFontMetrics
// fails when there is no layout tree yet.
class CMathMLRender final : public IEqnLibEquation {
 public:
  CMathMLRender() = default;
  virtual ~CMathMLRender();
  // The object deletes itself in Release, so it is kept to one instance behind one pointer and
  // cannot be copied.
  CMathMLRender(const CMathMLRender&) = delete;
  CMathMLRender& operator=(const CMathMLRender&) = delete;

  void Release() override;
  HRESULT SetOptions(const CRenderOptions* options) override;
  HRESULT SetHost(IEqnLibMathMLHost* host) override;
  HRESULT SetMathElement(Ulvo::IHTMLElement* element, Ulvo::IElementBehaviorSite* site) override;
  HRESULT SetMathML(BSTR text) override;
  HRESULT SetOutputsAsked(uint32_t outputs) override;
  HRESULT Layout() override;
  HRESULT Draw(HDC dc, const RECT* clip, uint16_t flags) override;
  HRESULT GetData(FORMATETC* format, STGMEDIUM* medium, const CMathMLOutputOptions* options) override;
  HRESULT SaveImage(BSTR format, BSTR path, CEquationMetrics* metrics, uint16_t flags) override;
  // The variant must be initialized on entry: on success its old value is cleared and it receives
  // a byte array that the caller then owns.
  HRESULT GetImageData(BSTR format, VARIANT* data, CEquationMetrics* metrics, uint16_t flags) override;
  HRESULT GetEPS(BSTR* text, uint16_t flags) override;
  HRESULT GetMetrics(CEquationMetrics* metrics) override;
  HRESULT GetMetricsText(BSTR* text) override;
  // Needs room for two numbers: the ascent first, then the descent.
  HRESULT GetFontMetrics(int32_t* values) override;
  // On success the old string is freed, so the pointer must be null or hold a valid BSTR when
  // passed in.
  HRESULT GetAnnotation(const char* encoding, BSTR* text) override;
  HRESULT GetReserved2(int32_t* value) override;
  HRESULT GetNodeCount(int32_t* count) override;
  // Returns S_OK whatever the equation made of the event; so does MouseUp.
  HRESULT MouseDown(int32_t x, int32_t y, IEqnLibMouseHost* host, uint32_t keys) override;
  HRESULT MouseUp(int32_t x, int32_t y, IEqnLibMouseHost* host, uint32_t keys) override;
  HRESULT ClearErrors() override;
  HRESULT SetCollectErrors(bool collect) override;
  HRESULT GetErrors(int32_t* codes, BSTR* messages, int32_t capacity, int32_t* count) override;
  HRESULT LoadSpeechRules(const char* rulesFolder, const CSpeechRuleManifest* manifest) override;
  HRESULT GetSpeechString(const CSpeechSettings* settings, BSTR* text) override;
  HRESULT HighlightBookmark(BSTR bookmark) override;
  HRESULT ShowBrailleDialog() override;
  HRESULT HasTranslators() override;
  HRESULT TranslateMathML(int32_t mode, BSTR* text) override;
  HRESULT GetTranslations(IEnumString** translations) override;
  HRESULT GetCurrentTranslation(BSTR* name) override;
  HRESULT SetCurrentTranslation(BSTR name) override;
  HRESULT GetTranslationIntParam(int32_t* value) override;
  HRESULT SetTranslationIntParam(int32_t value) override;
  HRESULT GetTranslationStringParam(BSTR* value) override;
  HRESULT SetTranslationStringParam(BSTR value) override;
  HRESULT GetTranslatorsForTranslation(BSTR translation, IEnumString** plugins) override;
  HRESULT GetTranslatorInfo(BSTR plugin, BSTR* version, BSTR* description) override;
  HRESULT GetTranslatorForTranslation(BSTR translation, BSTR* plugin) override;
  HRESULT SetTranslatorForTranslation(BSTR translation, BSTR plugin) override;

  /// The equation object behind the interface.
  CMathMLEquation& GetEquation() { return m_equation; }
  const CMathMLEquation& GetEquation() const { return m_equation; }

 private:
  // Declared before the translator slots and therefore destroyed after them.
  CMathMLEquation m_equation;
  CTranslatorSlots m_translators;
};

/// A new empty renderer, or null when memory runs out; Release ends it.
IEqnLibEquation* CreateMathMLRender();
