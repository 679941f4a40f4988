// mathml/tree/NeutralWrapper.h: the one definition of a wrapper that changes nothing of the one
// element it holds, which the layout builders and the speech input both read. Converters wrap
// every script, group and name so: a row of one element, an mstyle or mpadded around one.
#pragma once

class CMathMLNode;

/// Who looks through the wrapper. Speech sees through more than layout: a wrapper that changes
/// only how its element looks (its size, place or colour, or an error's mark) changes nothing of
/// what it says.
enum class EWrapperReader { kLayout, kSpeech };

/// An mspace that sets nothing: an empty box, as converters put after a letter to end it. Speech
/// passes over it.
bool IsEmptySpace(const CMathMLNode& node);
/// An mspace or an alignment mark, bare or in any wrappers speech sees through: room in a row,
/// no part of what the row says.
bool IsSpaceElement(const CMathMLNode& node);

/// A row, style or padded box: it groups its content without being a structure of its own, and
/// the neighbours of what it begins or ends are read across it.
bool IsGroup(const CMathMLNode& node);

/// What the content conversion hides in a row (a semantics element's annotation, or the content
/// a presentation annotation is shown for): no neighbour of what the row shows.
bool IsHiddenContent(const CMathMLNode& node);

/// The element beside `at` in its row (after it when `after`), past spaces and hidden content
/// and out of the groups that `at` ends (begins); null at the formula's end (start), at a
/// structure's, and where `at` stands in no row. `spaced`: a space that takes room was passed.
const CMathMLNode* RowNeighbour(const CMathMLNode* at, bool after, bool* spaced = nullptr);

/// A row of exactly one element; an mstyle or mpadded whose content is one element (its
/// inferred row) and that, for layout, sets nothing but names, classes and colours; for speech
/// any such mstyle or mpadded, an merror of one element, and a row of one element and empty
/// spaces.
bool IsNeutralWrapper(const CMathMLNode& node, EWrapperReader reader);
/// The element a neutral wrapper holds; null for any other node.
const CMathMLNode* WrappedElement(const CMathMLNode& node, EWrapperReader reader);

/// The element that the node's neutral wrappers hold, through each of them; the node itself when
/// it is none (null for null).
const CMathMLNode* ThroughWrappers(const CMathMLNode* node, EWrapperReader reader);

/// The outermost of the neutral wrappers around the node that hold nothing but it; the node
/// itself when its parent is none.
const CMathMLNode& OutermostWrapper(const CMathMLNode& node, EWrapperReader reader);
