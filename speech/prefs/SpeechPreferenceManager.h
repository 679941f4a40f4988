// speech/prefs/SpeechPreferenceManager.h: CSpeechPreferenceManager, the speech preferences in
// the framework's preference levels: target group, subject area, language, style, whether a
// document's own language is used, and the two rules folders; with the choice of a rule file
// from the catalogue. Each program derives its own manager and replaces the folder defaults.
#pragma once

#include "framework/files/PreferenceManager.h"
#include "framework/text/String.h"

class CSpeechRuleManifest;

namespace Ulvo {
class CFSPath;
class CHTMLNode;
class CLanguageTag;
}  // namespace Ulvo

class CSpeechPreferenceManager : public Ulvo::CPreferenceManager {
 public:
  /// The type of a document's preferences script.
  static constexpr const char* kDocumentPrefsType = "application/x-sondrel-prefs";

  /// `preferredLanguage` (may be null) is tried first by SelectRuleFile.
  explicit CSpeechPreferenceManager(const char* preferredLanguage = nullptr);
  ~CSpeechPreferenceManager() override;

  /// Sets the seven defaults into `group` (which must outlive the manager) and remembers it as
  /// the defaults group. True.
  virtual bool RegisterDefaults(const char* group);
  /// The first script element of the document's type (ASCII case ignored) that has text is
  /// parsed into `group`; true when there was one. A document may name the language, style,
  /// target group, subject area and the use of its own language, never the rules folders, and
  /// its "!" entries count as ordinary ones: rule files a document could choose would run.
  virtual bool ReadDocumentPrefs(const char* group, const Ulvo::CHTMLNode& document);
  /// A document's preference text parsed into `group` as ReadDocumentPrefs keeps it: only the
  /// names a document may set, "!" entries as ordinary ones. False after a syntax error; the
  /// entries before it are kept.
  bool ParseDocumentPrefs(const char* group, const char16_t* text);
  /// The speech keys found among the framework's configuration variables, into `group`. True.
  virtual bool LoadUserPrefs(const char* group);
  /// The environment's "SpeechRulesDir", else "SPEECH_RULES_DIR", else the program's folder
  /// with "Rules"; false only when that folder is unknown.
  virtual bool DefaultRulesDir(Ulvo::CFSPath& path);
  /// The user's application-data folder with "Corvanta/Sd3/Rules".
  virtual bool DefaultUserRulesDir(Ulvo::CFSPath& path);
  /// The rule file for the current preferences, along a ladder of languages and styles: the
  /// preferred language, then (language, style), then, when the defaults' language differs,
  /// (default, style), (language, any), (default, any), and last ("en", any). The folders are
  /// the user's and the system's rules folders that have a value.
  virtual bool SelectRuleFile(CSpeechRuleManifest& manifest);

  const char* GetDefaultsGroup() const { return m_defaultsGroup; }
  const Ulvo::CString& GetPreferredLanguage() const { return m_preferredLanguage; }

 protected:
  /// One attempt of SelectRuleFile (FindSpeechRuleFile); `folders` is null-terminated.
  virtual bool TryRuleFile(const char* const* folders, const Ulvo::CLanguageTag& tag, const Ulvo::CWString& style,
                           CSpeechRuleManifest& manifest);

 private:
  const char* m_defaultsGroup = nullptr;
  Ulvo::CString m_preferredLanguage;
};
