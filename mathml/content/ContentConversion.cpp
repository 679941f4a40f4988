// mathml/content/ContentConversion.cpp: the entry of content conversion: the holder that keeps
// the content children while a converter rearranges their presentation, the dispatch by tag, the
// token fallback and the hand-over that leaves the content node behind the new markup.

#include "mathml/content/ContentConversion.h"

#include "mathml/content/ApplyConverters.h"
#include "mathml/content/ContentOperations.h"
#include "mathml/content/ElementConverters.h"
#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/dictionaries/AttrKeywords.h"
#include "mathml/tree/ContentNodes.h"
#include "mathml/tree/ErrorNode.h"

#include <memory>

namespace {

using FConvert = CMathMLNode* (*)(CMathMLNode*);

struct SElementConverter {
  const CTagKeyword* tag;
  FConvert convert;
  /// Not taken when the element was written as a csymbol: that one becomes a token, and as an
  /// operator selects the converter's symbol form.
  bool elementFormOnly;
};

const SElementConverter kElementConverters[] = {
    {&TagKw::Apply, ConvertApply, false},
    {&TagKw::Ci, ConvertToken, false},
    {&TagKw::Csymbol, ConvertToken, false},
    {&TagKw::Cn, ConvertNumber, false},
    {&TagKw::Cs, ConvertCs, false},
    {&TagKw::Cbytes, ConvertCbytes, false},
    {&TagKw::Cerror, ConvertCerror, false},
    {&TagKw::Share, ConvertShare, false},
    {&TagKw::Semantics, ConvertQualifier, false},
    {&TagKw::Domainofapplication, ConvertQualifier, false},
    {&TagKw::Lowlimit, ConvertQualifier, false},
    {&TagKw::Uplimit, ConvertQualifier, false},
    {&TagKw::Degree, ConvertQualifier, false},
    {&TagKw::Logbase, ConvertQualifier, false},
    {&TagKw::Momentabout, ConvertQualifier, false},
    {&TagKw::Bvar, ConvertBvar, false},
    {&TagKw::Condition, ConvertCondition, false},
    {&TagKw::Interval, [](CMathMLNode* node) { return ConvertInterval(node, false); }, true},
    {&TagKw::List, [](CMathMLNode* node) { return ConvertListOrSet(node, &TagKw::List, false); }, true},
    {&TagKw::Set, [](CMathMLNode* node) { return ConvertListOrSet(node, &TagKw::Set, false); }, true},
    {&TagKw::Vector, [](CMathMLNode* node) { return ConvertVector(node, false); }, true},
    {&TagKw::Reln, ConvertReln, false},
    {&TagKw::Fn, ConvertFn, false},
    {&TagKw::Lambda, ConvertLambda, true},
    {&TagKw::AnnotationXml, ConvertAnnotation, false},
    {&TagKw::Annotation, ConvertAnnotation, false},
    {&TagKw::Declare, ConvertAnnotation, false},
    {&TagKw::Matrix, [](CMathMLNode* node) { return ConvertMatrix(node, false); }, true},
    {&TagKw::Matrixrow, [](CMathMLNode* node) { return ConvertMatrixRow(node, false); }, true},
    {&TagKw::Piecewise, [](CMathMLNode* node) { return ConvertPiecewise(node, false); }, true},
};

bool IsPieceTag(const CTagKeyword* tag) { return tag == &TagKw::Piece || tag == &TagKw::Otherwise; }

// The converter the element's tag names; null when it has none or declines.
CMathMLNode* Dispatch(CMathMLNode* node, const CTagKeyword* tag, bool asCsymbol, uint32_t& flags) {
  for (const SElementConverter& entry : kElementConverters) {
    if (entry.tag != tag) continue;
    if (entry.elementFormOnly && asCsymbol) return nullptr;
    return entry.convert(node);
  }
  if (tag == &TagKw::Sep) {
    flags = 1;
    return nullptr;
  }
  if (tag == &TagKw::Moment) {
    const CMathMLNode* parent = node->GetParent();
    if (asCsymbol || (parent != nullptr && parent->GetEffectiveTag(true) == &TagKw::Apply)) return nullptr;
    return ConvertStandaloneMoment(node);
  }
  if (const char16_t* text = FindConstantText(tag)) return ConvertConstant(node, text);
  if (const char16_t* text = FindSquaredSymbol(tag)) return ConvertSquaredSymbol(node, text);
  const char16_t* text = nullptr;
  if (FindOperatorSymbol(node, tag, text)) {
    if (asCsymbol && (tag == &TagKw::Forall || tag == &TagKw::Exists)) return nullptr;
    return ConvertOperatorSymbol(node, text);
  }
  return nullptr;
}

// piece and otherwise, and their applications, wait for their piecewise.
bool IsLeftToPiecewise(const CMathMLNode* node, const CTagKeyword* tag, bool asCsymbol) {
  if (IsPieceTag(tag) && !asCsymbol) return true;
  if (tag != &TagKw::Apply) return false;
  const CMathMLNode* op = node->GetFirstChild();
  if (op == nullptr) return false;
  if (const CMathMLNode* link = GetConvertedFrom(op)) op = link;
  return IsPieceTag(op->GetEffectiveTag(true));
}

// The content node this holder child stands for when it goes back under the converted node.
CMathMLNode* TakeBackFromHolder(CMathMLNode* child, bool semantics) {
  auto* proxy = dynamic_cast<CContentProxyNode*>(child);
  if (proxy == nullptr) return child;
  CMathMLNode* represented = proxy->GetRepresentedNode();
  if (dynamic_cast<CContentNode*>(represented) != nullptr) {
    delete proxy;
    return represented;
  }
  if (semantics && dynamic_cast<CContentPlaceholder*>(represented) != nullptr) {
    delete proxy;
    // The content expression a presentation annotation hides: keep it in the content tree, or
    // the writer could not give it back.
    CMathMLNode* hidden = represented->GetFirstChild();
    if (hidden == nullptr) return nullptr;
    CMathMLNode* link = hidden->GetContentLink();
    if (link != nullptr && dynamic_cast<CContentProxyNode*>(link) == nullptr) return link;
    return new CContentProxyNode(hidden);
  }
  return child;
}

}  // namespace

bool ConvertContentElement(CMathMLNode* node, uint32_t& flags) {
  CMathMLNode* parent = node != nullptr ? node->GetParent() : nullptr;
  if (parent == nullptr) return false;
  const CTagKeyword* tag = node->GetEffectiveTag(true);
  const bool asCsymbol = node->GetTag() == &TagKw::Csymbol;

  // The holder keeps the content children while the converter moves their presentation about.
  auto holder = std::make_unique<CContentNode>(&TagKw::Apply, CMathMLNode::kFromConversion);
  for (CMathMLNode* child = node->GetFirstChild(); child != nullptr; child = child->GetNext()) {
    if (CMathMLNode* linked = child->GetContentLink()) {
      AppendChild(holder.get(), linked);
    } else {
      AppendChild(holder.get(), new CContentProxyNode(child));
    }
  }

  CMathMLNode* result = Dispatch(node, tag, asCsymbol, flags);
  if (result == nullptr && !IsLeftToPiecewise(node, tag, asCsymbol)) result = ConvertToken(node);

  if (result == nullptr) {
    while (CMathMLNode* child = holder->GetFirstChild()) {
      if (dynamic_cast<CContentProxyNode*>(child) != nullptr) {
        delete child;
      } else {
        holder->RemoveChild(child);
      }
    }
    return false;
  }

  while (CMathMLNode* child = node->GetFirstChild()) {
    node->RemoveChild(child);
    if (dynamic_cast<CContentNode*>(child) != nullptr) continue;
    // Its content node is in the holder and must survive it.
    child->SetContentLink(nullptr);
    delete child;
  }

  CMathMLNode* linkTarget = result;
  if (result->GetTag() == &TagKw::Merror && result->GetOrigin() == CMathMLNode::kFromRepair) {
    CMathMLNode* first = result->GetFirstChild();
    if (first != nullptr && first->GetContentLink() == nullptr) linkTarget = first;
  }

  if (const Ulvo::CAttrValue* id = node->GetOwnAttributes().Find(&Ulvo::AttrKw::Id)) {
    result->GetOwnAttributes().Set(&Ulvo::AttrKw::Id, id->Clone());
  }
  parent->ReplaceChild(node, result);
  linkTarget->SetContentLink(node);

  const bool semantics = tag == &TagKw::Semantics;
  while (CMathMLNode* child = holder->GetFirstChild()) {
    holder->RemoveChild(child);
    if (CMathMLNode* back = TakeBackFromHolder(child, semantics)) AppendChild(node, back);
  }
  return true;
}
