// speech/prefs/SpeechPreferenceManager.cpp: defaults, document and user preferences, and the
// choice of a rule file.

#include "speech/prefs/SpeechPreferenceManager.h"

#include <string>

#include "speech/catalogue/SpeechRuleCatalogue.h"
#include "speech/catalogue/SpeechRuleManifest.h"

#include "framework/app/SystemUtils.h"
#include "framework/config/LanguageTag.h"
#include "framework/config/VarList.h"
#include "framework/files/HTMLElementNode.h"
#include "framework/files/HTMLNode.h"
#include "framework/files/LocalFileSystem.h"

using Ulvo::CFSPath;
using Ulvo::CLanguageTag;
using Ulvo::CString;
using Ulvo::CWString;

namespace {

// LoadUserPrefs reads them in this order.
const char* const kUserKeyOrder[] = {"SpeechTarget", "SpeechSubjectArea",  "SpeechLanguage",     "SpeechStyle",
                                     "SpeechRulesDir", "SpeechRulesUserDir", "UseDocumentLanguage"};
// What a document may set.
const char* const kDocumentKeys[] = {"SpeechTarget", "SpeechSubjectArea", "SpeechLanguage", "SpeechStyle",
                                     "UseDocumentLanguage"};

// Once a script has supplied its text, the found flag makes every later element pass by unchanged,
// so the first usable script wins. The collected text stays UTF-8 bytes here; ReadDocumentPrefs
// converts it.
class CPrefsScriptFinder : public Ulvo::CHTMLNode::CVisitor {
 public:
  bool VisitElement(Ulvo::CHTMLElementNode& element, Ulvo::CHTMLNode*&) override {
    if (found || !element.NameMatches("script", false) ||
        !element.AttributeEqualsNoCase("type", CSpeechPreferenceManager::kDocumentPrefsType)) {
      return true;
    }
    std::string collected;
    // A script's text may be split over several sibling text nodes. They are joined in document
    // order, so an entry that crosses a split is still parsed whole; children that are not text
    // are skipped.
    for (Ulvo::CHTMLNode* child = element.GetFirstChild(); child; child = child->GetNextSibling()) {
      if (const Ulvo::CHTMLTextNode* run = child->AsText()) collected.append(run->GetView());
    }
    // A script of the right type without text leaves found false, so a later script can still
    // supply the preferences.
    if (!collected.empty()) {
      text = std::move(collected);
      found = true;
    }
    return false;
  }

  bool found = false;
  std::string text;
};

bool PathText(const CFSPath& path, CString& text) { return path.GetDisplayText(text, 0, nullptr).Succeeded(); }

}  // namespace

// A null language is stored as an empty string, which SelectRuleFile takes as having no preferred
// language and so skips its first attempt.
CSpeechPreferenceManager::CSpeechPreferenceManager(const char* preferredLanguage)
    : m_preferredLanguage(preferredLanguage ? preferredLanguage : "") {}

CSpeechPreferenceManager::~CSpeechPreferenceManager() = default;

bool CSpeechPreferenceManager::RegisterDefaults(const char* group) {
  m_defaultsGroup = group;
  SetValue(group, "SpeechTarget", "Blind");
  SetValue(group, "SpeechSubjectArea", "General");
  CLanguageTag language = Ulvo::GetPreferredUILanguage(0);
  // An invalid UI language tag is replaced by "en", so the defaults group does not depend on the
  // system naming a language.
  SetValue(group, "SpeechLanguage", language.IsValid() ? language.GetText().GetText() : "en");
  SetValue(group, "SpeechStyle", "Simple Speech");
  SetBool(group, "UseDocumentLanguage", false);
  CFSPath folder;
  CString text;
  // Both folder calls are virtual, so a derived manager's folders are the ones stored. When a
  // folder is unknown or has no display text its key is simply not set here, and registration
  // still returns true.
  if (DefaultRulesDir(folder) && PathText(folder, text)) SetValue(group, "SpeechRulesDir", text.GetText());
  if (DefaultUserRulesDir(folder) && PathText(folder, text)) SetValue(group, "SpeechRulesUserDir", text.GetText());
  return true;
}

bool CSpeechPreferenceManager::ReadDocumentPrefs(const char* group, const Ulvo::CHTMLNode& document) {
  CPrefsScriptFinder finder;
  // Accept walks a node it may edit; this finder edits nothing.
  const_cast<Ulvo::CHTMLNode&>(document).Accept(finder);
  if (!finder.found) return false;
  CWString text;
  text.AssignMultiByte(finder.text.c_str(), static_cast<int>(finder.text.size()), CWString::kUtf8);
  ParseDocumentPrefs(group, text.GetText());
  return true;
}

// The text is parsed into a scratch manager, not into this one. A rules folder named by a document
// therefore ends with the scratch manager, because only the names in kDocumentKeys are copied out.
bool CSpeechPreferenceManager::ParseDocumentPrefs(const char* group, const char16_t* text) {
  Ulvo::CPreferenceManager parsed;
  parsed.AddGroup("Document", false);
  const bool complete = parsed.ParsePreferences("Document", text);
  for (const char* key : kDocumentKeys) {
    // The lookup with true comes first. If a document gives SpeechStyle both with and without "!",
    // the "!" value is the one carried over, and SetValue then stores it without that mark.
    const char* value = parsed.GetValue("Document", key, true);
    if (!value) value = parsed.GetValue("Document", key, false);
    if (value) SetValue(group, key, value);
  }
  return complete;
}

bool CSpeechPreferenceManager::LoadUserPrefs(const char* group) {
  const Ulvo::CVarList& variables = Ulvo::GetGlobalVariables();
  for (const char* key : kUserKeyOrder) {
    CString value;
    if (variables.GetString(key, value)) SetValue(group, key, value.GetText());
  }
  return true;
}

bool CSpeechPreferenceManager::DefaultRulesDir(CFSPath& path) {
  for (const char* name : {"SpeechRulesDir", "SPEECH_RULES_DIR"}) {
    CString value;
    // A variable that is set but empty counts as absent, so the next name or the module folder
    // still gets its turn.
    if (Ulvo::GetEnvironmentString(name, value) && !value.IsEmpty()) {
      path = CFSPath(value.GetText());
      return true;
    }
  }
  CFSPath module;
  if (Ulvo::GetLocalFileSystem().ResolvePathDefinition(Ulvo::kFolderModule, module).Failed()) return false;
  if (module.AppendComponent("Rules").Failed()) return false;
  path = module;
  return true;
}

bool CSpeechPreferenceManager::DefaultUserRulesDir(CFSPath& path) {
  CFSPath folder;
  if (Ulvo::GetLocalFileSystem().ResolvePathDefinition(Ulvo::kFolderUserAppData, folder).Failed()) return false;
  if (folder.AppendRelative("Corvanta/Sd3/Rules").Failed()) return false;
  path = folder;
  return true;
}

// Each attempt of SelectRuleFile goes through this virtual call, so an override can change how one
// attempt works without touching their order.
bool CSpeechPreferenceManager::TryRuleFile(const char* const* folders, const CLanguageTag& tag, const CWString& style,
                                           CSpeechRuleManifest& manifest) {
  return FindSpeechRuleFile(folders, tag, style, manifest);
}

bool CSpeechPreferenceManager::SelectRuleFile(CSpeechRuleManifest& manifest) {
  // A folder without a value is left out; it does not end the list.
  const char* folders[3] = {};
  // Three slots for at most two folders keep the last one null, which is the terminator
  // TryRuleFile needs. With only the system folder set, the array is {system, null, null}.
  int count = 0;
  for (const char* key : {"SpeechRulesUserDir", "SpeechRulesDir"}) {
    if (const char* folder = FindValue(key)) folders[count++] = folder;
  }
  const char* languageText = FindValue("SpeechLanguage");
  const CLanguageTag language(languageText ? languageText : "");
  CWString style;
  if (const char* styleText = FindValue("SpeechStyle")) style.AssignMultiByte(styleText);
  const CWString anyStyle;

  if (!m_preferredLanguage.IsEmpty() &&
      TryRuleFile(folders, CLanguageTag(m_preferredLanguage.GetText()), style, manifest)) {
    return true;
  }
  if (TryRuleFile(folders, language, style, manifest)) return true;
  // Read from the defaults group itself, since FindValue answers for the current preferences.
  // Before RegisterDefaults there is no such group and the fallback tag is made from an empty
  // text.
  const char* defaultText = m_defaultsGroup ? GetValue(m_defaultsGroup, "SpeechLanguage") : nullptr;
  const CLanguageTag fallback(defaultText ? defaultText : "");
  // With language fr, default de and style S, the attempts from here are de/S, fr/any, de/any and
  // then en/any. With fr as the default too, only en/any is left.
  if (!language.SameLanguage(fallback)) {
    if (TryRuleFile(folders, fallback, style, manifest)) return true;
    if (TryRuleFile(folders, language, anyStyle, manifest)) return true;
    if (TryRuleFile(folders, fallback, anyStyle, manifest)) return true;
  }
  return TryRuleFile(folders, CLanguageTag("en"), anyStyle, manifest);
}
