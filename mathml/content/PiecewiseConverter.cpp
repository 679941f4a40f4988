// mathml/content/PiecewiseConverter.cpp: a piecewise definition becomes "{" and a table of
// its pieces, each row the value with a comma and its condition ("otherwise" for the last). The
// pieces stay content nodes until here; they get the content of their values back.

#include "mathml/content/ElementConverters.h"

#include "mathml/content/ContentOperations.h"
#include "mathml/dictionaries/AttrKeywords.h"
#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/tree/ContentNodes.h"
#include "mathml/tree/ErrorNode.h"
#include "mathml/tree/RowNodes.h"
#include "mathml/tree/TableNodes.h"
#include "mathml/tree/TokenNodes.h"

namespace {

const CTagKeyword* KindOf(const CMathMLNode* child, bool symbolForm) {
  return symbolForm ? GetCsymbolOperatorTag(child) : child->GetEffectiveTag(true);
}

// The value (the piece's first argument) followed by a comma, in a row that takes its place.
// Answers the value.
CMathMLNode* AppendPieceComma(CMathMLNode* piece, bool symbolForm) {
  CMathMLNode* value = ChildAt(piece, symbolForm ? 1 : 0);
  if (value == nullptr) return nullptr;
  CMathMLNode* row = NewRow();
  piece->ReplaceChild(value, row);
  AppendChild(row, value);
  AppendChild(row, NewMo(u","));
  return value;
}

// Gives the piece's content node the content of a node that went into a table cell: its
// content node, or a proxy standing for it when it has none.
void ReattachContentSource(CMathMLNode* cellChild, CMathMLNode* piece) {
  if (cellChild == nullptr) return;
  CMathMLNode* link = cellChild->GetContentLink();
  if (link != nullptr && dynamic_cast<CContentProxyNode*>(link) == nullptr && link->GetParent() == nullptr) {
    AppendChild(piece, link);
  } else if (link == nullptr) {
    AppendChild(piece, new CContentProxyNode(cellChild));
  }
}

CMathMLNode* ConvertPiece(CMathMLNode* piece, bool symbolForm) {
  const EArgumentRepair repair = symbolForm ? CheckArgumentCount(piece, 3, 3) : CheckArgumentCount(piece, 2, 2);
  CMathMLNode* value = AppendPieceComma(piece, symbolForm);
  CMathMLNode* condition = ChildAt(piece, symbolForm ? 2 : 1);
  CMathMLNode* row = ConvertMatrixRow(piece, symbolForm);
  ReattachContentSource(value, piece);
  ReattachContentSource(condition, piece);
  return ReportArgumentError(row, repair, piece->GetTagName());
}

CMathMLNode* ConvertOtherwise(CMathMLNode* otherwise, bool symbolForm, bool again) {
  const EArgumentRepair repair =
      symbolForm ? CheckArgumentCount(otherwise, 2, 2) : CheckArgumentCount(otherwise, 1, 1);
  CMathMLNode* value = AppendPieceComma(otherwise, symbolForm);
  CMathMLNode* row = ConvertMatrixRow(otherwise, symbolForm);
  ReattachContentSource(value, otherwise);
  AppendChild(row, new CMtdNode({new CMtextNode(u"otherwise", CMathMLNode::kFromConversion)}));
  CMathMLNode* result = ReportArgumentError(row, repair, otherwise->GetTagName());
  if (again) result = WrapInError(result, CMathMLError::kSecondOtherwise, nullptr);
  return result;
}

}  // namespace

CMathMLNode* ConvertPiecewise(CMathMLNode* node, bool symbolForm) {
  CMathMLNode* result = new CMrowNode({NewMo(u"{")});
  CMathMLNode* first = ChildAt(node, symbolForm ? 1 : 0);
  if (first == nullptr) return WrapInError(result, CMathMLError::kTooFewChildren, u"piecewise");

  auto* table = new CMtableNode(CMathMLNode::kFromConversion);
  bool otherwiseSeen = false;
  for (CMathMLNode* child = first; child != nullptr; child = child->GetNext()) {
    const CTagKeyword* kind = KindOf(child, symbolForm);
    if (kind == &TagKw::Piece) {
      AppendChild(table, ConvertPiece(child, symbolForm));
    } else if (kind == &TagKw::Otherwise) {
      AppendChild(table, ConvertOtherwise(child, symbolForm, otherwiseSeen));
      otherwiseSeen = true;
    }
  }
  table->SetAttributeFromText(&Ulvo::AttrKw::Columnalign, u"left");
  table->SetAttributeFromText(&Ulvo::AttrKw::Framespacing, u"0.4em 0px");
  AppendChild(result, table);
  return result;
}
