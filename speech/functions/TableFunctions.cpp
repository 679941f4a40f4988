// speech/functions/TableFunctions.cpp: where the cells of a table and the rows of an
// elementary-math layout stand: compute_table_rows_column_indexes, row_label,
// compute_compute_elem_math_attrs_and_normalize, is_empty_table and is_parenthesized_label.

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "speech/functions/SpeechFunctionFamilies.h"

#include "rules/functions/RuleEngineFunction.h"
#include "rules/tree/AttrTreeNode.h"
#include "rules/values/RuleValue.h"

namespace SpeechFunctions {

namespace {

/// A cell of one text in parentheses, as an equation's number is written: "(1)".
bool IsParenthesizedLabel(const CAttrTreeNode* cell) {
  const CAttrTreeNode* text = IsNamed(cell, u"mtd") && cell->GetChildCount() == 1 ? cell->GetChild(0) : nullptr;
  const int count = IsNamed(text, u"mtext") ? text->GetChildCount() : 0;
  int32_t first = 0;
  int32_t last = 0;
  return count > 2 && GetUnicode(text->GetChild(0), first) && first == u'(' &&
         GetUnicode(text->GetChild(count - 1), last) && last == u')';
}

bool IsBookmark(const CWString& name) {
  return name.GetLength() >= 2 && (name[0] == u'b' || name[0] == u'e') && name[1] == u'_';
}

// A table whose rows hold only cells with nothing in them (or blanks): no rows at all, empty
// rows, or empty cells.
bool IsEmptyTable(const CAttrTreeNode* table) {
  if (!IsNamed(table, u"mtable")) return false;
  for (int r = 0; r < table->GetChildCount(); ++r) {
    const CAttrTreeNode* row = table->GetChild(r);
    if (!IsNamed(row, u"mtr") && !IsNamed(row, u"mlabeledtr")) return false;
    for (int c = 0; c < row->GetChildCount(); ++c) {
      const CAttrTreeNode* cell = row->GetChild(c);
      if (!IsNamed(cell, u"mtd")) return false;
      for (int i = 0; i < cell->GetChildCount(); ++i)
        if (!IsBlank(cell->GetChild(i))) return false;
    }
  }
  return true;
}

}  // namespace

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

/// row_label(row): where the label of a table's row stands when it numbers an equation: 0 for an
/// mlabeledtr's own that holds anything; in an mtr, as converters number an equation, a cell at
/// either end holding one text in parentheses that an empty cell parts from the rest, or the last
/// of three that an empty first cell balances (Temml's); -1 for none.
class CFunction_row_label : public Ulvo::CSimpleRuleEngineFunction {
 public:
  CFunction_row_label() : CSimpleRuleEngineFunction(u"row_label", 1, kNode) {}

  bool Compute(int, CRuleValue* values, CRuleValue& result, CWString&) override {
    result.SetNumber(Label(values[0].GetNode()));
    return true;
  }

 private:
  static int Label(const CAttrTreeNode* row) {
    if (IsNamed(row, u"mlabeledtr")) return row->GetChildCount() > 0 && !IsEmptyCell(row->GetChild(0)) ? 0 : -1;
    const int count = IsNamed(row, u"mtr") ? row->GetChildCount() : 0;
    if (count < 3) return -1;
    if (IsParenthesizedLabel(row->GetChild(count - 1)) &&
        (IsEmptyCell(row->GetChild(count - 2)) || (count == 3 && IsEmptyCell(row->GetChild(0))))) {
      return count - 1;
    }
    if (IsParenthesizedLabel(row->GetChild(0)) && IsEmptyCell(row->GetChild(1))) return 0;
    return -1;
  }
  static bool IsEmptyCell(const CAttrTreeNode* cell) {
    return IsNamed(cell, u"mtd") &&
           (cell->GetChildCount() == 0 || (cell->GetChildCount() == 1 && IsBlank(cell->GetChild(0))));
  }
};

/// starts_equation(cell): a cell of a row that begins an equation of its own, as a row of several
/// aligned equations is written ("I_x &= 3 & I_y &= 4"): it begins with an operand, not an
/// operator, and the cells before it, back to the first that holds anything, hold a relation with
/// its right side and end with no operator or punctuation that joins or parts them already.
class CFunction_starts_equation : public CNodeTest {
 public:
  CFunction_starts_equation() : CNodeTest(u"starts_equation", Test) {}

 private:
  /// The parts of a cell that are no blanks, through rows that hold all of it.
  static std::vector<const CAttrTreeNode*> Parts(const CAttrTreeNode* cell) {
    while (cell->GetChildCount() == 1 && IsNamed(cell->GetChild(0), u"mrow")) cell = cell->GetChild(0);
    std::vector<const CAttrTreeNode*> parts;
    for (int i = 0; i < cell->GetChildCount(); ++i) {
      if (!IsEmptyBase(cell->GetChild(i))) parts.push_back(cell->GetChild(i));
    }
    return parts;
  }
  /// An operator, or a text that ends with a comma, a semicolon or a stop.
  static bool Joins(const CAttrTreeNode* part) {
    if (IsNamed(part, u"mo")) return true;
    int32_t last = 0;
    return IsNamed(part, u"mtext") && part->GetChildCount() > 0 &&
           GetUnicode(part->GetChild(part->GetChildCount() - 1), last) &&
           (last == u',' || last == u';' || last == u'.');
  }
  static bool Test(const CAttrTreeNode* node) {
    if (!IsNamed(node, u"mtd")) return false;
    const std::vector<const CAttrTreeNode*> own = Parts(node);
    if (own.empty() || IsNamed(own.front(), u"mo")) return false;
    CAttrTreeNode* at = const_cast<CAttrTreeNode*>(node);
    for (int64_t back = -1; const CAttrTreeNode* cell = at->GetSibling(back); --back) {
      const std::vector<const CAttrTreeNode*> parts = Parts(cell);
      if (parts.empty()) continue;
      if (Joins(parts.back())) return false;
      for (const CAttrTreeNode* part : parts) {
        if (IsRelation(part)) return true;
      }
      if (!IsRelation(parts.front()) && !IsNamed(parts.front(), u"mo")) return false;
    }
    return false;
  }
};

class CFunction_compute_elem_math_attrs_and_normalize : public Ulvo::CSimpleRuleEngineFunction {
 public:
  CFunction_compute_elem_math_attrs_and_normalize()
      : CSimpleRuleEngineFunction(u"compute_compute_elem_math_attrs_and_normalize", 1, kNode) {}

  bool Compute(int, CRuleValue* values, CRuleValue& result, CWString&) override {
    CAttrTreeNode* node = values[0].GetNode();
    int start = 0;
    if (IsNamed(node, u"mstack_node")) start = 1;
    else if (IsNamed(node, u"mlongdiv_node")) start = 3;  // after the bookmark, the divisor and the result
    result.SetBoolean(start != 0);
    if (!start) return true;
    for (int i = start; i < node->GetChildCount() - 1;) i = NormalizeElemMathRow(*node, i, 0, 0) + 1;
    return true;
  }

 private:
  // Groups nest no deeper than trees are walked elsewhere.
  static int NormalizeElemMathRow(CAttrTreeNode& parent, int a, int32_t base, int depth) {
    CAttrTreeNode* c = parent.GetChild(a);
    if (!c) return a;
    const int32_t position = c->GetNumberAttributeOr(u"position", 0);
    const CWString& name = c->GetName();
    if (name == u"msrow_node" || name == u"msline_node" || name == u"mscarries_node") {
      c->SetNumberAttribute(u"position", base + position);
    } else if (name == u"msgroup_node") {
      const int count = c->GetChildCount();
      // A group without both bookmarks, or nested too deep, is left as it stands.
      if (count < 2 || depth >= Ulvo::kMaxTreeDepth) return a;
      const int32_t shift = c->GetNumberAttributeOr(u"shift", 0);
      delete c->GetChild(count - 1)->Detach();
      delete c->GetChild(0)->Detach();
      for (int j = 0, i = 0; j <= count - 3; ++j) {
        i = NormalizeElemMathRow(*c, i, position + shift * j + base, depth + 1) + 1;
      }
      const int moved = c->GetChildCount();
      parent.UnwrapChild(c);
      a += moved - 1;
    } else if (!IsBookmark(name)) {
      auto* row = new CAttrTreeNode(u"msrow_node");
      row->SetNumberAttribute(u"position", base);
      CWString dfs;
      c->GetStringAttribute(u"dfs", dfs);
      row->SetStringAttribute(u"dfs", dfs);
      parent.WrapChildren(row, a, 1);
      row->InsertChild(new CAttrTreeNode(u"b_msrow"), 0);
      row->InsertChild(new CAttrTreeNode(u"e_msrow"));
    }
    return a;
  }
};

void RegisterTableFunctions(std::vector<Ulvo::IRuleEngineFunction*>& functions) {
  static CFunction_compute_table_rows_column_indexes computeTableRowsColumnIndexes;
  static CFunction_row_label rowLabel;
  static CFunction_starts_equation startsEquation;
  static CFunction_compute_elem_math_attrs_and_normalize computeElemMathAttrsAndNormalize;
  static CNodeTest isEmptyTable(u"is_empty_table", IsEmptyTable);
  static CNodeTest isParenthesizedLabel(u"is_parenthesized_label", IsParenthesizedLabel);
  functions.insert(functions.end(), {&computeTableRowsColumnIndexes, &rowLabel, &startsEquation,
                                     &computeElemMathAttrsAndNormalize, &isEmptyTable, &isParenthesizedLabel});
}

}  // namespace SpeechFunctions
