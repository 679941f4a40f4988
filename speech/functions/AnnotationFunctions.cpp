// speech/functions/AnnotationFunctions.cpp: functions that write facts about a subtree onto
// its nodes: fraction_nesting_level, radical_nesting_level, create_script_string,
// compute_script_position, compute_table_rows_column_indexes and compute_fence_roles.

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "speech/functions/SpeechFunctionFamilies.h"
#include "speech/functions/SpeechRuleEngineFunction.h"

#include "rules/functions/RuleEngineFunction.h"
#include "rules/tree/AttrTreeNode.h"
#include "rules/values/RuleValue.h"

using SpeechFunctions::IsNamed;
using Ulvo::CAttrTreeNode;
using Ulvo::CRuleValue;
using Ulvo::CWString;

namespace {

constexpr uint32_t kNode[] = {CRuleValue::kNodeRef};
constexpr uint32_t kScriptKinds[] = {CRuleValue::kNodeRef, CRuleValue::kString, CRuleValue::kString,
                                     CRuleValue::kString, CRuleValue::kString, CRuleValue::kString};

/// Calls `visit` on the node and its descendants in pre-order, without recursion.
template <class Visit>
void PreOrder(CAttrTreeNode* node, Visit visit) {
  std::vector<CAttrTreeNode*> pending{node};
  while (!pending.empty()) {
    CAttrTreeNode* at = pending.back();
    pending.pop_back();
    visit(at);
    for (int i = at->GetChildCount() - 1; i >= 0; --i) pending.push_back(at->GetChild(i));
  }
}

}  // namespace

/// Counts nested fractions; the radical variant derives from it.
class CFunction_fraction_nesting_level : public Ulvo::CSimpleRuleEngineFunction {
 public:
  CFunction_fraction_nesting_level() : CFunction_fraction_nesting_level(u"fraction_nesting_level") {}

  bool Compute(int, CRuleValue* values, CRuleValue& result, CWString&) override {
    CAttrTreeNode* node = values[0].GetNode();
    result.SetNumber(node ? ComputeLevel(node) : 0);
    return true;
  }
  virtual bool IsCountedElement(const CWString& name) const { return name == u"mfrac"; }
  virtual const char16_t* GetLevelAttrName() const { return u"fnl"; }
  virtual bool IsTokenElement(const CWString& name) const {
    const std::u16string_view view = name.View();
    for (std::u16string_view token : {u"mi", u"mo", u"mn", u"mtext", u"ms", u"mspace", u"mglyph"}) {
      if (view == token) return true;
    }
    return false;
  }
  /// Post-order, without recursion: every visited node gets its level. A node's level is
  /// passed up to its parent as it is stored, rather than read back from the child.
  virtual int32_t ComputeLevel(CAttrTreeNode* node) {
    const char16_t* attr = GetLevelAttrName();
    struct SFrame {
      CAttrTreeNode* node;
      int next;
      int32_t level;
      bool firstChildOnly;  // a script element takes the level of its base
    };
    std::vector<SFrame> pending;
    int32_t finished = 0;
    auto finish = [&](CAttrTreeNode* at, int32_t level) {
      at->SetNumberAttribute(attr, level);
      finished = level;
      if (pending.empty()) return;
      SFrame& parent = pending.back();
      if (!parent.firstChildOnly) parent.level = std::max(parent.level, level);
      else if (parent.next == 1) parent.level = level;
    };
    auto open = [&](CAttrTreeNode* at) {
      const CWString& name = at->GetName();
      if (IsTokenElement(name)) {
        finish(at, 0);
        return;
      }
      const std::u16string_view view = name.View();
      pending.push_back({at, 0, 0, view == u"msub" || view == u"msup" || view == u"msubsup"});
    };
    open(node);
    while (!pending.empty()) {
      SFrame& top = pending.back();
      if (top.next < top.node->GetChildCount()) {
        open(top.node->GetChild(top.next++));
        continue;
      }
      const SFrame done = top;
      pending.pop_back();
      int32_t level = done.level;
      if (!done.firstChildOnly && IsCountedElement(done.node->GetName())) ++level;
      finish(done.node, level);
    }
    return finished;
  }

 protected:
  explicit CFunction_fraction_nesting_level(const char16_t* name) : CSimpleRuleEngineFunction(name, 1, kNode) {}
};

class CFunction_root_nesting_level : public CFunction_fraction_nesting_level {
 public:
  CFunction_root_nesting_level() : CFunction_fraction_nesting_level(u"radical_nesting_level") {}
  bool IsCountedElement(const CWString& name) const override { return name == u"mroot" || name == u"msqrt"; }
  const char16_t* GetLevelAttrName() const override { return u"rnl"; }
};

/// Names the script position of every node below: "script_string", and the next sibling's
/// as "ssnt".
class CFunction_script_string : public CSpeechRuleEngineFunction {
 public:
  CFunction_script_string() : CSpeechRuleEngineFunction(u"create_script_string", 6, kScriptKinds) {}

  bool Compute(uint32_t, std::vector<CRuleValue> values, CRuleValue& result, CWString&) override {
    m_base = values[1].GetText();
    m_sub = values[2].GetText();
    m_subNested = values[3].GetText();
    m_sup = values[4].GetText();
    m_supNested = values[5].GetText();
    result.SetString(m_base);
    CAttrTreeNode* node = values[0].GetNode();
    if (!node) return true;
    ComputeScriptStrings(node);
    ComputeNextScriptStrings(node);
    return true;
  }

 private:
  static CWString ScriptString(const CAttrTreeNode* node) {
    CWString text;
    if (node) node->GetStringAttribute(u"script_string", text);
    return text;
  }

  CWString Compose(const CWString& s, const CWString& word) const {
    if (s == m_base) return word;
    CWString text = s;
    // Replacing an empty text would never end.
    if (!m_sup.IsEmpty()) text.Replace(m_sup, m_supNested);
    if (!m_sub.IsEmpty()) text.Replace(m_sub, m_subNested);
    text.AppendChar(u' ');
    text += word;
    return text;
  }

  static void Set(CAttrTreeNode* node, const CWString& text) {
    if (node) node->SetStringAttribute(u"script_string", text);
  }

  void AssignScriptStrings(CAttrTreeNode& parent, const CWString& s) const {
    const CWString& name = parent.GetName();
    if (name == u"msub" || name == u"msup") {
      Set(parent.GetChild(0), s);
      Set(parent.GetChild(1), Compose(s, name == u"msub" ? m_sub : m_sup));
    } else if (name == u"msubsup") {
      Set(parent.GetChild(0), s);
      Set(parent.GetChild(2), Compose(s, m_sup));
      Set(parent.GetChild(1), Compose(s, m_sub));
    } else if (name == u"mmultiscripts") {
      Set(parent.GetChild(0), s);
      for (int i = 1; i < parent.GetChildCount();) {
        if (IsNamed(parent.GetChild(i), u"mprescripts")) {
          ++i;
          continue;
        }
        Set(parent.GetChild(i), Compose(s, m_sub));
        Set(parent.GetChild(i + 1), Compose(s, m_sup));
        i += 2;
      }
    }
  }

  void ComputeScriptStrings(CAttrTreeNode* node) const {
    PreOrder(node, [this](CAttrTreeNode* at) {
      if (at->GetName() == u"math") {
        Set(at, m_base);
        return;
      }
      CAttrTreeNode* parent = at->GetParent();
      if (!parent || at->FindAttribute(u"script_string")) return;
      const CWString s = ScriptString(parent);
      AssignScriptStrings(*parent, s);
      Set(at, s);
    });
  }

  static void ComputeNextScriptStrings(CAttrTreeNode* node) {
    PreOrder(node, [](CAttrTreeNode* at) {
      CAttrTreeNode* next = at->GetName() == u"mtd" ? nullptr : at->GetSibling(1);
      at->SetStringAttribute(u"ssnt", next ? ScriptString(next).GetText() : u"");
    });
  }

  CWString m_base;
  CWString m_sub;
  CWString m_subNested;
  CWString m_sup;
  CWString m_supNested;
};

class CFunction_compute_script_position : public Ulvo::CSimpleRuleEngineFunction {
 public:
  CFunction_compute_script_position() : CSimpleRuleEngineFunction(u"compute_script_position", 1, kNode) {}
  bool Compute(int, CRuleValue* values, CRuleValue& result, CWString&) override {
    result.SetBoolean(false);
    CAttrTreeNode* node = values[0].GetNode();
    if (!node) return true;
    bool sub = true;
    CRuleValue flag;
    int sideStart = 1;
    for (int i = 1; i < node->GetChildCount(); ++i) {
      CAttrTreeNode* child = node->GetChild(i);
      if (child->GetName() == u"mprescripts") {
        // The rules speak the scripts before the base first, and reach them by this index.
        if (sideStart == 1) node->SetNumberAttribute(u"prescripts_at", i);
        sideStart = i + 1;
        sub = true;
        continue;
      }
      flag.SetBoolean(sub);
      child->SetAttributeValue(u"script_is_sub", flag);
      if (sideStart > 1) child->SetFlagAttribute(u"script_is_pre", true);
      sub = !sub;
    }
    return true;
  }
};

/// Rows and columns of table cells as MathML lays them out: a cell takes the first column that
/// no cell of an earlier row holds through its "rowspan", and advances by its "columnspan".
class CFunction_compute_table_rows_column_indexes : public Ulvo::CSimpleRuleEngineFunction {
 public:
  CFunction_compute_table_rows_column_indexes()
      : CSimpleRuleEngineFunction(u"compute_table_rows_column_indexes", 1, kNode) {}

  bool Compute(int, CRuleValue* values, CRuleValue& result, CWString&) override {
    CAttrTreeNode* table = values[0].GetNode();
    result.SetBoolean(IsNamed(table, u"mtable"));
    if (!result.GetInteger()) return true;
    std::vector<CAttrTreeNode*> rows;
    std::vector<int> rowIndexes;
    for (int r = 0; r < table->GetChildCount(); ++r) {
      CAttrTreeNode* row = table->GetChild(r);
      if (IsNamed(row, u"mtr") || IsNamed(row, u"mlabeledtr")) {
        rows.push_back(row);
        rowIndexes.push_back(r);
      }
    }
    // Per row, the column ranges [first, end) that cells of earlier rows still hold.
    std::vector<std::vector<std::pair<int64_t, int64_t>>> held(rows.size());
    for (size_t r = 0; r < rows.size(); ++r) {
      std::sort(held[r].begin(), held[r].end());
      int64_t column = 1;
      for (int j = 0; j < rows[r]->GetChildCount(); ++j) {
        CAttrTreeNode* cell = rows[r]->GetChild(j);
        if (!IsNamed(cell, u"mtd")) continue;
        for (const auto& [first, end] : held[r]) {
          if (column >= first && column < end) column = end;
        }
        cell->SetNumberAttribute(u"col_num", static_cast<int32_t>(std::min<int64_t>(column, INT32_MAX)));
        cell->SetNumberAttribute(u"row_num", rowIndexes[r] + 1);
        const int64_t rowSpan = std::max(1, cell->GetNumberAttributeOr(u"rowspan", 1));
        const int64_t columnSpan = std::max(1, cell->GetNumberAttributeOr(u"columnspan", 1));
        const size_t lastRow = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(rows.size()) - 1,
                                                                     static_cast<int64_t>(r) + rowSpan - 1));
        for (size_t below = r + 1; below <= lastRow; ++below) held[below].push_back({column, column + columnSpan});
        column += columnSpan;
      }
    }
    return true;
  }
};

/// What the fences of each row below the node stand for, which no rule can see from one token:
/// two equal bars are a pair around what stands between them, unless a part stands outside on
/// both sides (a chain of relations, a ∥ b ∥ c); a closing bar may carry a script; in braces,
/// the first colon or unpaired bar separates a set's members from their condition, also when
/// the braces hold them in one row; parentheses around a fraction without a line make a
/// binomial coefficient. The operators get "fence_role" ("open", "close", "separator",
/// "binomial"), a pair of single bars also "bar_words" ("Start" and "End" of an absolute value,
/// "None" for the end of one around a token that nothing scripts, "Bar" around a table), and
/// every fraction without a line "line_role": "choose" (a
/// binomial of two tokens), "binomial", or "stack" for its parts without parentheses. A fence
/// may stand in a row of its own, as converters write it.
class CFunction_compute_fence_roles : public Ulvo::CSimpleRuleEngineFunction {
 public:
  CFunction_compute_fence_roles() : CSimpleRuleEngineFunction(u"compute_fence_roles", 1, kNode) {}

  bool Compute(int, CRuleValue* values, CRuleValue& result, CWString&) override {
    result.SetBoolean(true);
    CAttrTreeNode* node = values[0].GetNode();
    if (!node) return true;
    // Most rows hold no bar, brace or such fraction: only those that do are looked at, and
    // tokens are not entered.
    std::vector<CAttrTreeNode*> pending{node};
    std::vector<CAttrTreeNode*> rows;
    std::vector<CAttrTreeNode*> lineless;
    while (!pending.empty()) {
      CAttrTreeNode* at = pending.back();
      pending.pop_back();
      if (IsLineless(at)) lineless.push_back(at);
      bool fences = false;
      for (int i = 0; CAttrTreeNode* child = at->GetChild(i); ++i) {
        if (child->GetChildCount() == 0) continue;
        if (const char16_t c = TokenChar(Operator(child))) {
          fences = fences || IsBar(c) || c == 0x2223 || c == u'{';
          continue;
        }
        // A bar that carries a script only closes: its row holds the opening bar too.
        fences = fences || IsLineless(child);
        pending.push_back(child);
      }
      if (fences && IsRow(at)) rows.push_back(at);
    }
    // Inner rows first: a set's braces see the bars of the row they hold paired already.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) MarkRow(**row);
    for (CAttrTreeNode* fraction : lineless) {
      if (!fraction->FindAttribute(u"line_role")) fraction->SetStringAttribute(u"line_role", u"stack");
    }
    return true;
  }

 private:
  static void MarkRow(CAttrTreeNode& row) {
    // The bars that may still be closed, innermost last: their places and tokens.
    std::vector<std::pair<int, CAttrTreeNode*>> open;
    const int count = row.GetChildCount();
    for (int i = 0; i < count; ++i) {
      bool scripted = false;
      CAttrTreeNode* token = FenceBar(row, i, scripted);
      if (!token) continue;
      const char16_t bar = TokenChar(token);
      // A bar after a part closes the innermost open bar of its kind; after an operator, or
      // at the start, it opens.
      if (!open.empty() && TokenChar(open.back().second) == bar && IsPart(row.GetChild(i - 1), kClosing)) {
        const auto [opening, first] = open.back();
        open.pop_back();
        if (!(IsPart(row.GetChild(opening - 1), kClosing) && IsPart(row.GetChild(i + 1), kOpening))) {
          first->SetStringAttribute(u"fence_role", u"open");
          token->SetStringAttribute(u"fence_role", u"close");
          if (bar == u'|' || bar == 0x2223) MarkBarWords(row, opening, i, scripted, *first, *token);
          continue;
        }
      }
      if (!scripted) open.push_back({i, token});
    }
    for (int i = 1; i + 1 < count; ++i) {
      CAttrTreeNode* fraction = row.GetChild(i);
      if (!IsLineless(fraction) || TokenChar(Operator(row.GetChild(i - 1))) != u'(' ||
          TokenChar(Operator(row.GetChild(i + 1))) != u')')
        continue;
      Operator(row.GetChild(i - 1))->SetStringAttribute(u"fence_role", u"binomial");
      Operator(row.GetChild(i + 1))->SetStringAttribute(u"fence_role", u"binomial");
      const bool tokens = IsSimplePart(fraction->GetChild(0)) && IsSimplePart(fraction->GetChild(1));
      fraction->SetStringAttribute(u"line_role", tokens ? u"choose" : u"binomial");
    }
    // Each pair of braces parts a set's members from their condition at its first colon or
    // unpaired bar, not one in braces inside it; the braces may hold both in one row.
    std::vector<std::pair<int, bool>> braces;  // an open brace and whether its separator is found
    for (int i = 0; i < count; ++i) {
      CAttrTreeNode* token = Operator(row.GetChild(i));
      const char16_t c = TokenChar(token);
      if (c == u'{') {
        braces.push_back({i, false});
      } else if (c == u'}') {
        if (braces.empty()) continue;
        const auto [opening, found] = braces.back();
        braces.pop_back();
        if (!found && i == opening + 2 && IsNamed(row.GetChild(i - 1), u"mrow")) MarkSeparator(*row.GetChild(i - 1));
      } else if (!braces.empty() && !braces.back().second && IsSeparator(*token, c)) {
        token->SetStringAttribute(u"fence_role", u"separator");
        braces.back().second = true;
      }
    }
  }
  /// The first colon or unpaired bar of a row that braces hold, outside braces in it.
  static void MarkSeparator(CAttrTreeNode& row) {
    int depth = 0;
    for (int i = 0; CAttrTreeNode* child = row.GetChild(i); ++i) {
      CAttrTreeNode* token = Operator(child);
      const char16_t c = TokenChar(token);
      if (c == u'{') {
        ++depth;
      } else if (c == u'}') {
        --depth;
      } else if (depth == 0 && IsSeparator(*token, c)) {
        token->SetStringAttribute(u"fence_role", u"separator");
        return;
      }
    }
  }
  static bool IsSeparator(const CAttrTreeNode& token, char16_t c) {
    return (c == u':' || c == u'|' || c == 0x2223) && !token.FindAttribute(u"fence_role");
  }
  /// Bars around a table are a determinant's; around one token heard as such, the pair needs
  /// no end.
  static void MarkBarWords(const CAttrTreeNode& row, int opening, int closing, bool scripted, CAttrTreeNode& first,
                           CAttrTreeNode& last) {
    const CAttrTreeNode* operand = closing == opening + 2 ? Operator(row.GetChild(opening + 1)) : nullptr;
    const CAttrTreeNode* parent = row.GetParent();
    const bool scriptedRow = opening == 0 && closing + 1 == row.GetChildCount() && IsScript(parent) &&
                             parent->GetChild(0) == &row;
    const bool table = IsNamed(operand, u"mtable");
    const bool token = !scripted && !scriptedRow && (IsNamed(operand, u"mi") || IsNamed(operand, u"mn"));
    first.SetStringAttribute(u"bar_words", table ? u"Bar" : u"Start");
    last.SetStringAttribute(u"bar_words", table ? u"Bar" : token ? u"None" : u"End");
  }
  static bool IsScript(const CAttrTreeNode* node) {
    return IsNamed(node, u"msup") || IsNamed(node, u"msub") || IsNamed(node, u"msubsup");
  }
  /// mrow and the elements whose content is a row of its own.
  static bool IsRow(const CAttrTreeNode* node) {
    for (const char16_t* name : {u"mrow", u"math", u"mstyle", u"mtd", u"msqrt", u"menclose", u"mpadded", u"mphantom",
                                 u"merror"}) {
      if (node->GetName() == name) return true;
    }
    return false;
  }
  /// The operator a child of a row is, alone or as the one child of a row of its own; else the
  /// child itself.
  static CAttrTreeNode* Operator(CAttrTreeNode* node) {
    if (IsNamed(node, u"mrow") && node->GetChildCount() == 1 && IsNamed(node->GetChild(0), u"mo")) return node->GetChild(0);
    return node;
  }
  /// The character of an operator of one character, else 0.
  static char16_t TokenChar(const CAttrTreeNode* node) {
    int32_t code = 0;
    if (!IsNamed(node, u"mo") || node->GetChildCount() != 1 || !SpeechFunctions::GetUnicode(node->GetChild(0), code))
      return 0;
    return code > 0 && code < 0x10000 ? static_cast<char16_t>(code) : 0;
  }
  static bool IsBar(char16_t c) { return c == u'|' || c == 0x2016 || c == 0x2225; }
  /// A bar that is the base of a script, as a closing bar may be.
  static CAttrTreeNode* ScriptedBar(CAttrTreeNode* node) {
    if (!IsScript(node) || node->GetChildCount() < 2) return nullptr;
    CAttrTreeNode* base = Operator(node->GetChild(0));
    return IsBar(TokenChar(base)) ? base : nullptr;
  }
  /// The bar token that the row's child `i` is, or null. U+2223 is a bar where it is written as
  /// a fence or stands by a table; else it divides.
  static CAttrTreeNode* FenceBar(CAttrTreeNode& row, int i, bool& scripted) {
    CAttrTreeNode* node = row.GetChild(i);
    if (CAttrTreeNode* base = ScriptedBar(node)) {
      scripted = true;
      return base;
    }
    CAttrTreeNode* token = Operator(node);
    const char16_t c = TokenChar(token);
    if (IsBar(c)) return token;
    if (c != 0x2223) return nullptr;
    CWString form;
    if (token->GetStringAttribute(u"form", form) && (form == u"prefix" || form == u"postfix")) return token;
    const bool byTable = IsNamed(row.GetChild(i + 1), u"mtable") || (i > 0 && IsNamed(row.GetChild(i - 1), u"mtable"));
    return byTable ? token : nullptr;
  }
  /// A fraction of two parts whose line is 0 thick in any unit (the lengths come normalised:
  /// "0", "0pt", "0em").
  static bool IsLineless(const CAttrTreeNode* node) {
    CWString thickness;
    if (!IsNamed(node, u"mfrac") || node->GetChildCount() != 2 || !node->GetStringAttribute(u"linethickness", thickness))
      return false;
    return thickness.GetLength() > 0 && thickness[0] == u'0' && (thickness.GetLength() == 1 || thickness[1] != u'.');
  }
  /// One token, alone or in a row of its own.
  static bool IsSimplePart(const CAttrTreeNode* node) {
    if (IsNamed(node, u"mrow") && node->GetChildCount() == 1) node = node->GetChild(0);
    return IsNamed(node, u"mi") || IsNamed(node, u"mn");
  }
  static constexpr std::u16string_view kClosing = u")]}\u2309\u230B\u232A\u27E9\u3009";
  static constexpr std::u16string_view kOpening = u"([{\u2308\u230A\u2329\u27E8\u3008";
  /// A part stands there, not an operator: an operand, an operator that ends or begins one (a
  /// fence of `fences`), or a bar that closed a pair.
  static bool IsPart(CAttrTreeNode* node, std::u16string_view fences) {
    if (!node) return false;
    node = Operator(node);
    if (!IsNamed(node, u"mo")) return true;
    const char16_t c = TokenChar(node);
    return (c != 0 && fences.find(c) != std::u16string_view::npos) || node->FindAttribute(u"fence_role");
  }
};

void AppendAnnotationFunctions(std::vector<Ulvo::IRuleEngineFunction*>& functions) {
  // Made when first asked for, on the thread that compiles the rules, not before main.
  static CFunction_fraction_nesting_level fractionNestingLevel;
  static CFunction_root_nesting_level rootNestingLevel;
  static CFunction_script_string scriptString;
  static CFunction_compute_script_position computeScriptPosition;
  static CFunction_compute_table_rows_column_indexes computeTableRowsColumnIndexes;
  static CFunction_compute_fence_roles computeFenceRoles;
  functions.insert(functions.end(), {&fractionNestingLevel, &rootNestingLevel, &scriptString,
                                     &computeScriptPosition, &computeTableRowsColumnIndexes, &computeFenceRoles});
}
