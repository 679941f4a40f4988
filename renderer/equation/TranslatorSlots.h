// renderer/equation/TranslatorSlots.h: the renderer interface's translator operations over a
// translator registry, with BSTRs at the boundary. BSTR arguments stay the caller's (the
// operations copy what they pass on); BSTRs handed out become the caller's. Every operation
// but HasTranslators first lets the registry discover the installed plug-ins (its answer is not
// looked at).
#pragma once

#include <cstdint>

#include "platform/Com.h"

struct IEnumString;
class CTranslatorRegistry;
class IMathMLTextSource;

class CTranslatorSlots {
 public:
  /// Over the process's registry.
  CTranslatorSlots();
  explicit CTranslatorSlots(CTranslatorRegistry& registry) : m_registry(registry) {}

  /// S_OK when a plug-in class is installed, else S_FALSE; creates nothing.
  HRESULT HasTranslators();
  /// The equation's MathML text (as the braille dialog gets it) in the current translation; the
  /// plug-in's alternative output for mode 1. E_POINTER for a null out pointer; the text step's
  /// failure; else the registry's answer (E_FAIL without a plug-in).
  HRESULT TranslateMathML(IMathMLTextSource& source, int32_t mode, BSTR* out);
  HRESULT GetTranslations(IEnumString** out);
  /// An empty text when there is none; E_POINTER, E_OUTOFMEMORY.
  HRESULT GetCurrentTranslation(BSTR* out);
  /// E_FAIL when no plug-in offers it.
  HRESULT SetCurrentTranslation(BSTR name);
  HRESULT GetTranslationIntParam(int32_t* out);
  HRESULT SetTranslationIntParam(int32_t value);
  HRESULT GetTranslationStringParam(BSTR* out);
  /// A null or empty text empties the parameter.
  HRESULT SetTranslationStringParam(BSTR value);
  HRESULT GetTranslatorsForTranslation(BSTR translation, IEnumString** out);
  /// Each out pointer given receives a new BSTR; when the second cannot be made the first is
  /// freed again (E_OUTOFMEMORY). E_FAIL for an unknown plug-in.
  HRESULT GetTranslatorInfo(BSTR plugin, BSTR* version, BSTR* description);
  /// E_POINTER for a null out pointer; E_FAIL for an unknown translation.
  HRESULT GetTranslatorForTranslation(BSTR translation, BSTR* plugin);
  /// E_FAIL unless the plug-in offers the translation.
  HRESULT SetTranslatorForTranslation(BSTR translation, BSTR plugin);

 private:
  void Discover();

  CTranslatorRegistry& m_registry;
};
