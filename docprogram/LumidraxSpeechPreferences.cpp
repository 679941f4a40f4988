// docprogram/LumidraxSpeechPreferences.cpp: the document program's speech preference groups and
// the preferences script of a document's head.

#include "docprogram/LumidraxSpeechPreferences.h"

#include "docprogram/LumidraxOptions.h"
#include "framework/files/FSPath.h"
#include "framework/files/HTMLElementNode.h"
#include "framework/files/HTMLNode.h"
#include "speech/program/SpeechSetup.h"

namespace {

void ClearGroup(Ulvo::CPreferenceManager& prefs, const char* group) {
  for (bool important : {false, true}) {
    if (Ulvo::CPreferenceManager::CLevel* level = prefs.FindGroup(group, important)) level->GetValues().Clear();
  }
}

/// The text node of the head's first preferences script, or null.
const Ulvo::CHTMLTextNode* FindPrefsText(const Ulvo::CHTMLNode& document) {
  const Ulvo::CHTMLElementNode* head = document.FindElement(true, "head", false);
  if (head == nullptr) return nullptr;
  for (const Ulvo::CHTMLElementNode* script = head->FindElement(false, "script", false); script != nullptr;
       script = script->FindNextElement("script")) {
    if (!script->AttributeEqualsNoCase("type", CSpeechPreferenceManager::kDocumentPrefsType)) continue;
    const Ulvo::CHTMLNode* first = script->GetFirstChild();
    if (first != nullptr && first->IsText()) return first->AsText();
  }
  return nullptr;
}

}  // namespace

CLumidraxSpeechPreferenceManager::CLumidraxSpeechPreferenceManager() {
  // Each group goes in front, so lookups try User, then Document, then Default.
  AddGroup("Default", true);
  AddGroup("Document", true);
  AddGroup("User", true);
  RegisterDefaults("Default");
  // Both programs speak English unless told otherwise: the shipped rules are English, and a
  // language taken from the locale would stop every run on a machine set up in another one.
  RegisterProgramSpeechDefaults(*this, "Default");
}

void CLumidraxSpeechPreferenceManager::ClearRunPreferences() {
  ClearGroup(*this, "User");
  ClearGroup(*this, "Document");
}

bool CLumidraxSpeechPreferenceManager::LoadUserPrefs(const char*) {
  const CLumidraxOptions& options = CLumidraxOptions::Get();
  const struct {
    const char* value;
    const char* name;
  } userValues[] = {{options.GetSpeechLang(), "SpeechLanguage"},
                    {options.GetSpeechStyle(), "SpeechStyle"},
                    {options.GetSpeechRulesDir(), "SpeechRulesDir"}};
  for (const auto& user : userValues)
    if (user.value != nullptr && *user.value != '\0') SetValue("User", user.name, user.value);
  return true;
}

bool CLumidraxSpeechPreferenceManager::DefaultRulesDir(Ulvo::CFSPath& path) { return GetProgramSpeechRulesDir(path); }

bool CLumidraxSpeechPreferenceManager::DefaultUserRulesDir(Ulvo::CFSPath&) { return false; }

void ReadHeadScriptPreferences(CSpeechPreferenceManager& manager, const Ulvo::CHTMLNode& document) {
  const Ulvo::CHTMLTextNode* text = FindPrefsText(document);
  if (text == nullptr) return;
  const std::string_view bytes = text->GetView();
  Ulvo::CWString wide;
  wide.AssignMultiByte(bytes.data(), static_cast<int>(bytes.size()), Ulvo::CWString::kUtf8);
  manager.ParseDocumentPrefs("Document", wide.GetText());
}
