// renderer/plugins/TranslatorPlugin.h: ITranslatorPlugin, the COM interface of translator
// plug-ins, which turn an equation's MathML text into another notation (a braille code, for
// example), and the identifiers under which plug-ins are found.
#pragma once

#include <cstdint>

#include "platform/ComCategories.h"

/// The interface plug-ins are asked for.
inline constexpr IID IID_ITranslatorPlugin = {
    0x5B1E0C7A, 0x4D2F, 0x4A61, {0x9E, 0x13, 0x27, 0x6C, 0x80, 0xB4, 0x51, 0xD9}};
/// The component category plug-in classes are registered under.
inline constexpr CATID CATID_TranslatorPlugins = {
    0x5B1E0C7B, 0x4D2F, 0x4A61, {0x9E, 0x13, 0x27, 0x6C, 0x80, 0xB4, 0x51, 0xD9}};

/// BSTR arguments stay the caller's; BSTRs handed out become the caller's.
struct ITranslatorPlugin : IUnknown {
  /// Translates `text` with the translation and parameters set before; `mode` 1 asks for the
  /// plug-in's alternative output.
  virtual HRESULT Translate(BSTR text, uint8_t mode, BSTR* result) = 0;
  /// The names of the translations offered.
  virtual HRESULT EnumTranslations(IEnumString** translations) = 0;
  /// The plug-in's name (its key among the plug-ins) and two display texts; each may be null.
  virtual HRESULT GetInfo(BSTR* name, BSTR* version, BSTR* description) = 0;
  virtual HRESULT GetTranslation(BSTR* translation) = 0;
  virtual HRESULT SetTranslation(BSTR translation) = 0;
  virtual HRESULT GetIntParam(int32_t* value) = 0;
  virtual HRESULT SetIntParam(int32_t value) = 0;
  virtual HRESULT GetStringParam(BSTR* value) = 0;
  virtual HRESULT SetStringParam(BSTR value) = 0;

 protected:
  ~ITranslatorPlugin() = default;
};
