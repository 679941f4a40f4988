// speech/customisation/RuleRecord.cpp: parsing submitted field names and sorting the fields
// into UI words, enabled rule references and character texts.

#include "speech/customisation/SpeechFileCreator.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

/// The maximal runs of characters other than "_".
std::vector<std::string_view> SplitParts(std::string_view name) {
  std::vector<std::string_view> parts;
  size_t at = 0;
  // A run of underscores counts as one separator and leading or trailing ones make no part:
  // "text__a_b_" gives text, a and b. An empty field therefore has to be sent as "NONE" to keep
  // its place. The views point into `name`, which must outlive them.
  while (at < name.size()) {
    while (at < name.size() && name[at] == '_') ++at;
    const size_t start = at;
    while (at < name.size() && name[at] != '_') ++at;
    if (at > start) parts.push_back(name.substr(start, at - start));
  }
  return parts;
}

Ulvo::CString PartText(std::string_view part) { return part == "NONE" ? Ulvo::CString() : Ulvo::CString(part); }

constexpr const char* kGroupSeparator = "___";

}  // namespace

CSpeechFileCreator::RuleRecord::RuleRecord(const char* name, const char* value) {
  const std::vector<std::string_view> parts = SplitParts(name ? name : "");
  size_t next = 0;
  // Once the parts run out, the remaining fields stay empty, so a short or null name still gives a
  // valid record.
  auto take = [&parts, &next](Ulvo::CString& field) {
    if (next < parts.size()) field = PartText(parts[next++]);
  };
  // The kind comes first because IsChar() decides how many parts the reference takes.
  // "text_Frac_Simple_num_NONE" gives kind text, ruleRef "Frac_Simple", wordRef "num" and an empty
  // inputRef.
  take(kind);
  take(ruleRef);
  // A reference is two parts but for characters; with no second part the first stands alone.
  if (!IsChar() && next < parts.size()) {
    ruleRef += '_';
    ruleRef += Ulvo::CString(parts[next++]);
  }
  take(wordRef);
  take(inputRef);
  take(inputLinkRef);
  take(sixthPart);
  if (IsCond()) {
    test = value ? value : "";
  } else {
    values.emplace_back(value ? value : "");
  }
}

bool CSpeechFileCreator::RuleRecord::IsSameInput(const RuleRecord& entry, const RuleRecord& record) {
  // sixthPart is not compared, so fields that differ only there count as one input and pool their
  // values.
  return entry.kind == record.kind && entry.ruleRef == record.ruleRef && entry.wordRef == record.wordRef &&
         entry.inputRef == record.inputRef && entry.inputLinkRef == record.inputLinkRef;
}

bool CSpeechFileCreator::RuleRecord::IsConditionFor(const RuleRecord& entry, const RuleRecord& record) {
  return record.IsCond() && entry.ruleRef == record.ruleRef && entry.wordRef == record.wordRef &&
         entry.inputRef == record.inputRef && entry.inputLinkRef == record.inputLinkRef;
}

bool CSpeechFileCreator::RuleSortingVisitor::Visit(const char* name, const char* value, bool /*fixed*/) {
  const RuleRecord record(name, value);
  if (record.IsText() || record.IsLink() || record.IsCond()) {
    AddToGroup(record);
  } else if (record.IsCheckbox()) {
    m_enabled.push_back(record.ruleRef);
  } else if (record.IsChar()) {
    SetCharText(record);
  }
  return true;
}

void CSpeechFileCreator::RuleSortingVisitor::AddToGroup(const RuleRecord& record) {
  // No part holds an underscore, so the first "___" in a key ends the rule reference.
  // FindUncustomizedRuleRefs relies on this.
  Ulvo::CString key = record.ruleRef;
  key += kGroupSeparator;
  key += record.wordRef;
  auto found = m_groups.find(key);
  if (found == m_groups.end()) {
    if (!record.IsCond()) m_groups.emplace(key, CGroup{record});
    return;
  }
  for (RuleRecord& entry : found->second) {
    if (!RuleRecord::IsSameInput(entry, record) && !RuleRecord::IsConditionFor(entry, record)) continue;
    if (record.IsCond()) {
      // A later condition for the same input replaces the earlier one, while repeated texts or
      // links add a value each, in order of submission.
      entry.test = record.test;
    } else {
      entry.values.push_back(record.values.empty() ? Ulvo::CString() : record.values.front());
    }
    return;
  }
  if (!record.IsCond()) found->second.push_back(record);
}

void CSpeechFileCreator::RuleSortingVisitor::SetCharText(const RuleRecord& record) {
  const std::string code(record.ruleRef.View());
  // Eight hexadecimal digits fit in 32 bits, so strtoul cannot overflow and the result fits in
  // `normal`.
  if (code.empty() || code.size() > 8 || code.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return;
  char normal[16];
  // Different spellings meet in one key, in the form the compiled codes have: "2b" becomes "002B"
  // and "0001D400" becomes "1D400". The last text submitted for a code wins.
  std::snprintf(normal, sizeof normal, "%04lX", std::strtoul(code.c_str(), nullptr, 16));
  m_chars[Ulvo::CString(normal)] = record.values.empty() ? Ulvo::CString() : record.values.front();
}
