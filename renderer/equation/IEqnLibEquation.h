// renderer/equation/IEqnLibEquation.h: the renderer interface through which both programs
// turn one MathML expression into images, EPS text, metrics, MathML text and speech:
// IEqnLibUnknown, IEqnLibEquation with its operations in their fixed slot order, and
// IEqnLibMathMLHost, the host a program may hand in. There is no reference counting: Release
// destroys the object.
//
// Strings cross as BSTRs. The caller frees every BSTR it receives; BSTR arguments stay the
// caller's (the renderer copies what it keeps). Antialias flags are those of Supersampling.h.
#pragma once

#include <cstdint>

#include "renderer/equation/MathMLOutputOptions.h"
#include "framework/text/String.h"
#include "platform/Com.h"
#include "platform/Gdi.h"

namespace Ulvo {
struct IHTMLElement;
struct IElementBehaviorSite;
}  // namespace Ulvo

struct FORMATETC;
struct STGMEDIUM;
struct IEnumString;
struct IEqnLibMouseHost;
struct CEquationMetrics;
class CRenderOptions;
class CSpeechRuleManifest;
class CSpeechSettings;

class IEqnLibUnknown {
 public:
  /// Slot 0: destroys the object.
  virtual void Release() = 0;

 protected:
  ~IEqnLibUnknown() = default;
};

/// The host a program hands to SetHost; the renderer keeps it and never frees it.
class IEqnLibMathMLHost : public IEqnLibUnknown {
 public:
  /// Slot 1: the text an entity name stands for (UTF-8), with `found` set when there is one.
  /// E_POINTER for a null name.
  virtual HRESULT GetHostText(const char* name, bool* found, Ulvo::CString* text) = 0;
  /// Slot 2: an integer of the host's.
  virtual HRESULT GetHostValue(int32_t* value) = 0;

 protected:
  ~IEqnLibMathMLHost() = default;
};

class IEqnLibEquation : public IEqnLibUnknown {
 public:
  /// 1: E_FAIL when no environment can be built from the options.
  virtual HRESULT SetOptions(const CRenderOptions* options) = 0;
  /// 2: replaces the host; S_OK.
  virtual HRESULT SetHost(IEqnLibMathMLHost* host) = 0;
  /// 3: builds the MathML tree from a math element of a document; E_INVALIDARG for null, E_FAIL
  /// for another element or when building fails.
  virtual HRESULT SetMathElement(Ulvo::IHTMLElement* element, Ulvo::IElementBehaviorSite* site) = 0;
  /// 4: parses the text and builds the MathML tree.
  virtual HRESULT SetMathML(BSTR text) = 0;
  /// 5: builds the layout tree when needed and lays it out.
  virtual HRESULT Layout() = 0;
  /// 6: draws on a device context within the clip rectangle.
  virtual HRESULT Draw(HDC dc, const RECT* clip, uint16_t flags) = 0;
  /// 7: the MathML text as clipboard data.
  virtual HRESULT GetData(FORMATETC* format, STGMEDIUM* medium, const CMathMLOutputOptions* options) = 0;
  /// 8: a "GIF" or "PNG" file (any letter case); the metrics may be null.
  virtual HRESULT SaveImage(BSTR format, BSTR path, CEquationMetrics* metrics, uint16_t flags) = 0;
  /// 9: the image bytes as a VT_ARRAY | VT_UI1 variant; the metrics may be null.
  virtual HRESULT GetImageData(BSTR format, VARIANT* data, CEquationMetrics* metrics, uint16_t flags) = 0;
  /// 10: the EPS text.
  virtual HRESULT GetEPS(BSTR* text, uint16_t flags) = 0;
  /// 11, 12: at the normal resolution.
  virtual HRESULT GetMetrics(CEquationMetrics* metrics) = 0;
  virtual HRESULT GetMetricsText(BSTR* text) = 0;
  /// 13: the base font's ascent and descent in `values[0]` and `values[1]`.
  virtual HRESULT GetFontMetrics(int32_t* values) = 0;
  /// 14: the text of the first annotation of that encoding, in place of `*text`.
  virtual HRESULT GetAnnotation(const char* encoding, BSTR* text) = 0;
  /// 15: an integer no operation sets (0).
  virtual HRESULT GetReserved2(int32_t* value) = 0;
  /// 16: the MathML element nodes the last build made.
  virtual HRESULT GetNodeCount(int32_t* count) = 0;
  /// 17, 18: mouse events in device pixels; always S_OK.
  virtual HRESULT MouseDown(int32_t x, int32_t y, IEqnLibMouseHost* host, uint32_t keys) = 0;
  virtual HRESULT MouseUp(int32_t x, int32_t y, IEqnLibMouseHost* host, uint32_t keys) = 0;
  /// 19, 20, 21: the status entries. GetErrors gives the count through `count` and, with
  /// arrays, copies the first `capacity` entries (new BSTRs for the caller).
  virtual HRESULT ClearErrors() = 0;
  virtual HRESULT SetCollectErrors(bool collect) = 0;
  virtual HRESULT GetErrors(int32_t* codes, BSTR* messages, int32_t capacity, int32_t* count) = 0;
  /// 22: builds the speech program from a rules folder (a native path) and a manifest.
  virtual HRESULT LoadSpeechRules(const char* rulesFolder, const CSpeechRuleManifest* manifest) = 0;
  /// 23, 24: the speech string, and the highlighting of one of its bookmarks.
  virtual HRESULT GetSpeechString(const CSpeechSettings* settings, BSTR* text) = 0;
  virtual HRESULT HighlightBookmark(BSTR bookmark) = 0;
  /// 25: the MathML text in the modal braille-translation dialog.
  virtual HRESULT ShowBrailleDialog() = 0;
  /// 26-38: the translator plug-ins.
  virtual HRESULT HasTranslators() = 0;
  virtual HRESULT TranslateMathML(int32_t mode, BSTR* text) = 0;
  virtual HRESULT GetTranslations(IEnumString** translations) = 0;
  virtual HRESULT GetCurrentTranslation(BSTR* name) = 0;
  virtual HRESULT SetCurrentTranslation(BSTR name) = 0;
  virtual HRESULT GetTranslationIntParam(int32_t* value) = 0;
  virtual HRESULT SetTranslationIntParam(int32_t value) = 0;
  virtual HRESULT GetTranslationStringParam(BSTR* value) = 0;
  virtual HRESULT SetTranslationStringParam(BSTR value) = 0;
  virtual HRESULT GetTranslatorsForTranslation(BSTR translation, IEnumString** plugins) = 0;
  virtual HRESULT GetTranslatorInfo(BSTR plugin, BSTR* version, BSTR* description) = 0;
  virtual HRESULT GetTranslatorForTranslation(BSTR translation, BSTR* plugin) = 0;
  virtual HRESULT SetTranslatorForTranslation(BSTR translation, BSTR plugin) = 0;
  /// 39: the outputs the texts that follow are read for (EBuildOutputs of
  /// mathml/input/BuildBound.h; 0, the default, for any): an expression each of them would
  /// refuse is then not kept whole, and SetMathML succeeds; the bitmap and the speech string
  /// give the refusals. S_OK.
  virtual HRESULT SetOutputsAsked(uint32_t outputs) = 0;

 protected:
  ~IEqnLibEquation() = default;
};
