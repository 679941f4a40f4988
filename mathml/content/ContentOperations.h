// mathml/content/ContentOperations.h: the operations every content converter shares: moving
// children, the argument-count repair and its error markup, fences, operators joined between
// operands, hidden parts, the look-ups through content links and the parenthesisation rules.
//
// All of them work on nodes that are being rearranged under a content node during its
// conversion; "to append" is InsertBefore with a null sibling. Nodes they make have origin 1
// unless stated.
#pragma once

#include <cstdint>
#include <string_view>

#include "mathml/dictionaries/OpDictionary.h"

class CMathMLNode;
struct CTagKeyword;

/// Results of CheckArgumentCount; the operator forms are what ReportArgumentError receives
/// after MapOperatorRepair.
enum EArgumentRepair : int32_t {
  kArgumentsFit = 0,
  kTooFewChildrenFilled = 1,
  kTooManyChildrenGathered = 2,
  kTooFewArgumentsFilled = 3,
  kTooManyArgumentsGathered = 4,
};

// Building blocks.

/// Appends `child` to `parent` (detaching it first) and answers it.
CMathMLNode* AppendChild(CMathMLNode* parent, CMathMLNode* child);
/// New tokens and rows of origin 1 unless given.
CMathMLNode* NewMo(const char16_t* text, int32_t origin = 1);
CMathMLNode* NewMi(const char16_t* text, int32_t origin = 1);
CMathMLNode* NewMn(const char16_t* text, int32_t origin = 1);
CMathMLNode* NewRow(int32_t origin = 1);
/// The zero-based index-th child, or null.
CMathMLNode* ChildAt(const CMathMLNode* node, int32_t index);
int32_t CountChildren(const CMathMLNode* node);
/// An `mn` whose text is exactly `text`.
bool IsNumberWithText(const CMathMLNode* node, const char16_t* text);
/// An `mo` whose text is exactly `text`.
bool IsOperatorWithText(const CMathMLNode* node, const char16_t* text);
/// The resolved effective tag of the node's content link; null without a link.
const CTagKeyword* GetContentTag(const CMathMLNode* node);
/// The content node a converted node was made from: its link when that is no proxy, or, for
/// an merror of origin 2 that marks converted markup, its first child's; null otherwise.
CMathMLNode* GetConvertedFrom(const CMathMLNode* node);

// The shared operations.

/// Moves the children whose index i has first <= i < end (end -1: to the last) to the end of
/// `to`, in order; a negative first counts as 0.
void MoveChildren(CMathMLNode* from, CMathMLNode* to, int32_t first, int32_t end);
/// Repairs the child count to lie within minimum..maximum (-1: no maximum): missing children
/// become zero-width `mn` fillers, surplus ones are gathered into a last `mrow` (both origin 2).
EArgumentRepair CheckArgumentCount(CMathMLNode* node, int32_t minimum, int32_t maximum);
/// 1 to 3 and 2 to 4, so that the message names the operator's arguments.
EArgumentRepair MapOperatorRepair(EArgumentRepair result);
/// The node, or for a repair the merror carrying its message (codes 2 to 5) with `name`.
CMathMLNode* ReportArgumentError(CMathMLNode* node, EArgumentRepair result, const char16_t* name);
/// Adds the message to the node when it is an merror of origin 2, else to a new merror (origin
/// 2) around it, which takes the node's place when it stands in a tree. Answers the merror.
CMathMLNode* WrapInError(CMathMLNode* node, uint32_t code, const char16_t* detail);
/// Puts `open` and `close` around the row's children (in place), or around a new row that takes
/// the children from the second on (not in place), with "," between them when asked.
void FenceChildren(CMathMLNode* row, bool separators, bool inPlace, const char16_t* open, const char16_t* close);
/// Puts the operator between every two neighbouring children of the row (it has at least two):
/// the node itself first, then copies, each with a copy of the previous one's content link.
void JoinWithOperator(CMathMLNode* row, CMathMLNode* op);
/// A copy of the node and of all its descendants, without links; owned by the caller.
CMathMLNode* CloneSubtree(const CMathMLNode* node);
/// The node's content link (or that link's first child) has the resolved tag `tag`.
bool HasContentTag(const CMathMLNode* node, const CTagKeyword& tag, bool ofFirstChild = false);
/// The first child whose content link has the tag; null when none.
CMathMLNode* FindChildByContentTag(const CMathMLNode* node, const CTagKeyword& tag);
/// The first child from the second on that was a degree or logbase; null with fewer than two
/// children or none.
CMathMLNode* FindDegreeOrLogbase(const CMathMLNode* node);
/// The apply's operator was written as a csymbol.
bool IsCsymbolOperator(const CMathMLNode* apply);
/// For an apply whose operator was a csymbol: that csymbol's resolved tag; else null.
const CTagKeyword* GetCsymbolOperatorTag(const CMathMLNode* node);
/// Appends the node to `row` inside a new placeholder, where it is kept but never shown.
void AppendHidden(CMathMLNode* node, CMathMLNode* row);
/// Moves the node's merror children to the end of `row`.
void MoveErrorChildren(CMathMLNode* node, CMathMLNode* row);
/// Whether the application `child`, converted inside the still-unconverted content `parent`,
/// needs parentheses.
bool NeedsParentheses(const CMathMLNode* parent, const CMathMLNode* child);
/// Fences an mrow in place with parentheses when `precedence` binds at least as tightly as the
/// operator the row was made from.
void ParenthesizeIfNeeded(uint32_t precedence, CMathMLNode* node);
/// Fences the result in place with parentheses when `parenthesize` is set; a node that is not
/// an mrow is first put into one. Answers the result.
CMathMLNode* HonourParentheses(CMathMLNode* result, bool parenthesize);
/// The priority the operator dictionary gives an operator text in a form.
uint32_t GetOperatorPriority(EOpForm form, std::u16string_view text);
