// mathml/input/TreeRepair.cpp: the tree builder's repairs. Every fault is mended in place so
// that layout always gets the shape it expects, and marked by an merror carrying the message;
// the attribute faults of a presentation element stay on it, for the renderer to mark. Where
// the markup's meaning is plain (an invisible operator too many, elements inside a token,
// markup typed as a token's text) the mended tree is drawn as it was meant, and the message
// is kept on the root.

#include "mathml/dictionaries/AttrKeywords.h"
#include "mathml/dictionaries/CharacterSets.h"
#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/input/MathTreeBuilder.h"
#include "mathml/input/SpelledElement.h"
#include "mathml/input/Validation.h"
#include "mathml/tree/AppliedFunction.h"
#include "mathml/tree/EmptyNodes.h"
#include "mathml/tree/ErrorNode.h"
#include "mathml/tree/MathNode.h"
#include "mathml/tree/NeutralWrapper.h"
#include "mathml/tree/RowNodes.h"
#include "mathml/tree/TableNodes.h"
#include "mathml/values/EnumAttrVal.h"
#include "mathml/values/ScalarAttrVal.h"

#include <vector>

using Ulvo::CWString;
namespace AttrKw = Ulvo::AttrKw;

namespace {

using CActionValue = Ulvo::TEnumAttrVal<Ulvo::CActionType>;

int CountChildren(const CMathMLNode* node) {
  int count = 0;
  for (const CMathMLNode* child = node->GetFirstChild(); child != nullptr; child = child->GetNext()) ++count;
  return count;
}

// Does nothing for a node without a parent, since there is no place to hang a wrapper. A node must
// therefore be in the tree before its faults are reported, or the message is lost.
void AddMessage(CMathMLNode* node, uint32_t code, const char16_t* detail) {
  if (CMerrorNode* wrapper = CMathTreeBuilder::GetErrorWrapper(node)) wrapper->AddError(code, detail);
}

// A presentation element other than math, outside any merror: a wrapper would change what
// layout and speech see, so its attribute errors stay on it for the renderer to mark. What
// content conversion makes may be copied, and a copy would be marked again.
bool KeepsAttributeErrorsInPlace(const CMathMLNode& node) {
  const CMathMLNode* parent = node.GetParent();
  if (parent == nullptr || parent->GetTag() == &TagKw::Merror) return false;
  return node.GetTag() != nullptr && !node.GetTag()->IsContent() && dynamic_cast<const CMathNode*>(&node) == nullptr;
}

// An mo of one invisible operator (function application, times, separator, plus), bare or in
// wrappers that change nothing of it.
bool IsInvisibleOperator(const CMathMLNode& child) {
  const CMathMLNode& node = *ThroughWrappers(&child, EWrapperReader::kLayout);
  if (IsFunctionApplication(node)) return true;
  const CWString& text = node.GetText();
  return node.GetTag() == &TagKw::Mo && node.GetFirstChild() == nullptr && text.GetLength() == 1 &&
         IsInCharacterSet(text[0], ECharacterSet::kInvisibleOperator);
}

// An mglyph or malignmark, looking through repair wrappers.
bool IsGlyphOrMark(const CMathMLNode* node) {
  // Only merrors made by repair are looked through; one written in the markup counts as an
  // ordinary element. The loop matters for an mglyph that already got a wrapper, for instance for
  // a missing attribute. An empty wrapper ends the walk at null and answers false.
  while (node != nullptr && node->GetTag() == &TagKw::Merror && node->GetOrigin() == CMathMLNode::kFromRepair) {
    node = node->GetFirstChild();
  }
  return node != nullptr && (node->GetTag() == &TagKw::Mglyph || node->GetTag() == &TagKw::Malignmark);
}

}  // namespace

// Returns the merror directly around the node, making one where there is none. Several faults of
// one element thus gather in a single merror instead of nesting. The node's own pointer stays
// valid, but afterwards its parent is the wrapper, so siblings must be sought from the wrapper.
// Null for a node without a parent.
CMerrorNode* CMathTreeBuilder::GetErrorWrapper(CMathMLNode* node) {
  CMathMLNode* parent = node->GetParent();
  if (parent == nullptr) return nullptr;
  if (parent->GetTag() == &TagKw::Merror) {
    if (auto* merror = dynamic_cast<CMerrorNode*>(parent)) return merror;
  }
  auto* wrapper = new CMerrorNode(CMathMLNode::kFromRepair);
  // The wrapper takes the node's place among its siblings before the node goes inside it; the
  // other way round, that place would be lost.
  ReplaceChild(parent, node, wrapper);
  wrapper->InsertBefore(node, nullptr);
  return wrapper;
}

// Turns the error entries stored among the node's own attributes into messages, in entry order.
// Illegal values count only while validation is on, unknown attributes at any time. Entries of the
// missing-attribute kind are passed over, because CheckRequiredAttributes reports those itself.
void CMathTreeBuilder::GetAttributeErrorMessages(const CMathMLNode& node, std::vector<CMathMLError>& messages) {
  const bool isMath = dynamic_cast<const CMathNode*>(&node) != nullptr;
  const bool validating = GetMathMLValidation();
  for (const Ulvo::CAttributeEntry& entry : node.GetOwnAttributes().GetEntries()) {
    if (entry.keyword != &AttrKw::Error) continue;
    // The cast is unchecked: whatever is stored under the Error keyword must be a CErrorAttrVal.
    const auto* error = static_cast<const Ulvo::CErrorAttrVal*>(entry.value.get());
    CWString detail;
    if (error->GetCode() == Ulvo::CErrorAttrVal::kIllegalValue && validating) {
      detail = IllegalValueDetail(error->GetText(), error->GetAttributeName().GetText(), isMath);
      messages.emplace_back(CMathMLError::kIllegalAttributeValue, detail.GetText());
    } else if (error->GetCode() == Ulvo::CErrorAttrVal::kUnknownAttribute) {
      detail = error->GetAttributeName();
      if (isMath) detail += u" on <math> element";
      messages.emplace_back(CMathMLError::kUnknownAttribute, detail.GetText());
    }
  }
}

// Uses the same test by which ReportAttributeErrors leaves errors on an element, so the two must
// stay in step. An element that was wrapped after all has an merror as parent by then and answers
// false, so its errors are not marked a second time.
bool CMathTreeBuilder::IsMarkedInPlace(const CMathMLNode& node) {
  // Asked of every node of every tree that is laid out: the flags rule out nearly all at once.
  const Ulvo::CAttributeCollection& attributes = node.GetOwnAttributes();
  if (!attributes.HasUnknownAttribute() && !attributes.HasBadValue()) return false;
  return attributes.FindEntry(&AttrKw::Error) != nullptr && KeepsAttributeErrorsInPlace(node);
}

// Puts the attribute messages of `node` into an merror, unless they may stay in place and `wrap`
// is false. `converted` is what a content element became, and may be null.
void CMathTreeBuilder::ReportAttributeErrors(CMathMLNode* node, CMathMLNode* converted, bool wrap) {
  // An element that gets an merror anyway reports its attributes in the same one.
  if (!wrap && KeepsAttributeErrorsInPlace(*node)) return;
  CMerrorNode* target = nullptr;
  if (dynamic_cast<CMathNode*>(node) != nullptr) {
    // The math element is not wrapped; its merror is appended as its last child.
    target = new CMerrorNode(CMathMLNode::kFromRepair);
    node->InsertBefore(target, nullptr);
  } else {
    // For a converted content element the wrapper goes around the result, while the messages are
    // still read from the original node, which holds the attributes.
    target = GetErrorWrapper(node->GetTag()->IsContent() && converted != nullptr ? converted : node);
  }
  if (target == nullptr) return;
  std::vector<CMathMLError> messages;
  GetAttributeErrorMessages(*node, messages);
  for (const CMathMLError& message : messages) target->AddError(message.GetCode(), message.GetDetail().GetText());
}

// Stands an merror around an empty mrow in for the unknown element, as the parent's last child.
// The name is shown in lower case: FOO gives the detail "<foo>".
void CMathTreeBuilder::ReportUnknownTag(CMathMLNode* parent, const CWString& name) {
  auto* merror = new CMerrorNode(CMathMLNode::kFromRepair);
  merror->InsertBefore(new CMrowNode(CMathMLNode::kFromRepair), nullptr);
  parent->InsertBefore(merror, nullptr);
  CWString lower = name;
  lower.MakeLower();
  CWString detail = u"<";
  detail += lower;
  detail += u">";
  merror->AddError(CMathMLError::kUnknownTag, detail);
}

// Counts the repair even when there is no root yet to keep its message.
void CMathTreeBuilder::RecordRepair(uint32_t code, const char16_t* detail) {
  ++m_repairsMet;
  if (m_root != nullptr) m_root->AddRepair(code, detail);
}

// For the value "abc" of the attribute "width" this gives 'abc' for attribute 'width', with the
// math suffix added when `onMath` is set.
CWString CMathTreeBuilder::IllegalValueDetail(const CWString& value, const char16_t* attribute, bool onMath) {
  CWString detail = u"'";
  detail += value;
  detail += u"' for attribute '";
  detail += attribute;
  detail += u"'";
  if (onMath) detail += u" on <math> element";
  return detail;
}

// Acts only on elements that take one fixed number of children. With 2 wanted, the three children
// f, U+2061 and c count 3 with 1 invisible, and 3 - 1 = 2, so the operator goes. Four children
// with one invisible leave 3, so nothing is touched and EnforceMaximumChildren can deal with the
// excess.
void CMathTreeBuilder::DropInvisibleOperators(const CTagKeyword* tag, CMathMLNode* node) {
  // MathLive writes <msub><mi>f</mi><mo>&#x2061;</mo><mi>c</mi></msub>: what it means is plain
  // only where the operators alone are too many.
  const int wanted = tag->maxChildren;
  if (tag->IsToken() || tag->IsContent() || tag->HasInferredRow() || wanted <= 0 ||
      static_cast<int>(tag->minChildren) != wanted) {
    return;
  }
  int count = 0;
  int invisible = 0;
  for (const CMathMLNode* child = node->GetFirstChild(); child != nullptr; child = child->GetNext()) {
    ++count;
    if (IsInvisibleOperator(*child)) ++invisible;
  }
  // An invisible operator among no more children than wanted is a real argument and stays, since
  // removing it would leave a gap.
  if (count <= wanted || count - invisible != wanted) return;
  for (CMathMLNode* child = node->GetFirstChild(); child != nullptr;) {
    CMathMLNode* next = child->GetNext();
    if (IsInvisibleOperator(*child)) delete child;
    child = next;
  }
  RecordRepair(CMathMLError::kInvisibleOperatorDropped, tag->name);
}

// Puts a row in the place of a token that holds elements other than glyphs and marks. The caller
// must go on with the returned node, because the token may have been deleted. A token without such
// children, or without a parent, comes back unchanged.
CMathMLNode* CMathTreeBuilder::ReadTokenAsRow(CMathMLNode* token) {
  bool holdsElements = false;
  for (const CMathMLNode* child = token->GetFirstChild(); child != nullptr; child = child->GetNext()) {
    if (!IsGlyphOrMark(child)) holdsElements = true;
  }
  CMathMLNode* parent = token->GetParent();
  if (!holdsElements || parent == nullptr) return token;
  // Read now because the token may be gone when the repair is recorded.
  const char16_t* name = token->GetTag()->name;
  // KaTeX's \varlimsup: <mi mathvariant="normal"><mover>...</mover></mi>.
  Ulvo::CAttributeCollection& attributes = token->GetOwnAttributes();
  CMathMLNode* row = nullptr;
  if (attributes.GetEntries().empty()) {
    row = new CMrowNode(CMathMLNode::kFromRepair);
  } else {
    // Attributes need an mstyle to carry them, so that they apply to the whole row; a plain mrow
    // serves when there are none.
    row = new CMstyleNode(CMathMLNode::kFromRepair);
    row->GetOwnAttributes() = std::move(attributes);
    // A moved-from collection has no dependable content, and the token may live on inside the row,
    // so it gets a fresh empty one.
    attributes = Ulvo::CAttributeCollection();
  }
  ReplaceChild(parent, token, row);
  // A token with text stays as the row's first child, with its former child elements after it.
  // Without text it has nothing left to show and is deleted once its children are out.
  if (!token->GetText().IsEmpty()) {
    row->InsertBefore(token, nullptr);
    MoveChildren(token, row, 0, -1);
  } else {
    MoveChildren(token, row, 0, -1);
    delete token;
  }
  RecordRepair(CMathMLError::kElementsInToken, name);
  return row;
}

// Builds an element from markup typed as text. Null means the text stays text; a repair is
// recorded only if the reader gave a reason for refusing it. The new node is not yet in any tree,
// so the caller has to place it.
CMathMLNode* CMathTreeBuilder::MakeSpelledElement(const CWString& text) {
  SSpelledElement spelled;
  CWString refused;
  if (!ReadSpelledElement(text.View(), spelled, &refused)) {
    if (!refused.IsEmpty()) RecordRepair(CMathMLError::kMarkupKeptAsText, refused.GetText());
    return nullptr;
  }
  CMathMLNode* node = CreateNode(spelled.tag);
  for (auto& [name, value] : spelled.attributes) {
    const Ulvo::CAttrKeyword* keyword = spelled.tag->FindAttribute(name.GetText());
    // Attributes the tag does not know are skipped silently, and a value that cannot be read has
    // its error entry removed below, so neither leads to an attribute message.
    if (keyword == nullptr) continue;
    TrimWhitespace(value);
    if (!node->SetAttributeFromText(keyword, value.GetText())) node->GetOwnAttributes().Remove(&AttrKw::Error);
  }
  return node;
}

// Fills up with empty mrows at the end, so that code reaching for a fixed argument finds one. With
// a minimum of 2 and one child, one mrow is added and a single message reported, however many were
// lacking.
void CMathTreeBuilder::EnsureMinimumChildren(const CTagKeyword* tag, CMathMLNode* node) {
  int minimum = static_cast<int>(tag->minChildren);
  if (tag == &TagKw::Maction) {
    const CActionValue* action = nullptr;
    // For maction the need depends on the action type: none when the type is absent or a menu, one
    // child for highlight and link, two for the rest.
    if (!node->FindOwnAttributeAs(&AttrKw::Actiontype, action) || action->GetValue() == Ulvo::CActionType::kMenu) {
      minimum = 0;
    } else if (action->GetValue() == Ulvo::CActionType::kHighlight || action->GetValue() == Ulvo::CActionType::kLink) {
      minimum = 1;
    } else {
      minimum = 2;
    }
  }
  int count = CountChildren(node);
  if (count >= minimum) return;
  for (; count < minimum; ++count) node->InsertBefore(new CMrowNode(CMathMLNode::kFromRepair), nullptr);
  AddMessage(node, tag->IsEmpty() ? CMathMLError::kTooFewElementsAfter : CMathMLError::kTooFewChildren, tag->name);
}

// Either gathers all children in one inferred mrow, or deletes those beyond the maximum and
// reports it. A negative maximum means no limit.
void CMathTreeBuilder::EnforceMaximumChildren(const CTagKeyword* tag, CMathMLNode* node) {
  if (tag->HasInferredRow()) {
    auto* row = new CMrowNode(CMathMLNode::kInferred);
    // The children move before the row is inserted; were the row already a child of the node, it
    // would be moved into itself. An element without children still gets its empty row.
    MoveChildren(node, row, 0, -1);
    node->InsertBefore(row, nullptr);
    return;
  }
  int maximum = tag->maxChildren;
  if (tag == &TagKw::Maction) {
    const CActionValue* action = nullptr;
    node->LookupAttributeAs(&AttrKw::Actiontype, action);
    if (action != nullptr && action->IsSet()) {
      const uint32_t type = action->GetValue();
      if (type == Ulvo::CActionType::kStatusline || type == Ulvo::CActionType::kTooltip) {
        maximum = 2;
      } else if (type == Ulvo::CActionType::kHighlight) {
        maximum = 1;
      }
    }
  }
  if (maximum < 0 || CountChildren(node) <= maximum) return;
  // A token may hold any number of glyphs and marks, even where its maximum is lower; one other
  // element among them makes the limit apply.
  if (tag->IsPresentationToken() && !tag->IsEmpty()) {
    bool glyphsOnly = true;
    for (const CMathMLNode* child = node->GetFirstChild(); child != nullptr; child = child->GetNext()) {
      if (!IsGlyphOrMark(child)) glyphsOnly = false;
    }
    if (glyphsOnly) return;
  }
  CMathMLNode* keep = nullptr;
  // Walks to the last child to keep. With a maximum of 2 and four children, `keep` ends on the
  // second, and the third and fourth are deleted. A maximum of 0 leaves it null, and every child
  // goes. The count check above ensures that the walk does not run off the end.
  for (int i = 0; i < maximum; ++i) keep = keep == nullptr ? node->GetFirstChild() : keep->GetNext();
  while (CMathMLNode* extra = keep == nullptr ? node->GetFirstChild() : keep->GetNext()) delete extra;
  AddMessage(node, tag->IsEmpty() ? CMathMLError::kTooManyElementsAfter : CMathMLError::kTooManyChildren, tag->name);
}

void CMathTreeBuilder::CheckRequiredAttributes(const CTagKeyword* tag, CMathMLNode* node) {
  // Both arrays hold three entries, the most a tag asks for here (mglyph while validating); a
  // further required attribute needs them enlarged.
  const Ulvo::CAttrKeyword* required[3] = {};
  int count = 0;
  if (tag == &TagKw::Mglyph) {
    required[count++] = &AttrKw::Fontfamily;
    required[count++] = &AttrKw::Index;
    if (GetMathMLValidation()) required[count++] = &AttrKw::Alt;
  } else if (tag == &TagKw::Maction) {
    required[count++] = &AttrKw::Actiontype;
  }
  const Ulvo::CAttrKeyword* missing[3] = {};
  int missingCount = 0;
  for (int i = 0; i < count; ++i) {
    if (node->GetOwnAttributes().Find(required[i]) != nullptr) continue;
    // The entry marks the fault on the element itself, while the message for the merror follows in
    // the loop below.
    node->GetOwnAttributes().Set(&AttrKw::Error,
                                 std::make_unique<Ulvo::CErrorAttrVal>(required[i]->GetName(), u"",
                                                                       Ulvo::CErrorAttrVal::kMissingAttribute));
    missing[missingCount++] = required[i];
  }
  for (int i = 0; i < missingCount; ++i) AddMessage(node, CMathMLError::kMissingValue, missing[i]->GetName());
}

// Brings the children into the order base, script pairs, then optionally one mprescripts and more
// pairs. Faults found along the way share one wrapper, and wrapping does not disturb the walk,
// since the node keeps its children.
void CMathTreeBuilder::RepairMultiscripts(CMathMLNode* node) {
  CMathMLNode* base = node->GetFirstChild();
  if (base == nullptr) {
    node->InsertBefore(new CMrowNode(CMathMLNode::kFromRepair), nullptr);
    AddMessage(node, CMathMLError::kTooFewChildren, node->GetTag()->name);
    return;
  }
  if (base->GetTag() == &TagKw::Mprescripts) {
    // With mprescripts first there is no base; an empty one goes before it, so that the walk below
    // starts at mprescripts.
    base = node->InsertBefore(new CMrowNode(CMathMLNode::kFromRepair), base);
    AddMessage(node, CMathMLError::kBadMultiscripts, nullptr);
  }
  int scripts = 0;
  bool prescripts = false;
  for (CMathMLNode* child = base->GetNext(); child != nullptr;) {
    CMathMLNode* next = child->GetNext();
    if (child->GetTag() != &TagKw::Mprescripts) {
      ++scripts;
    } else if (prescripts) {
      // A second mprescripts is dropped without resetting the count, so the scripts on both sides
      // of it form one run of pairs.
      delete child;
      AddMessage(node, CMathMLError::kBadMultiscripts, nullptr);
    } else {
      prescripts = true;
      // Each side must pair up by itself. For base, a, mprescripts, b, c the count is 1 here, so a
      // none goes in after a; it then restarts and b, c make 2.
      if (scripts % 2 != 0) {
        node->InsertBefore(new CNoneNode(CMathMLNode::kFromRepair), child);
        AddMessage(node, CMathMLError::kBadMultiscripts, nullptr);
      }
      scripts = 0;
    }
    child = next;
  }
  // The same for the last run, whichever side it is on: base, a, b, c counts 3 and gets a none at
  // the end.
  if (scripts % 2 != 0) {
    node->InsertBefore(new CNoneNode(CMathMLNode::kFromRepair), nullptr);
    AddMessage(node, CMathMLError::kBadMultiscripts, nullptr);
  }
}

// Ensures that a table holds only rows and a row only cells, adding inferred elements without any
// message. An mi directly in an mtable becomes mtr, mtd, mi.
void CMathTreeBuilder::NormalizeTableStructure(const CTagKeyword* tag, CMathMLNode* node) {
  const bool table = tag == &TagKw::Mtable;
  const bool row = tag == &TagKw::Mtr || tag == &TagKw::Mlabeledtr;
  if (!table && !row && tag != &TagKw::Mtd) return;
  // The loop below wraps this mrow like any other child, so an empty mtable ends up with one row
  // of one cell.
  if (node->GetFirstChild() == nullptr) node->InsertBefore(new CMrowNode(CMathMLNode::kInferred), nullptr);
  if (!table && !row) return;
  for (CMathMLNode* child = node->GetFirstChild(); child != nullptr;) {
    CMathMLNode* next = child->GetNext();
    const CTagKeyword* childTag = child->GetTag();
    if (table && childTag != &TagKw::Mtr && childTag != &TagKw::Mlabeledtr) {
      // Each stray child gets a row of its own: two mtd directly in an mtable make two rows, not
      // one row of two cells.
      auto* newRow = new CMtrNode(CMathMLNode::kInferred);
      ReplaceChild(node, child, newRow);
      CMathMLNode* cell = child;
      if (childTag != &TagKw::Mtd) {
        cell = new CMtdNode(CMathMLNode::kInferred);
        cell->InsertBefore(child, nullptr);
      }
      newRow->InsertBefore(cell, nullptr);
    } else if (row && childTag != &TagKw::Mtd) {
      auto* cell = new CMtdNode(CMathMLNode::kInferred);
      ReplaceChild(node, child, cell);
      cell->InsertBefore(child, nullptr);
    }
    child = next;
  }
}

CMathMLNode* CMathTreeBuilder::ReplaceChild(CMathMLNode* parent, CMathMLNode* old, CMathMLNode* replacement) {
  return parent->ReplaceChild(old, replacement);
}

// Appends to `to` the children of `from` after the first `first`, at most `count` of them, or all
// the rest if `count` is negative. Of a, b, c, d, first 1 and count 2 move b and c. Order is kept.
void CMathTreeBuilder::MoveChildren(CMathMLNode* from, CMathMLNode* to, int first, int count) {
  CMathMLNode* child = from->GetFirstChild();
  for (int i = 0; i < first && child != nullptr; ++i) child = child->GetNext();
  for (int moved = 0; child != nullptr && (count < 0 || moved < count); ++moved) {
    // Read before the move, after which the child's next sibling would be sought in the new
    // parent.
    CMathMLNode* next = child->GetNext();
    to->InsertBefore(child, nullptr);
    child = next;
  }
}

// Takes the sibling after `node` out of the parent and hands it to the caller; null when `node` is
// the last.
CMathMLNode* CMathTreeBuilder::RemoveNextSibling(CMathMLNode* parent, CMathMLNode* node) {
  CMathMLNode* next = node->GetNext();
  if (next != nullptr) parent->RemoveChild(next);
  return next;
}
