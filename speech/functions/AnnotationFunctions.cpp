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

#include "mathml/dictionaries/BarCharacters.h"

using SpeechFunctions::IsNamed;
using SpeechFunctions::IsScript;
using SpeechFunctions::OperatorChar;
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
      pending.push_back({at, 0, 0, SpeechFunctions::IsScript(at)});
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

/// What the fences below the node stand for, in words. The bars come with their places from the
/// input tree ("fence_role" "open", "close", "separator" or "ordinary", and "pair" on an mfenced
/// whose fences pair: mathml/tree/RowBars.h); a pair's bars get "bar_kind" by their record
/// ("AbsoluteValue", "Norm") and "bar_words": "Start", "End", "None" for the end of an absolute
/// value around one token that nothing scripts and no other absolute value holds, "Bar" for
/// single bars around a table and for an ordinary bar whose character is a relation (∣); a set's
/// separator gets "Set" and "SuchThat", and a pairing mfenced its "bar_kind",
/// "open_words" and "close_words". Parentheses around a fraction without a line make a binomial
/// coefficient: they get "fence_role" "binomial", and every fraction without a line "line_role":
/// "choose" (a binomial of two tokens), "binomial", or "stack" for its parts without parentheses.
class CFunction_compute_fence_roles : public Ulvo::CSimpleRuleEngineFunction {
 public:
  CFunction_compute_fence_roles() : CSimpleRuleEngineFunction(u"compute_fence_roles", 1, kNode) {}

  bool Compute(int, CRuleValue* values, CRuleValue& result, CWString&) override {
    result.SetBoolean(true);
    CAttrTreeNode* node = values[0].GetNode();
    if (!node) return true;
    // Top down, each node with whether an absolute value holds it; tokens are not entered.
    std::vector<std::pair<CAttrTreeNode*, bool>> pending{{node, false}};
    std::vector<CAttrTreeNode*> lineless;
    std::vector<bool> held;  // per child of the node at hand: an absolute value of its row holds it
    while (!pending.empty()) {
      const auto [at, inAbsoluteValue] = pending.back();
      pending.pop_back();
      if (IsLineless(at)) lineless.push_back(at);
      held.assign(static_cast<size_t>(at->GetChildCount()), inAbsoluteValue);
      // Pairs, a pairing mfenced (its content between two markers) and binomials all take
      // more than one child.
      if (at->GetChildCount() > 1) {
        if (IsNamed(at, u"mfenced_node")) {
          MarkFencedPair(*at, inAbsoluteValue, held);
        } else {
          MarkRowBars(*at, inAbsoluteValue, held);
        }
        MarkBinomials(*at);
      }
      for (int i = at->GetChildCount() - 1; i >= 0; --i) {
        CAttrTreeNode* child = at->GetChild(i);
        if (child->GetChildCount() > 0 && !IsToken(child)) pending.push_back({child, held[static_cast<size_t>(i)]});
      }
    }
    for (CAttrTreeNode* fraction : lineless) {
      if (!fraction->FindAttribute(u"line_role")) fraction->SetStringAttribute(u"line_role", u"stack");
    }
    return true;
  }

 private:
  /// The pairs of bars among the row's children: each closing bar closes the innermost opening
  /// one before it. Marks the children that an absolute value holds in `held`.
  static void MarkRowBars(CAttrTreeNode& row, bool inAbsoluteValue, std::vector<bool>& held) {
    struct SOpening {
      int index;
      CAttrTreeNode* token;
      bool absolute;
    };
    std::vector<SOpening> open;  // the opening bars not yet closed
    int absoluteValues = 0;      // how many of them open absolute values
    for (int i = 0; i < row.GetChildCount(); ++i) {
      bool scripted = false;
      CWString role;
      CAttrTreeNode* token = PlacedBar(row.GetChild(i), scripted, role);
      const SBarCharacter* bar = token ? BarOf(token) : nullptr;
      const bool closes = bar != nullptr && role == u"close" && !open.empty();
      // A closing bar's scripts stand outside its own pair.
      if (closes && open.back().absolute) --absoluteValues;
      held[static_cast<size_t>(i)] = held[static_cast<size_t>(i)] || absoluteValues > 0;
      if (bar == nullptr) continue;
      if (role == u"separator") {
        if (bar->separatesSets) SetWords(*token, u"Set", u"SuchThat");
      } else if (role == u"ordinary") {
        // An ordinary symbol is the bar it looks like, not the relation its character names.
        if (bar->alone == SBarCharacter::kRelation && bar->pair == SBarCharacter::kAbsoluteValue) {
          SetWords(*token, u"AbsoluteValue", u"Bar");
        }
      } else if (role == u"open") {
        open.push_back({i, token, bar->pair == SBarCharacter::kAbsoluteValue});
        absoluteValues += open.back().absolute ? 1 : 0;
      } else if (closes) {
        const SOpening opening = open.back();
        open.pop_back();
        MarkPair(row, opening.index, i, scripted, inAbsoluteValue || absoluteValues > 0, *bar, *opening.token, *token);
      }
    }
  }
  /// The bars at `opening` and `closing` of the row, a pair.
  static void MarkPair(const CAttrTreeNode& row, int opening, int closing, bool scripted, bool held,
                       const SBarCharacter& bar, CAttrTreeNode& first, CAttrTreeNode& last) {
    const CAttrTreeNode* operand = closing == opening + 2 ? row.GetChild(opening + 1) : nullptr;
    const bool whole = opening == 0 && closing + 1 == row.GetChildCount();
    const SPairWords words =
        PairWords(bar, operand, scripted || held || (whole && IsScriptBase(row)), row.GetChild(closing + 1));
    SetWords(first, words.kind, words.open);
    SetWords(last, words.kind, words.close);
  }
  /// An mfenced whose fences pair says them as the same bars written as operators would be.
  static void MarkFencedPair(CAttrTreeNode& fenced, bool held, std::vector<bool>& heldChildren) {
    CWString role, open;
    if (!fenced.GetStringAttribute(u"fence_role", role) || !(role == u"pair") ||
        !fenced.GetStringAttribute(u"open", open) || open.IsEmpty())
      return;
    const SBarCharacter* bar = FindBarCharacter(open[0]);
    if (!bar) return;
    // Its markers stand around the content, for the function that makes a row of it.
    const CAttrTreeNode* operand = fenced.GetChildCount() == 3 ? fenced.GetChild(1) : nullptr;
    const SPairWords words = PairWords(*bar, operand, held || IsScriptBase(fenced), fenced.GetSibling(1));
    fenced.SetStringAttribute(u"bar_kind", words.kind);
    fenced.SetStringAttribute(u"open_words", words.open);
    fenced.SetStringAttribute(u"close_words", words.close);
    if (bar->pair == SBarCharacter::kAbsoluteValue) heldChildren.assign(heldChildren.size(), true);
  }
  struct SPairWords {
    const char16_t* kind;
    const char16_t* open;
    const char16_t* close;
  };
  /// The words of a pair of bars around `operand` (null: around more than one part), followed by
  /// `next`. An absolute value says its end unless it holds one token and is not `framed` (by a
  /// script on it, or by another absolute value around it); around a table, single bars stay bars.
  static SPairWords PairWords(const SBarCharacter& bar, const CAttrTreeNode* operand, bool framed,
                              const CAttrTreeNode* next) {
    if (bar.pair == SBarCharacter::kNorm) return {u"Norm", u"Start", u"End"};
    if (IsNamed(operand, u"mtable")) return {u"AbsoluteValue", u"Bar", u"Bar"};
    const bool silentEnd = !framed && !IsScriptOnEmptyBase(next) && (IsNamed(operand, u"mi") || IsNamed(operand, u"mn"));
    return {u"AbsoluteValue", u"Start", silentEnd ? u"None" : u"End"};
  }
  static void SetWords(CAttrTreeNode& token, const char16_t* kind, const char16_t* words) {
    token.SetStringAttribute(u"bar_kind", kind);
    token.SetStringAttribute(u"bar_words", words);
  }
  /// Parentheses around a fraction without a line.
  static void MarkBinomials(CAttrTreeNode& row) {
    for (int i = 1; i + 1 < row.GetChildCount(); ++i) {
      CAttrTreeNode* fraction = row.GetChild(i);
      if (!IsLineless(fraction) || OperatorChar(Operator(row.GetChild(i - 1))) != u'(' ||
          OperatorChar(Operator(row.GetChild(i + 1))) != u')')
        continue;
      Operator(row.GetChild(i - 1))->SetStringAttribute(u"fence_role", u"binomial");
      Operator(row.GetChild(i + 1))->SetStringAttribute(u"fence_role", u"binomial");
      const bool tokens = IsSimplePart(fraction->GetChild(0)) && IsSimplePart(fraction->GetChild(1));
      fraction->SetStringAttribute(u"line_role", tokens ? u"choose" : u"binomial");
    }
  }
  /// The node is the base of a script.
  static bool IsScriptBase(const CAttrTreeNode& node) {
    const CAttrTreeNode* parent = node.GetParent();
    return IsScript(parent) && parent->GetChild(0) == &node;
  }
  /// A script on an empty base, which converters write for a script after a closing fence.
  static bool IsScriptOnEmptyBase(const CAttrTreeNode* node) {
    return IsScript(node) && node->GetChildCount() >= 2 && SpeechFunctions::IsEmptyBase(node->GetChild(0));
  }
  static bool IsToken(const CAttrTreeNode* node) {
    return IsNamed(node, u"mo") || IsNamed(node, u"mi") || IsNamed(node, u"mn") || IsNamed(node, u"mtext");
  }
  /// The operator a child of a row is, alone or as the one child of a row of its own; else the
  /// child itself.
  static CAttrTreeNode* Operator(CAttrTreeNode* node) {
    if (IsNamed(node, u"mrow") && node->GetChildCount() == 1 && IsNamed(node->GetChild(0), u"mo")) return node->GetChild(0);
    return node;
  }
  /// The token of a bar with its place (`role`) that a row's child is, alone or as a script's
  /// base; the input tree leaves no wrappers around it. The cheap tests first: most children are
  /// tokens of no bar.
  static CAttrTreeNode* PlacedBar(CAttrTreeNode* node, bool& scripted, CWString& role) {
    scripted = node->GetChildCount() >= 2 && IsScript(node);
    if (scripted) node = node->GetChild(0);
    if (node->GetChildCount() != 1 || !node->GetStringAttribute(u"fence_role", role)) return nullptr;
    return IsToken(node) ? node : nullptr;
  }
  /// The record of a token's one character, when it is a bar.
  static const SBarCharacter* BarOf(const CAttrTreeNode* token) {
    int32_t code = 0;
    if (!SpeechFunctions::GetUnicode(token->GetChild(0), code) || code <= 0 || code >= 0x10000) return nullptr;
    return FindBarCharacter(static_cast<char16_t>(code));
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
