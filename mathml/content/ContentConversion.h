// mathml/content/ContentConversion.h: the conversion of content MathML into presentation
// MathML, run by the tree builder on every content element once its children are built, so that
// layout and speech meet presentation markup only.
//
// The idea: the content node is replaced in the tree by the presentation made from it, and
// lives on, detached, as that markup's content link, holding its complete content tree again
// (presentation children stand in it as proxies). The writer follows these links to give the
// content back; deleting the presentation deletes the content with it.
#pragma once

#include <cstdint>

class CMathMLNode;
namespace Ulvo {
struct IHTMLElement;
}

/// Converts the content element (which must stand in a tree) and answers whether it was
/// replaced. `flags` is set to 1 only for a sep element, whose after-build checks the builder
/// then skips, and left alone otherwise. Elements that only their container converts (piece,
/// otherwise and their applications) stay in the tree unconverted.
bool ConvertContentElement(CMathMLNode* node, uint32_t& flags);

/// True for what is never drawn nor spoken: an annotation, or an annotation-xml of any encoding
/// but presentation MathML. Its content is built as read, for the writer, and never converted.
bool IsHiddenAnnotation(const CMathMLNode* node);

/// Puts a placeholder linked to the hidden annotation (which must stand in a tree) in its
/// place; the annotation keeps its children as they were built, and an annotation-xml of no
/// MathML children the markup of `element`, the one it was built from. Answers the placeholder.
CMathMLNode* HideAnnotation(CMathMLNode* node, Ulvo::IHTMLElement* element);
