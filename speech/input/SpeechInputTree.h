// speech/input/SpeechInputTree.h: the speech input tree, the flat form of a MathML expression
// that the first speech pass reads.
//
// Marker form: under a node "root", in document order, each element with a document index
// other than 0 gives a begin marker "b_<tag>" (attribute "dfs": the document index, then one
// text attribute per own MathML attribute, and on a placeholder in a "QXIPairs" annotation
// "ext_data"), then either its children's sequences or, for an element without children, one
// "char" node per UTF-16 unit of its text (attribute "unicode"), then an end marker "e_<tag>"
// without attributes. The math element (index 0) adds no markers, and its attributes are
// dropped. Tags are the effective ones (a csymbol naming a tag counts as that tag), and the
// row the content conversion makes of a semantics element keeps the tag "semantics".
//
//   <math><mi mathvariant="bold">x</mi></math>  ->  root: b_mi{dfs=1, mathvariant="bold"},
//                                                         char{unicode=120}, e_mi
#pragma once

#include <cstdint>
#include <memory>

class CMathMLNode;

namespace Ulvo {
class CAttrTreeNode;
class CRuleEngineTree;
}  // namespace Ulvo

/// The input tree of a MathML tree (null: a root without children), owning its root; with
/// `extension` set the extension data of placeholder markers is taken over too. With
/// `maxNodes` (0: no bound) it throws SSpeechTooLarge as soon as the sequence would pass that
/// many nodes, before the rest is made.
std::unique_ptr<Ulvo::CRuleEngineTree> ConvertMathMLToSpeechTree(const CMathMLNode* root, bool extension,
                                                                 uint32_t maxNodes = 0);
/// Appends the element's marker sequence to `parent`, without recursion, bounded as above;
/// returns `parent`.
Ulvo::CAttrTreeNode& AppendSpeechNodes(const CMathMLNode& element, Ulvo::CAttrTreeNode& parent, uint32_t maxNodes = 0);
/// Sets "ext_data" on the begin marker of a placeholder in an annotation whose "encoding" text
/// is exactly "QXIPairs", to the annotation's non-empty text; true when it did.
bool AttachExtensionText(const CMathMLNode& element, Ulvo::CAttrTreeNode& marker);

/// Hands the "ext_data" text of every "b_placeholder" marker of the top node to the tree's
/// extension-data parser, then resolves the tree's extension references. True when some text
/// was taken over.
bool ApplyExtensionData(Ulvo::CRuleEngineTree& tree);
