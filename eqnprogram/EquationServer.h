// eqnprogram/EquationServer.h: CEquationServer, which drives one renderer per call for one
// MathML text (an image file or image data, or the speech string) and keeps every status entry
// the renderers report; CSdMathMLHost, the host every renderer of the program is given.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/text/BStr.h"
#include "framework/text/String.h"
#include "platform/Com.h"
#include "renderer/equation/IEqnLibEquation.h"

namespace Ulvo {
class CPreferenceManager;
}
class CMathMLRenderHolder;

/// Answers an empty text, false and 0: the program has no entities or values of its own.
class CSdMathMLHost final : public IEqnLibMathMLHost {
 public:
  void Release() override {}
  HRESULT GetHostText(const char* name, bool* found, Ulvo::CString* text) override;
  HRESULT GetHostValue(int32_t* value) override;

  /// The one instance.
  static CSdMathMLHost& Get();
};

/// The image formats of RenderImage.
enum EServerImageFormat : int32_t { kServerGIF = 0, kServerEPS = 1, kServerPNG = 2 };

/// What RenderImage draws with; texts in UTF-8.
struct SServerImageOptions {
  int32_t format = kServerGIF;
  double pointSize = 12;
  int32_t dpi = 0;  ///< 0: the screen's
  Ulvo::CString antialias;
  Ulvo::CString breakWidth;
  Ulvo::CString background;
  Ulvo::CString foreground;
  Ulvo::CString baseFont;
  Ulvo::CString opDict;
  bool scriptsAtSameHeight = false;
};

/// The optional outputs of RenderImage; each pointer may be null.
struct SServerImageOutputs {
  int32_t* descent = nullptr;
  int32_t* leftExtent = nullptr;
  int32_t* rightExtent = nullptr;
  Ulvo::CString* metricsText = nullptr;
  VARIANT* imageData = nullptr;  ///< the image instead of (or besides) the file
};

class CEquationServer {
 public:
  /// `prefs` gives the speech rules folder, language and style; null for the image step.
  explicit CEquationServer(Ulvo::CPreferenceManager* prefs);
  virtual ~CEquationServer();
  CEquationServer(const CEquationServer&) = delete;
  CEquationServer& operator=(const CEquationServer&) = delete;

  /// Writes the image to `path` (a native path; none when null) and/or into the outputs; the
  /// renderer's result, E_FAIL when no renderer can be made or the MathML does not build.
  virtual HRESULT RenderImage(const char* path, const SServerImageOptions& options, const SServerImageOutputs& outputs);
  /// The speech string of the held MathML with the server's engine kind.
  virtual HRESULT GetSpeechString(Ulvo::CString& text);
  /// Makes the speech step's renderer and reads the held MathML into it, so that a caller
  /// waiting for the speech rules does it meanwhile; GetSpeechString does it when not done. The
  /// renderer's result.
  HRESULT ReadSpeechMathML();
  /// The speech step reports the MathML's validation messages, for a run that makes no image
  /// to report them; off by default.
  void SetSpeechReportsValidation(bool reports) { m_speechReportsValidation = reports; }
  /// Keeps a copy of the text.
  virtual HRESULT SetMathML(const Ulvo::CBStr& text);
  /// Reads the caller's text where it is held, without a copy: it must stay as it is while the
  /// server lives.
  void LendMathML(const Ulvo::CBStr& text);
  /// "None", "SAPI4", "SAPI5" or "SSML" (ASCII case ignored); E_INVALIDARG for another name,
  /// the kind unchanged.
  virtual HRESULT SetTTSKind(const char* name);
  /// Builds the process-wide speech program from the preferences; `error` says what failed
  /// (callers judge by it), empty on success.
  virtual HRESULT PrepareSpeechRules(Ulvo::CString& error);
  virtual HRESULT GetWidth(int32_t* out) const;
  virtual HRESULT GetAscent(int32_t* out) const;
  virtual HRESULT GetHeight(int32_t* out) const;
  /// The entries collected so far, in order; messages may be null.
  virtual HRESULT GetStatus(const int32_t** codes, const Ulvo::CBStr** messages, int32_t* count) const;

  int32_t GetTTSKind() const { return m_ttsKind; }

 private:
  /// Appends the renderer's entries to the server's.
  void CollectRenderErrors(IEqnLibEquation& renderer);
  void ClearStatus();

  Ulvo::CBStr m_ownMathML{u""};
  // The text read: the own copy, or the caller's.
  const Ulvo::CBStr* m_mathML = &m_ownMathML;
  std::unique_ptr<CMathMLRenderHolder> m_speechRenderer;  ///< read ahead, for the held MathML
  HRESULT m_speechReadResult = S_OK;
  int32_t m_width = 0;
  int32_t m_height = 0;
  int32_t m_ascent = 0;
  int32_t m_ttsKind = 0;
  bool m_speechReportsValidation = false;
  Ulvo::CPreferenceManager* m_prefs;
  std::vector<int32_t> m_codes;
  std::vector<Ulvo::CBStr> m_messages;
};
