// fuzz/HeadPrefsFuzz.cpp: a document's speech preferences as the document program reads them:
// the input as the text of a preferences script in a head built around it, then the input as a
// whole document read leniently. Whatever the text, only the five names a document may set
// reach the "Document" group, never as locked entries, and the other groups stay as they were.

#include "docprogram/LumidraxSpeechPreferences.h"
#include "framework/files/HTMLElementNode.h"
#include "framework/files/HTMLNode.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

using namespace Ulvo;

const char* const kDocumentNames[] = {"SpeechLanguage", "SpeechStyle", "SpeechTarget", "SpeechSubjectArea",
                                      "UseDocumentLanguage"};

class CNameCheck : public CVarList::CVisitor {
 public:
  bool Visit(const char* name, const char*, bool) override {
    for (const char* allowed : kDocumentNames)
      if (std::strcmp(name, allowed) == 0) return true;
    std::abort();
  }
};

CLumidraxSpeechPreferenceManager& Prefs() {
  static CLumidraxSpeechPreferenceManager prefs;
  return prefs;
}

const std::string& DefaultFolder() {
  static const std::string folder = Prefs().FindValue("SpeechRulesDir") ? Prefs().FindValue("SpeechRulesDir") : "";
  return folder;
}

void ReadAndCheck(const CHTMLNode& document) {
  CLumidraxSpeechPreferenceManager& prefs = Prefs();
  const std::string folder = DefaultFolder();
  prefs.ClearRunPreferences();
  ReadHeadScriptPreferences(prefs, document);
  CNameCheck check;
  prefs.FindGroup("Document", false)->GetValues().Visit(check);
  if (!prefs.FindGroup("Document", true)->GetValues().IsEmpty()) std::abort();
  for (const char* group : {"User", "Default"})
    if (!prefs.FindGroup(group, true)->GetValues().IsEmpty()) std::abort();
  if (!prefs.FindGroup("User", false)->GetValues().IsEmpty()) std::abort();
  const char* found = prefs.FindValue("SpeechRulesDir");
  if (folder != (found ? found : "") || prefs.FindValue("SpeechRulesUserDir") != nullptr) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  {
    CHTMLDocumentNode document;
    auto* html = CHTMLElementNode::Create(CHTMLElementNode::kClosed, "html");
    auto* head = CHTMLElementNode::Create(CHTMLElementNode::kClosed, "head");
    auto* script = CHTMLElementNode::Create(CHTMLElementNode::kClosed, "script");
    script->SetAttribute("type", "\"application/x-sondrel-prefs\"");
    script->InsertChild(CHTMLTextNode::Create(text));
    head->InsertChild(script);
    html->InsertChild(head);
    document.InsertChild(html);
    ReadAndCheck(document);
  }
  // A failed parse leaves the nodes completed before it: they are read too.
  CHTMLDocumentNode parsed;
  (void)parsed.ParseMemory(kParseHTML, text);
  ReadAndCheck(parsed);
  return 0;
}
