// layout/tests/StackTestSupport.h: what the elementary-math tests share: a table row written out
// cell by cell, and the stack tables of MathML text.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "layout/base/SpaceEqnNode.h"
#include "layout/base/PadEqnNode.h"
#include "layout/nodes/AdornEqnNode.h"
#include "layout/nodes/BoxEqnNode.h"
#include "layout/tables/TableEqnNode.h"
#include "layout/tests/BuilderTestSupport.h"
#include "layout/tests/LayoutTestFonts.h"

namespace StackTesting {

/// A node as text: an ASCII character itself, any other "U+XXXX"; a space "sp"; a pad, box or
/// adornment with its children in brackets; a table "table"; anything else "?".
inline std::string NodeText(const CEqnNode* node) {
  if (node == nullptr) return "null";
  if (const char16_t code = BuilderTesting::CodeOf(node); code != 0) {
    if (code < 0x80) return std::string(1, static_cast<char>(code));
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(code));
    return text;
  }
  if (dynamic_cast<const CSpaceEqnNode*>(node) != nullptr) return "sp";
  if (dynamic_cast<const CTableEqnNode*>(node) != nullptr) return "table";
  const char* name = dynamic_cast<const CPadEqnNode*>(node) != nullptr    ? "pad"
                     : dynamic_cast<const CBoxEqnNode*>(node) != nullptr  ? "box"
                     : dynamic_cast<const CAdornEqnNode*>(node) != nullptr ? "adorn"
                                                                          : nullptr;
  if (name == nullptr) return "?";
  std::string text = std::string(name) + "(";
  for (const CEqnNode* child = node->GetFirstChild(); child != nullptr; child = child->GetNext()) {
    if (child != node->GetFirstChild()) text += ",";
    text += NodeText(child);
  }
  // A box's drawn parts follow its content; only the content is shown.
  if (dynamic_cast<const CBoxEqnNode*>(node) != nullptr) text = "box(" + NodeText(node->GetFirstChild());
  return text + ")";
}

/// The cells of table row `r`, left to right and separated by spaces: a gap "~", a node as
/// NodeText, "*n" after a cell or gap of n columns, "^n" after a cell of n rows, "^" for a
/// position that a cell of an earlier row covers.
inline std::string RowCells(const CTableEqnNode& table, int32_t r) {
  std::string text;
  for (int32_t c = 0; c < table.GetColumnCount();) {
    if (!text.empty()) text += " ";
    const CTableAttrValue* record = table.FindSpanGap(r, c);
    if (record != nullptr && record->scope.firstRow < r && record->value.GetInt() == 1) {
      text += "^";
      c = record->scope.lastColumn < 0 ? table.GetColumnCount() : record->scope.lastColumn + 1;
      continue;
    }
    int32_t columns = 1;
    int32_t rows = 1;
    if (record != nullptr) {
      columns = (record->scope.lastColumn < 0 ? table.GetColumnCount() - 1 : record->scope.lastColumn) - c + 1;
      rows = record->scope.lastRow - record->scope.firstRow + 1;
    }
    text += record != nullptr && record->value.GetInt() == 0 ? "~" : NodeText(table.GetCellNode(r, c));
    if (columns > 1) text += "*" + std::to_string(columns);
    if (rows > 1 && record->value.GetInt() == 1) text += "^" + std::to_string(rows);
    c += columns;
  }
  return text;
}

/// Every row of the table as RowCells.
inline std::vector<std::string> AllRows(const CTableEqnNode& table) {
  std::vector<std::string> rows;
  for (int32_t r = 0; r < table.GetRowCount(); ++r) rows.push_back(RowCells(table, r));
  return rows;
}

/// Tests that lay stacks out on the shipped fonts.
class CStackTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { Ulvo::Testing::UseShippedFonts(); }
};

/// The first table of the layout tree (the outermost).
inline CTableEqnNode* FirstTable(CEqnNode* node) {
  if (node == nullptr) return nullptr;
  if (auto* table = dynamic_cast<CTableEqnNode*>(node)) return table;
  for (CEqnNode* child = node->GetFirstChild(); child != nullptr; child = child->GetNext()) {
    if (CTableEqnNode* table = FirstTable(child)) return table;
  }
  return nullptr;
}

/// The number of a table-scoped length the table holds itself; -1 without one.
inline double OwnTableLength(const CTableEqnNode& table, const CTableAttrScope& scope, const CRenderAttrKey& key,
                             const Ulvo::CDistanceUnit& unit) {
  const CTableAttrValue* entry = table.CTableAttrList::Find(scope, key);
  if (entry == nullptr || entry->value.GetUnit() != &unit) return -1;
  return entry->value.GetNumber();
}

}  // namespace StackTesting
