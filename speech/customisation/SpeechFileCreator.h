// speech/customisation/SpeechFileCreator.h: CSpeechFileCreator, the two writers an interactive
// host uses to let a user customise speech. The customisation page shows the UI description
// of the current main translator (pass 2 of the speech program) as an HTML form; the host hands
// the submitted fields to CreateTranslator, which writes a user translator: a rule file with a
// manifest of its own that the catalogue offers like any shipped rule set.
//
// Submitted field names are parts separated by underscores: the kind ("checkbox", "text",
// "link", "cond", "char"), then the rule reference (two parts, one for "char"), the word, the
// input and the link input; "NONE" stands for an empty part. Every submitted text reaches the
// rule file only inside escaped string literals, so no submission can end a literal or add a
// rule, and every text from rule files reaches the page escaped for HTML or JavaScript.
//
// Neither program calls these; only a host does.
#pragma once

#include <map>
#include <string_view>
#include <vector>

#include "framework/config/VarList.h"
#include "framework/text/String.h"

namespace Ulvo {
class CAttrTreeNode;
class CFSPath;
class CStream;
}  // namespace Ulvo

class CSpeechFileCreator {
 public:
  /// Orders narrow texts by their bytes as unsigned values (a text before its extensions).
  struct SByteLess {
    bool operator()(const Ulvo::CString& a, const Ulvo::CString& b) const { return a.View() < b.View(); }
  };
  /// Character code (hexadecimal digits) to its spoken text.
  using CCharMap = std::map<Ulvo::CString, Ulvo::CString, SByteLess>;
  /// Compiled character texts: "%04X" code to text.
  using CCharTexts = std::map<Ulvo::CWString, Ulvo::CWString>;

  /// One submitted variable, parsed.
  struct RuleRecord {
    RuleRecord() = default;
    RuleRecord(const char* name, const char* value);

    bool IsCheckbox() const { return kind == "checkbox"; }
    bool IsText() const { return kind == "text"; }
    bool IsCond() const { return kind == "cond"; }
    bool IsChar() const { return kind == "char"; }
    bool IsLink() const { return kind == "link"; }
    /// Kind and the four references equal.
    static bool IsSameInput(const RuleRecord& entry, const RuleRecord& record);
    /// `record` is a condition with the entry's four references.
    static bool IsConditionFor(const RuleRecord& entry, const RuleRecord& record);

    Ulvo::CString kind;
    Ulvo::CString ruleRef;
    Ulvo::CString wordRef;
    Ulvo::CString inputRef;
    Ulvo::CString inputLinkRef;
    Ulvo::CString sixthPart;
    Ulvo::CString test;
    std::vector<Ulvo::CString> values;
  };
  /// One UI word: its inputs in order of first submission.
  using CGroup = std::vector<RuleRecord>;
  /// ruleRef "___" wordRef to its UI word.
  using CGroupMap = std::map<Ulvo::CString, CGroup, SByteLess>;

  /// Sorts the submitted variables into UI words, enabled references and character texts.
  class RuleSortingVisitor : public Ulvo::CVarList::CVisitor {
   public:
    /// Always true: every variable is looked at.
    bool Visit(const char* name, const char* value, bool fixed) override;
    /// A text, link or cond record into its UI word; a condition naming no earlier input of
    /// the word is dropped, since it has no input to qualify.
    void AddToGroup(const RuleRecord& record);
    /// The record's first value becomes the text of its code (upper-case, at least four
    /// digits); a code that is not one to eight hexadecimal digits is dropped.
    void SetCharText(const RuleRecord& record);

    const CGroupMap& GetGroups() const { return m_groups; }
    const std::vector<Ulvo::CString>& GetEnabled() const { return m_enabled; }
    const CCharMap& GetCharTexts() const { return m_chars; }

   private:
    CGroupMap m_groups;
    std::vector<Ulvo::CString> m_enabled;
    CCharMap m_chars;
  };

  // ---- The user translator -----------------------------------------------------------------
  /// Marks the catalogue changed and writes `<folder>/<baseName>.tdl` (baseName UTF-8) through
  /// a temporary file that replaces it once complete; `folder` names the file on return. False,
  /// writing nothing, for a base name that is empty or holds "/", "\\", ".." or a control
  /// character, without a speech program with a phase I pass, and when the file could not be
  /// written in full.
  static bool CreateTranslator(const Ulvo::CVarList& variables, const char* baseName, Ulvo::CFSPath& folder);
  /// The manifest and the fixed head, opening the outputs section; nothing without a speech
  /// program or its pass 1.
  static void WriteTranslatorHeader(Ulvo::CStream& stream, const char* baseName);
  /// One char rule per entry in byte order of the code, then the fallback rules.
  static void WriteCharRules(Ulvo::CStream& stream, const CCharMap& chars);
  static void WriteCharRule(Ulvo::CStream& stream, const char* code, const char* text);
  /// `name=value; ` with the value as an escaped string literal when quoted, else as it is.
  static void WriteAssignment(Ulvo::CStream& stream, std::u16string_view name, std::u16string_view value, bool quoted);
  /// "\t<reference>=true; \n" (or false); an empty reference writes nothing.
  static void WriteRuleRefValue(Ulvo::CStream& stream, const char* reference, bool enabled);
  static void WriteUIWordRule(Ulvo::CStream& stream, const CGroup& records);
  /// The compiled references that no group key names before its first "___".
  static void FindUncustomizedRuleRefs(const std::vector<Ulvo::CWString>& compiled, const CGroupMap& groups,
                                       std::vector<Ulvo::CString>& uncustomized);
  /// Adds the compiled texts of the codes the map lacks: submitted texts win.
  static void MergeCharTexts(CCharMap& chars, const CCharTexts& compiled);
  /// Whether `test`, written as the value of an assignment, compiles as one value expression
  /// and nothing else.
  static bool IsSingleValueExpression(const Ulvo::CWString& test);

  // ---- The customisation page --------------------------------------------------------------
  /// Writes "SpeechCustomization.html" in the temporary folder (never through a link, readable
  /// by the user only) and returns its file URL; an empty text when it could not be written in
  /// full (the partial file is removed).
  static Ulvo::CString CreateCustomizationPage(const Ulvo::CFSPath& supportFolder, int currentTab);
  static void WritePageHead(Ulvo::CStream& stream, const CCharTexts& chars, const Ulvo::CAttrTreeNode& charHeadings,
                            const Ulvo::CFSPath& supportFolder, int currentTab);
  static void WriteSpeechStringsScript(Ulvo::CStream& stream, const CCharTexts& chars,
                                       const Ulvo::CAttrTreeNode& charHeadings);
  static void WriteStyleSheetLink(Ulvo::CStream& stream, const Ulvo::CFSPath& supportFolder, const char* fileName);
  static void WriteScriptLink(Ulvo::CStream& stream, const Ulvo::CFSPath& supportFolder, const char* fileName);
  static void WriteTabList(Ulvo::CStream& stream, const Ulvo::CAttrTreeNode& charHeadings,
                           const Ulvo::CAttrTreeNode& templates, int currentTab);
  static void WriteTabItem(Ulvo::CStream& stream, const Ulvo::CWString& name, int index, bool selected);
  static void WriteCharacterTab(Ulvo::CStream& stream, const Ulvo::CAttrTreeNode& charHeadings,
                                const Ulvo::CFSPath& supportFolder);
  static void WriteTabStart(Ulvo::CStream& stream, const Ulvo::CAttrTreeNode& tab);
  static void WriteHeadingRows(Ulvo::CStream& stream, const Ulvo::CAttrTreeNode& heading,
                               const Ulvo::CAttrTreeNode& headings);
  static void WriteRuleRows(Ulvo::CStream& stream, const Ulvo::CAttrTreeNode& rule, const Ulvo::CAttrTreeNode& globals,
                            const Ulvo::CAttrTreeNode& headings, int index, const Ulvo::CFSPath& supportFolder);
  static void WriteTabEnd(Ulvo::CStream& stream);
  /// The text with every blank replaced by "_".
  static Ulvo::CWString MakeElementId(const Ulvo::CWString& text);
  /// Puts `prefix` on the example's MathML tags: "<m", "<none" and "</m".
  static void AddMathPrefix(Ulvo::CWString& example, const char16_t* prefix);
  /// What the speech program says for a MathML example as the page shows it (tts_type "HTML");
  /// empty without a program or when the example does not parse.
  static Ulvo::CWString ComputeExampleSpeech(const Ulvo::CWString& example, const Ulvo::CWString& ruleRef);

  /// The class id of the renderer's browser control that the page's object element names.
  static constexpr const char* kBrowserControlClassId = "4B8E2D17-3C5A-4F06-9A1E-7D2C6B90E853";
};
