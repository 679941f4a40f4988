// renderer/equation/SpeechServices.h: the registration point through which the speech library
// offers the renderer its two entry points, the speech text of a MathML tree and building the
// speech program, so that the renderer never links the speech library. Until they are
// registered, speech is not available: the renderer's speech operations answer E_NOTIMPL.
#pragma once

#include <cstdint>

#include "framework/text/String.h"
#include "platform/Com.h"

class CMathMLNode;
class CSpeechRuleManifest;
class CSpeechSettings;
class CEquationStatusList;
struct SBuildRefusal;

/// Thrown by computeSpeechString for a tree larger than any rule run could speak, before the
/// rules run: the speech is refused as an image too large for any bitmap is. `limit` is the
/// most nodes the speech input may hold.
struct SSpeechTooLarge {
  uint32_t limit = 0;
};

struct SSpeechServices {
  /// The speech text of a tree (its root); false when the rules stopped before the end, so that
  /// there is no text of the whole expression. May throw.
  bool (*computeSpeechString)(const CMathMLNode& root, Ulvo::CWString& text, const CSpeechSettings& settings) = nullptr;
  /// Sets the speech program's passes from a rules folder (a native path) and a manifest.
  HRESULT (*buildSpeechProgram)(const char* rulesFolder, const CSpeechRuleManifest& manifest) = nullptr;
  /// The most nodes a speech input may hold, as known before the speech program is ready (its
  /// set-up may still run on another thread); 0 for no bound.
  uint32_t (*speechInputNodeLimit)() = nullptr;
};

/// Installs the entry points (copied); null removes them.
void SetSpeechServices(const SSpeechServices* services);
const SSpeechServices& GetSpeechServices();

/// The renderer's LoadSpeechRules: E_NOTIMPL without a speech library, E_POINTER for a null
/// folder or manifest, else the program's answer.
HRESULT LoadRendererSpeechRules(const char* rulesFolder, const CSpeechRuleManifest* manifest);
/// The speech text for the equation's GetSpeechString: E_FAIL without a tree (null root).
/// Without a speech library: E_NOTIMPL and status -4604 "speech output is not available" in
/// `status`. E_ABORT, with the text empty, when the rules stopped before the end, and when the
/// tree was too large for them (then with status -4604 "expression too large to speak: ..." with
/// its elements and the bound); any
/// other exception gives E_FAIL.
HRESULT ComputeRendererSpeechString(const CMathMLNode* root, const CSpeechSettings& settings, Ulvo::CWString& text,
                                    CEquationStatusList& status);
/// The speech of an expression refused as it was read: as ComputeRendererSpeechString answers
/// a tree too large for the rules (E_ABORT and "expression too large to speak: ..."), or
/// E_NOTIMPL without a speech library.
HRESULT ReportRefusedSpeech(const SBuildRefusal& refusal, CEquationStatusList& status);
