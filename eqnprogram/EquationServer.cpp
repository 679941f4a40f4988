// eqnprogram/EquationServer.cpp: the renderer driven for an image or a speech string, and the
// status entries kept across calls.

#include "eqnprogram/EquationServer.h"

#include "framework/files/FSPath.h"
#include "framework/files/PreferenceManager.h"
#include "framework/files/WholeFile.h"
#include "framework/text/StringUtils.h"
#include "mathml/input/BuildBound.h"
#include "mathml/input/Validation.h"
#include "renderer/equation/RendererClient.h"
#include "renderer/records/RenderOptions.h"
#include "renderer/records/SpeechSettings.h"
#include "speech/program/SpeechSetup.h"

#include "eqnprogram/OstrevelBase.h"
#include "eqnprogram/internal/Messages.h"

// Drives a renderer over one held MathML text, either to make an image or to make a speech string,
// and gathers what the renderer reports. A text is set or lent first; RenderImage then builds a
// local renderer from it, while the speech path may read it ahead into a kept renderer that
// GetSpeechString later uses up. Both paths append the renderer's errors to the same two status
// lists, which grow from call to call until the server is destroyed. The size getters answer from
// the last image that succeeded, and 0 before one.
HRESULT CSdMathMLHost::GetHostText(const char* name, bool* found, Ulvo::CString* text) {
  if (name == nullptr) return E_POINTER;
  if (text != nullptr) text->Clear();
  if (found != nullptr) *found = false;
  return S_OK;
}

HRESULT CSdMathMLHost::GetHostValue(int32_t* value) {
  if (value == nullptr) return E_POINTER;
  *value = 0;
  return S_OK;
}

// The instance is made on the first call and lives until the process ends, so its empty Release is
// enough however many renderers are handed its address.
CSdMathMLHost& CSdMathMLHost::Get() {
  static CSdMathMLHost host;
  return host;
}

// The preferences are borrowed: the destructor does not free them, so they must still exist when
// PrepareSpeechRules runs.
CEquationServer::CEquationServer(Ulvo::CPreferenceManager* prefs) : m_prefs(prefs) {}

CEquationServer::~CEquationServer() { ClearStatus(); }

// A renderer read ahead holds the previous text, so it is dropped here; otherwise the next speech
// string would be that of the old MathML.
HRESULT CEquationServer::SetMathML(const Ulvo::CBStr& text) {
  m_ownMathML = text;
  m_mathML = &m_ownMathML;
  m_speechRenderer.reset();
  return S_OK;
}

// Only the address is kept. The own copy is emptied because nothing reads it while m_mathML points
// elsewhere.
void CEquationServer::LendMathML(const Ulvo::CBStr& text) {
  m_ownMathML = Ulvo::CBStr(u"");
  m_mathML = &text;
  m_speechRenderer.reset();
}

HRESULT CEquationServer::SetTTSKind(const char* name) { return ReadTTSKind(name, m_ttsKind) ? S_OK : E_INVALIDARG; }

// Without preferences the set-up is not tried and the result is that of a missing rules folder,
// with an empty folder name in the message.
HRESULT CEquationServer::PrepareSpeechRules(Ulvo::CString& error) {
  error.Clear();
  const char* folder = m_prefs != nullptr ? m_prefs->FindValue("SpeechRulesDir") : nullptr;
  const char* language = m_prefs != nullptr ? m_prefs->FindValue("SpeechLanguage") : nullptr;
  Ulvo::CString failedFile;
  switch (m_prefs != nullptr ? SetUpSpeechProgram(*m_prefs, &failedFile) : ESpeechSetup::kNoRulesFolder) {
    case ESpeechSetup::kNoRulesFolder:
      error = Ostrevel::MakeMessage(Ostrevel::kMsgServerNoRulesDir, {folder != nullptr ? folder : ""});
      return E_FAIL;
    case ESpeechSetup::kNoRuleFile:
      error = Ostrevel::MakeMessage(Ostrevel::kMsgNoSpeechLanguage, {language != nullptr ? language : ""});
      return E_FAIL;
    case ESpeechSetup::kNoRuleStyle: {
      // Needs no null test: null preferences have already taken the kNoRulesFolder case.
      const char* style = m_prefs->FindValue("SpeechStyle");
      error = Ostrevel::MakeMessage(Ostrevel::kMsgNoSpeechStyle,
                                    {style != nullptr ? style : "", language != nullptr ? language : ""});
      return E_FAIL;
    }
    case ESpeechSetup::kPassNotCompiled:
      error = Ostrevel::MakeMessage(Ostrevel::kMsgRulesNotCompiled, {failedFile.View(), SpeechDebugFileText().View()});
      return E_FAIL;
    // As before any rule is read: the speech call reports what it cannot do.
    case ESpeechSetup::kBuildFailed:
    // A failed build also gives S_OK and leaves `error` empty, so success here does not prove that
    // speech can be made.
    case ESpeechSetup::kReady: return S_OK;
  }
  return S_OK;
}

HRESULT CEquationServer::RenderImage(const char* path, const SServerImageOptions& options,
                                     const SServerImageOutputs& outputs) {
  CMathMLRenderHolder renderer;
  if (!renderer) return E_FAIL;
  (void)renderer->ClearErrors();
  (void)renderer->SetCollectErrors(true);

  CRenderOptions renderOptions;
  renderOptions.fontFamily = MakeBSTR(options.baseFont);
  renderOptions.pointSize = options.pointSize;
  renderOptions.resolution = options.dpi;
  renderOptions.foreground = MakeBSTR(options.foreground);
  renderOptions.background = MakeBSTR(options.background);
  renderOptions.lineBreakWidth = MakeBSTR(options.breakWidth);
  renderOptions.opDictPath = MakeBSTR(options.opDict);
  renderOptions.scriptsAtSameHeight = options.scriptsAtSameHeight;
  (void)renderer->SetOptions(&renderOptions);
  (void)renderer->SetHost(&CSdMathMLHost::Get());
  SetMathMLValidation(true);
  // A bitmap too large for any is refused as its MathML is read, before the tree is all kept.
  (void)renderer->SetOutputsAsked(options.format == kServerEPS ? kBuildForOther : kBuildForBitmap);

  // The options, host, validation and asked outputs are all set before this call, since the text
  // is read here under them.
  if (FAILED(renderer->SetMathML(m_mathML->Get()))) {
    // The renderer is local to this call, so its entries must be copied out before each return
    // that follows a failure.
    CollectRenderErrors(*renderer.Get());
    return E_FAIL;
  }
  const uint16_t mode = AntialiasFlagsFromText(options.antialias.GetText());
  CEquationMetricsHolder metrics;
  HRESULT hr = S_OK;
  if (options.format == kServerEPS) {
    CComBSTR eps;
    hr = renderer->GetEPS(&eps, mode);
    if (FAILED(hr)) {
      CollectRenderErrors(*renderer.Get());
      return hr;
    }
    // An unwritten file is a failure: the step would otherwise report an image it never made.
    // The step names the file and the reason.
    if (path != nullptr && !Ulvo::WriteWholeFile(Ulvo::CFSPath(path), FromBSTR(eps).View())) {
      CollectRenderErrors(*renderer.Get());
      return E_FAIL;
    }
    // Comes after the file is written, because Detach leaves `eps` empty and hands the string to
    // the caller's VARIANT. VariantClear first frees whatever that VARIANT held.
    if (outputs.imageData != nullptr) {
      VariantClear(outputs.imageData);
      outputs.imageData->vt = VT_BSTR;
      outputs.imageData->bstrVal = eps.Detach();
    }
    (void)renderer->GetMetrics(&metrics);
  } else {
    CComBSTR format(options.format == kServerPNG ? u"PNG" : u"GIF");
    if (path != nullptr) hr = renderer->SaveImage(format, MakeBSTR(Ulvo::CString(path)), &metrics, mode);
    if (outputs.imageData != nullptr) hr = renderer->GetImageData(format, outputs.imageData, &metrics, mode);
  }
  // After a failure the caller's outputs and the three stored sizes keep their earlier values.
  if (SUCCEEDED(hr)) {
    if (outputs.descent != nullptr) *outputs.descent = metrics.descent;
    if (outputs.leftExtent != nullptr) *outputs.leftExtent = metrics.leftExtent;
    if (outputs.rightExtent != nullptr) *outputs.rightExtent = metrics.rightExtent;
    if (outputs.metricsText != nullptr) *outputs.metricsText = FromBSTR(metrics.text);
    m_width = metrics.right - metrics.left;
    m_height = metrics.bottom - metrics.top;
    // The ascent is what the height leaves above the descent: top 0, bottom 20 and descent 5 give
    // height 20 and ascent 15.
    m_ascent = m_height - metrics.descent;
  }
  CollectRenderErrors(*renderer.Get());
  return hr;
}

// The renderer is kept even when reading fails, so that GetSpeechString can still collect its
// errors; the result waits in m_speechReadResult.
HRESULT CEquationServer::ReadSpeechMathML() {
  m_speechRenderer = std::make_unique<CMathMLRenderHolder>();
  CMathMLRenderHolder& renderer = *m_speechRenderer;
  if (!renderer) return m_speechReadResult = E_FAIL;
  (void)renderer->ClearErrors();
  (void)renderer->SetCollectErrors(m_speechReportsValidation);
  const CRenderOptions options(u"Times New Roman", 12, 0, u"0px");
  HRESULT hr = renderer->SetOptions(&options);
  // Validated like the image's tree, so that the speech says what the image shows, with or
  // without an image and on whichever thread it runs.
  SetMathMLValidation(true);
  (void)renderer->SetOutputsAsked(kBuildForSpeech);
  if (SUCCEEDED(hr)) hr = renderer->SetMathML(m_mathML->Get());
  return m_speechReadResult = hr;
}

HRESULT CEquationServer::GetSpeechString(Ulvo::CString& text) {
  text.Clear();
  if (!m_speechRenderer) (void)ReadSpeechMathML();
  // Moving the renderer out makes it serve one call: it is freed on return, and another call reads
  // the MathML again. The pointer is set by now, but the holder inside may be empty, which the
  // next test catches.
  const std::unique_ptr<CMathMLRenderHolder> renderer = std::move(m_speechRenderer);
  if (!*renderer) return E_FAIL;
  HRESULT hr = m_speechReadResult;
  if (SUCCEEDED(hr)) {
    CSpeechSettings settings;
    // The voice values reach the rules in the scale of the engine the markup is for.
    settings.ConvertVoiceSettings(m_ttsKind);
    CComBSTR speech;
    hr = (*renderer)->GetSpeechString(&settings, &speech);
    if (SUCCEEDED(hr)) text = FromBSTR(speech);
  }
  // Runs after a failed read or a failed speech call too, so the reasons reach the status lists.
  CollectRenderErrors(*renderer->Get());
  return hr;
}

HRESULT CEquationServer::GetWidth(int32_t* out) const {
  if (out == nullptr) return E_POINTER;
  *out = m_width;
  return S_OK;
}

HRESULT CEquationServer::GetAscent(int32_t* out) const {
  if (out == nullptr) return E_POINTER;
  *out = m_ascent;
  return S_OK;
}

HRESULT CEquationServer::GetHeight(int32_t* out) const {
  if (out == nullptr) return E_POINTER;
  *out = m_height;
  return S_OK;
}

// The pointers lead into the server's own vectors. They hold until a later render or speech call
// appends entries, or the server is destroyed; with a count of 0 they must not be read.
HRESULT CEquationServer::GetStatus(const int32_t** codes, const Ulvo::CBStr** messages, int32_t* count) const {
  if (codes != nullptr) *codes = m_codes.data();
  if (messages != nullptr) *messages = m_messages.data();
  if (count != nullptr) *count = static_cast<int32_t>(m_codes.size());
  return S_OK;
}

// Asks twice: first with null arrays for the count alone, then with arrays of that size. Nothing
// is appended when there are no entries or either request fails.
void CEquationServer::CollectRenderErrors(IEqnLibEquation& renderer) {
  int32_t count = 0;
  if (FAILED(renderer.GetErrors(nullptr, nullptr, 0, &count)) || count <= 0) return;
  std::vector<int32_t> codes(static_cast<size_t>(count));
  std::vector<BSTR> messages(static_cast<size_t>(count), nullptr);
  int32_t filled = count;
  if (FAILED(renderer.GetErrors(codes.data(), messages.data(), count, &filled))) return;
  // Keeps the index within the arrays should the second answer be larger than the first.
  if (filled > count) filled = count;
  for (int32_t i = 0; i < count; ++i) {
    if (i < filled) {
      m_codes.push_back(codes[static_cast<size_t>(i)]);
      // The string passes to the list without a copy. Code and message are appended together, so
      // one index fits both lists.
      m_messages.emplace_back(messages[static_cast<size_t>(i)], Ulvo::CBStr::kTakeOver);
    } else {
      // Slots past `filled` are freed instead of listed: with count 3 and filled 2, entries 0 and
      // 1 are kept and slot 2 is freed. A slot still null is harmless to SysFreeString.
      SysFreeString(messages[static_cast<size_t>(i)]);
    }
  }
}

// Both lists are emptied together, as GetStatus gives one count for the two.
void CEquationServer::ClearStatus() {
  m_codes.clear();
  m_messages.clear();
}
