// mathml/content/QualifierConverters.cpp: the qualifiers (limits, degrees, semantics ...), bound
// variables, conditions, fn, a moment outside an apply and the old relation container reln.
// Their repairs are reported with the element's name ("Too few children in <bvar> node").

#include "mathml/content/ElementConverters.h"

#include "mathml/content/ContentOperations.h"
#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/tree/ErrorNode.h"

namespace {

// The children leave the node for the row, so any check or reordering of them has to run before
// this call.
CMathMLNode* RowOfChildren(CMathMLNode* node) {
  CMathMLNode* row = NewRow();
  MoveChildren(node, row, 0, -1);
  return row;
}

// Either flag is enough. A null tag gives false, so a child without a content tag counts as no
// relation.
bool IsRelation(const CTagKeyword* tag) {
  return tag != nullptr && (tag->flags & (CTagKeyword::kBinaryRelation | CTagKeyword::kNaryRelation)) != 0;
}

}  // namespace

CMathMLNode* ConvertQualifier(CMathMLNode* node) { return RowOfChildren(node); }

CMathMLNode* ConvertBvar(CMathMLNode* node) {
  // The count is repaired first, because the child pointers read below must describe the node
  // after the repair.
  const EArgumentRepair repair = CheckArgumentCount(node, 1, 2);
  CMathMLNode* first = node->GetFirstChild();
  CMathMLNode* last = node->GetLastChild();
  // With one child first and last are the same node and ci alone is enough; with two, the second
  // must be a degree.
  bool valid = HasContentTag(first, TagKw::Ci) && (first == last || HasContentTag(last, TagKw::Degree));
  // A degree followed by a ci is put in order silently: the pair is swapped and no kBvarContent
  // error is raised.
  if (!valid && CountChildren(node) == 2 && HasContentTag(first, TagKw::Degree) && HasContentTag(last, TagKw::Ci)) {
    // The variable always comes first.
    node->InsertBefore(last, first);
    valid = true;
  }
  CMathMLNode* result = ReportArgumentError(RowOfChildren(node), repair, u"bvar");
  // The content error goes around the result of the count report, so both can appear, the count
  // error inside.
  if (!valid) result = WrapInError(result, CMathMLError::kBvarContent, nullptr);
  return result;
}

CMathMLNode* ConvertCondition(CMathMLNode* node) {
  const EArgumentRepair repair = CheckArgumentCount(node, 1, 1);
  CMathMLNode* first = node->GetFirstChild();
  const CTagKeyword* tag = GetContentTag(first);
  // Another kind of child is still shown; it only gains the kConditionChild error around its row.
  const bool valid = tag == &TagKw::Reln || tag == &TagKw::Apply || tag == &TagKw::Set;
  CMathMLNode* row = NewRow();
  AppendChild(row, first);
  CMathMLNode* result = ReportArgumentError(row, repair, u"condition");
  if (!valid) result = WrapInError(result, CMathMLError::kConditionChild, nullptr);
  return result;
}

CMathMLNode* ConvertFn(CMathMLNode* node) {
  const EArgumentRepair repair = CheckArgumentCount(node, 1, -1);
  CMathMLNode* row = RowOfChildren(node);
  // U+2061 is the invisible function application operator, placed after the function's own
  // content.
  AppendChild(row, NewMo(u"\u2061"));
  return ReportArgumentError(row, repair, u"fn");
}

CMathMLNode* ConvertStandaloneMoment(CMathMLNode* node) {
  const EArgumentRepair repair = CheckArgumentCount(node, 2, -1);
  return ReportArgumentError(RowOfChildren(node), repair, u"moment");
}

CMathMLNode* ConvertReln(CMathMLNode* node) {
  // Three is the least that makes sense: the relation and two operands.
  const EArgumentRepair repair = CheckArgumentCount(node, 3, -1);
  CMathMLNode* relation = node->GetFirstChild();
  const bool valid = IsRelation(GetContentTag(relation));
  if (!valid) {
    CMathMLNode* unknown = NewMo(u"\u225F", CMathMLNode::kFromRepair);
    node->ReplaceChild(relation, unknown);
    // The replaced child lives on as the content link of the U+225F sign, so what the author wrote
    // is kept.
    unknown->SetContentLink(relation);
    relation = unknown;
  }
  CMathMLNode* row = NewRow();
  MoveChildren(node, row, 1, -1);
  JoinWithOperator(row, relation);
  CMathMLNode* result = ReportArgumentError(row, repair, u"reln");
  if (!valid) result = WrapInError(result, CMathMLError::kRelnOperator, nullptr);
  return result;
}
