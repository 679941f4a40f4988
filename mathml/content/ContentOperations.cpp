// mathml/content/ContentOperations.cpp: the operations the content converters share, and the
// precedence rules that decide where converted applications get parentheses.

#include "mathml/content/ContentOperations.h"

#include "mathml/dictionaries/OpDictionary.h"
#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/tree/ContentNodes.h"
#include "mathml/tree/ErrorNode.h"
#include "mathml/tree/MoNode.h"
#include "mathml/tree/RowNodes.h"
#include "mathml/tree/TokenNodes.h"

#include <iterator>
#include <string_view>

namespace {

// The operators whose arguments are never parenthesised, whatever their precedence.
const CTagKeyword* const kNeverParenthesizing[] = {
    &TagKw::Determinant, &TagKw::Max,   &TagKw::Min,       &TagKw::Gcd,       &TagKw::Mean,
    &TagKw::Median,      &TagKw::Mode,  &TagKw::Fn,        &TagKw::Sdev,      &TagKw::Root,
    &TagKw::Exp,         &TagKw::Transpose, &TagKw::Conjugate, &TagKw::Divide, &TagKw::Rem,
    &TagKw::Abs,         &TagKw::Forall, &TagKw::Exists,   &TagKw::Floor,     &TagKw::Ceiling,
};
// Adding or removing an operator above requires changing this number as well.
static_assert(std::size(kNeverParenthesizing) == 20);

// Keywords are compared by address, so the tag must be the shared TagKw object and not a copy.
bool NeverParenthesizes(const CTagKeyword* tag) {
  for (const CTagKeyword* entry : kNeverParenthesizing) {
    if (entry == tag) return true;
  }
  return false;
}

struct SSymbolOperator {
  std::u16string_view text;
  const CTagKeyword* tag;
};

// Operators written as MathML 3 symbols that the tag dictionary does not know, and the
// element whose precedence they take.
const SSymbolOperator kSymbolOperators[] = {
    {u"rational", &TagKw::Divide},
    {u"complex_cartesian", &TagKw::Plus},
    {u"complex_polar", &TagKw::Times},
    {u"nthdiff", &TagKw::Diff},
    {u"partialdiffdegree", &TagKw::Partialdiff},
};

// Only a tag that is still the plain csymbol is looked up by its text. A csymbol reading
// "rational" then counts as a division, while an unlisted one keeps the csymbol's own precedence.
const CTagKeyword* MapSymbolOperator(const CMathMLNode* node, const CTagKeyword* tag) {
  if (tag != &TagKw::Csymbol) return tag;
  for (const SSymbolOperator& entry : kSymbolOperators) {
    if (entry.text == node->GetText().View()) return entry.tag;
  }
  return tag;
}

// A null tag ranks lowest of the unsigned precedences, at 0.
int32_t Precedence(const CTagKeyword* tag) { return tag != nullptr ? static_cast<int32_t>(tag->precedence) : 0; }

// True if at least one of the given flags is set, so callers may combine several.
bool HasFlag(const CTagKeyword* tag, uint32_t flags) { return tag != nullptr && (tag->flags & flags) != 0; }

bool IsContentNode(const CMathMLNode* node) { return node->GetTag() != nullptr && node->GetTag()->IsContent(); }

}  // namespace

// A null reference child means the end. Callers also use this to move a child that already has a
// parent, and their loops depend on it leaving that parent.
CMathMLNode* AppendChild(CMathMLNode* parent, CMathMLNode* child) { return parent->InsertBefore(child, nullptr); }

CMathMLNode* NewMo(const char16_t* text, int32_t origin) { return new CMoNode(text, origin); }

CMathMLNode* NewMi(const char16_t* text, int32_t origin) { return new CMiNode(text, origin); }

CMathMLNode* NewMn(const char16_t* text, int32_t origin) { return new CMnNode(text, origin); }

CMathMLNode* NewRow(int32_t origin) { return new CMrowNode(origin); }

// Counts from 0 and gives null for a null node, a negative index or one past the last child, so
// callers can test the result alone.
CMathMLNode* ChildAt(const CMathMLNode* node, int32_t index) {
  if (node == nullptr || index < 0) return nullptr;
  CMathMLNode* child = node->GetFirstChild();
  for (; child != nullptr && index > 0; --index) child = child->GetNext();
  return child;
}

// Unlike ChildAt, this needs a node that is not null.
int32_t CountChildren(const CMathMLNode* node) {
  int32_t count = 0;
  for (const CMathMLNode* child = node->GetFirstChild(); child != nullptr; child = child->GetNext()) ++count;
  return count;
}

bool IsNumberWithText(const CMathMLNode* node, const char16_t* text) {
  return node != nullptr && node->GetTag() == &TagKw::Mn && node->GetText().View() == text;
}

bool IsOperatorWithText(const CMathMLNode* node, const char16_t* text) {
  return node != nullptr && node->GetTag() == &TagKw::Mo && node->GetText().View() == text;
}

const CTagKeyword* GetContentTag(const CMathMLNode* node) {
  const CMathMLNode* link = node != nullptr ? node->GetContentLink() : nullptr;
  return link != nullptr ? link->GetEffectiveTag(true) : nullptr;
}

// A repair merror is looked through because ConvertContentElement sets the link on the merror's
// first child when that child has none. A proxy only stands for presentation markup, so it counts
// as no content origin.
CMathMLNode* GetConvertedFrom(const CMathMLNode* node) {
  if (node == nullptr) return nullptr;
  if (node->GetTag() == &TagKw::Merror && node->GetOrigin() == CMathMLNode::kFromRepair &&
      node->GetFirstChild() != nullptr) {
    node = node->GetFirstChild();
  }
  CMathMLNode* link = node->GetContentLink();
  return link != nullptr && dynamic_cast<const CContentProxyNode*>(link) == nullptr ? link : nullptr;
}

// The end index is exclusive and negative means through the last child. Both indices refer to
// positions before the move: the next sibling is read first and the counter runs on although
// children are leaving.
void MoveChildren(CMathMLNode* from, CMathMLNode* to, int32_t first, int32_t end) {
  if (first < 0) first = 0;
  CMathMLNode* child = ChildAt(from, first);
  for (int32_t index = first; child != nullptr && (end < 0 || index < end); ++index) {
    CMathMLNode* next = child->GetNext();
    AppendChild(to, child);
    child = next;
  }
}

// Changes the node so that converters can rely on its shape, and returns what was done for
// ReportArgumentError to tell later. A negative maximum sets no upper limit.
EArgumentRepair CheckArgumentCount(CMathMLNode* node, int32_t minimum, int32_t maximum) {
  const int32_t count = CountChildren(node);
  if (count >= minimum && (maximum < 0 || count <= maximum)) return kArgumentsFit;
  if (count < minimum) {
    // Zero-width fillers keep fractions, scripts and rows in shape.
    for (int32_t i = count; i < minimum; ++i) AppendChild(node, NewMn(u"\u200B", CMathMLNode::kFromRepair));
    return kTooFewChildrenFilled;
  }
  // The row is appended only after it is filled, or it would be among the children moved. With a
  // maximum of 3 and five children, those at index 2 to 4 go into the row, leaving exactly three.
  CMathMLNode* surplus = NewRow(CMathMLNode::kFromRepair);
  MoveChildren(node, surplus, maximum > 0 ? maximum - 1 : 0, -1);
  AppendChild(node, surplus);
  return kTooManyChildrenGathered;
}

// The repair is the same; only the message changes, from counting an element's children to
// counting what follows an operator.
EArgumentRepair MapOperatorRepair(EArgumentRepair result) {
  if (result == kTooFewChildrenFilled) return kTooFewArgumentsFilled;
  if (result == kTooManyChildrenGathered) return kTooManyArgumentsGathered;
  return result;
}

// Callers must go on with the returned node: it is the given one if the arguments fit, otherwise
// the merror around it.
CMathMLNode* ReportArgumentError(CMathMLNode* node, EArgumentRepair result, const char16_t* name) {
  switch (result) {
    case kTooFewChildrenFilled:
      return WrapInError(node, CMathMLError::kTooFewChildren, name);
    case kTooManyChildrenGathered:
      return WrapInError(node, CMathMLError::kTooManyChildren, name);
    case kTooFewArgumentsFilled:
      return WrapInError(node, CMathMLError::kTooFewElementsAfter, name);
    case kTooManyArgumentsGathered:
      return WrapInError(node, CMathMLError::kTooManyElementsAfter, name);
    case kArgumentsFit:
      break;
  }
  return node;
}

CMathMLNode* WrapInError(CMathMLNode* node, uint32_t code, const char16_t* detail) {
  // An existing repair merror takes the further error, so one wrapper can carry several. An merror
  // of another origin is wrapped like any other node.
  if (auto* error = dynamic_cast<CMerrorNode*>(node); error != nullptr && error->GetOrigin() == CMathMLNode::kFromRepair) {
    error->AddError(code, detail);
    return error;
  }
  auto* error = new CMerrorNode(CMathMLNode::kFromRepair);
  // The merror takes the node's place first, while the node still has its parent; only then does
  // the node go inside.
  if (CMathMLNode* parent = node->GetParent()) parent->ReplaceChild(node, error);
  AppendChild(error, node);
  error->AddError(code, detail);
  return error;
}

void FenceChildren(CMathMLNode* row, bool separators, bool inPlace, const char16_t* open, const char16_t* close) {
  CMathMLNode* fenced = row;
  // Not in place, the first child stays outside and the rest go into a nested row, so f, a, b
  // become f followed by "(a,b)". The nested row is appended after the move so that it is not
  // moved into itself.
  if (!inPlace) {
    fenced = NewRow();
    MoveChildren(row, fenced, 1, -1);
    AppendChild(row, fenced);
  }
  // Commas go in before the fence marks, which would otherwise be separated as well. Stepping to
  // the saved sibling skips the comma just inserted.
  if (separators) {
    for (CMathMLNode* child = fenced->GetFirstChild(); child != nullptr && child->GetNext() != nullptr;) {
      CMathMLNode* next = child->GetNext();
      fenced->InsertBefore(NewMo(u","), next);
      child = next;
    }
  }
  fenced->InsertBefore(NewMo(open), fenced->GetFirstChild());
  AppendChild(fenced, NewMo(close));
}

// Children a, b, c become a op b op c: the operator passed in is used first and clones after it.
// With fewer than two children it is not inserted at all and remains the caller's.
void JoinWithOperator(CMathMLNode* row, CMathMLNode* op) {
  CMathMLNode* child = ChildAt(row, 1);
  CMathMLNode* current = op;
  while (child != nullptr) {
    CMathMLNode* next = child->GetNext();
    row->InsertBefore(current, child);
    // Stops before cloning, so no copy is made that would find no place.
    if (next == nullptr) break;
    // A repair mark stays on the operator it marks; the copies are of the operator alone.
    if (current->GetTag() == &TagKw::Merror && current->GetOrigin() == CMathMLNode::kFromRepair &&
        current->GetFirstChild() != nullptr) {
      current = current->GetFirstChild();
    }
    CMathMLNode* copy = current->Clone();
    // Each copy gets a link of its own, since a content node belongs to the presentation it is
    // linked from and is deleted with it.
    if (const CMathMLNode* link = current->GetContentLink()) copy->SetContentLink(link->Clone());
    current = copy;
    child = next;
  }
}

// Clone leaves the children out, so they are copied here one by one, at every depth.
CMathMLNode* CloneSubtree(const CMathMLNode* node) {
  CMathMLNode* copy = node->Clone();
  for (const CMathMLNode* child = node->GetFirstChild(); child != nullptr; child = child->GetNext()) {
    AppendChild(copy, CloneSubtree(child));
  }
  return copy;
}

bool HasContentTag(const CMathMLNode* node, const CTagKeyword& tag, bool ofFirstChild) {
  const CMathMLNode* link = node != nullptr ? node->GetContentLink() : nullptr;
  if (link == nullptr) return false;
  // Looks at the operator of an application instead of the application itself, as ConvertMatrix
  // needs for rows written as symbols.
  if (ofFirstChild) link = link->GetFirstChild();
  return link != nullptr && link->GetEffectiveTag(true) == &tag;
}

CMathMLNode* FindChildByContentTag(const CMathMLNode* node, const CTagKeyword& tag) {
  for (CMathMLNode* child = node->GetFirstChild(); child != nullptr; child = child->GetNext()) {
    if (HasContentTag(child, tag)) return child;
  }
  return nullptr;
}

CMathMLNode* FindDegreeOrLogbase(const CMathMLNode* node) {
  // Starts at 1 to pass over the operator.
  for (CMathMLNode* child = ChildAt(node, 1); child != nullptr; child = child->GetNext()) {
    if (HasContentTag(child, TagKw::Degree) || HasContentTag(child, TagKw::Logbase)) return child;
  }
  return nullptr;
}

bool IsCsymbolOperator(const CMathMLNode* apply) {
  const CMathMLNode* op = apply->GetFirstChild();
  const CMathMLNode* link = op != nullptr ? op->GetContentLink() : nullptr;
  // Tests the tag as written, not the effective one, which can name the operator the csymbol
  // stands for.
  return link != nullptr && link->GetTag() == &TagKw::Csymbol;
}

const CTagKeyword* GetCsymbolOperatorTag(const CMathMLNode* node) {
  if (node == nullptr || node->GetEffectiveTag(true) != &TagKw::Apply || !IsCsymbolOperator(node)) return nullptr;
  // IsCsymbolOperator has already shown that both the first child and its link exist.
  return node->GetFirstChild()->GetContentLink()->GetEffectiveTag(true);
}

// The node is kept under a placeholder, not deleted, because its linked content would be deleted
// with it.
void AppendHidden(CMathMLNode* node, CMathMLNode* row) {
  auto* placeholder = new CContentPlaceholder(CMathMLNode::kFromConversion);
  AppendChild(placeholder, node);
  AppendChild(row, placeholder);
}

// Only direct merror children move, in their order; everything else stays in the node.
void MoveErrorChildren(CMathMLNode* node, CMathMLNode* row) {
  for (CMathMLNode* child = node->GetFirstChild(); child != nullptr;) {
    CMathMLNode* next = child->GetNext();
    if (child->GetTag() == &TagKw::Merror) AppendChild(row, child);
    child = next;
  }
}

// Compares the operators of two nested applications. A child that is not an apply never needs
// parentheses, and cases that no rule settles earlier are decided by precedence.
bool NeedsParentheses(const CMathMLNode* parent, const CMathMLNode* child) {
  if (parent == nullptr || child == nullptr || child->GetEffectiveTag(true) != &TagKw::Apply) return false;
  const CTagKeyword* parentTag = parent->GetEffectiveTag(true);
  if (parentTag != &TagKw::Apply && parentTag != &TagKw::Fn) return false;
  // When the parent is an fn, the arguments are children of the apply around it, so counts and
  // positions are taken there.
  const CMathMLNode* outerApply = parentTag == &TagKw::Fn ? parent->GetParent() : parent;

  const CMathMLNode* op = parent->GetFirstChild();
  if (op == nullptr) return false;
  // An application in operator position.
  bool answer = op->GetContentLink() == nullptr && op == child;
  // The operator may still be a content element or already be presentation; in the second case its
  // tag comes from the content link.
  if (!IsContentNode(op)) {
    op = op->GetContentLink();
    if (op == nullptr) return answer;
  }
  const CTagKeyword* outer = op->GetEffectiveTag(true);

  const CMathMLNode* inner = child->GetFirstChild();
  if (inner == nullptr) return false;
  if (!IsContentNode(inner)) {
    inner = inner->GetContentLink();
    // An inner operator of unknown origin has no precedence to compare, so the application is
    // parenthesised.
    if (inner == nullptr) return true;
  }
  const CTagKeyword* innerTag = MapSymbolOperator(inner, inner->GetEffectiveTag(true));
  const int32_t outerPrecedence = Precedence(outer);
  const int32_t innerPrecedence = Precedence(innerTag);

  bool decided = false;
  if (outer == &TagKw::Minus) {
    // Equal precedence counts too, so a difference inside a difference is parenthesised on either
    // side.
    answer = outerPrecedence >= innerPrecedence;
  } else {
    // Three children are the operator, base and exponent. The exponent is set apart by being
    // raised, so it needs no parentheses.
    if (outer == &TagKw::Power && outerApply != nullptr && CountChildren(outerApply) == 3 &&
        outerApply->GetLastChild() == child) {
      return false;
    }
    // Two children mean a minus with one argument, a negation. It stays bare under a relation, as
    // in a = -b, and as the first term of a sum, but a later term is parenthesised: a + (-b).
    if (innerTag == &TagKw::Minus && CountChildren(child) == 2) {
      const bool firstArgument = outerApply != nullptr && ChildAt(outerApply, 1) == child;
      if (firstArgument || HasFlag(outer, CTagKeyword::kBinaryRelation | CTagKeyword::kNaryRelation)) return false;
      if (outer != &TagKw::Power) {
        answer = true;
        decided = true;
      }
    } else if (HasFlag(outer, CTagKeyword::kUnaryFunction | CTagKeyword::kPostfixOperator |
                                  CTagKeyword::kEnclosingFunction | CTagKeyword::kQualifiedOperator)) {
      // Function-like operators parenthesise an application whatever its precedence, as in sin(a +
      // b).
      answer = true;
      decided = true;
    } else {
      // Equality counts here as well, so a sum directly inside a sum is parenthesised.
      answer = outerPrecedence >= innerPrecedence;
    }
  }
  if (!decided && !answer) return false;
  // The list has the last word over the rules just above: a sum inside a division stays bare even
  // if precedence asks for parentheses.
  return !NeverParenthesizes(outer);
}

void ParenthesizeIfNeeded(uint32_t precedence, CMathMLNode* node) {
  if (node == nullptr || node->GetTag() != &TagKw::Mrow) return;
  // A row that already opens with a parenthesis is left alone, so it does not get a second pair.
  if (IsOperatorWithText(node->GetFirstChild(), u"(")) return;
  const CMathMLNode* op = node;
  // For a converted application the operator is the first child of its content; content without
  // children is judged by itself.
  if (const CMathMLNode* link = node->GetContentLink()) op = link->GetFirstChild() != nullptr ? link->GetFirstChild() : link;
  const CTagKeyword* tag = op->GetEffectiveTag(true);
  // A token in operator position binds like function application, so the priority of the invisible
  // operator is used. No tag gives 0, which every precedence reaches, so such a row is fenced.
  const uint32_t own = tag != nullptr && tag->IsToken() ? GetOperatorPriority(EOpForm::kInfix, u"\u2061") : (tag != nullptr ? tag->precedence : 0);
  if (precedence >= own) FenceChildren(node, false, true, u"(", u")");
}

CMathMLNode* HonourParentheses(CMathMLNode* result, bool parenthesize) {
  if (!parenthesize || result == nullptr) return result;
  CMathMLNode* row = result;
  // The marks need a row to stand in, so any other node is put into a new one; callers must use
  // the returned node. Null passes through unchanged.
  if (row->GetTag() != &TagKw::Mrow) {
    row = NewRow();
    AppendChild(row, result);
  }
  FenceChildren(row, false, true, u"(", u")");
  return row;
}

// The form matters because the same text can have different priorities, such as a minus used as
// prefix or as infix.
uint32_t GetOperatorPriority(EOpForm form, std::u16string_view text) {
  return kMathMLOpDictionary.Find(form, text).priority;
}
