// mathml/content/ContentConversion.h: the hook through which the tree builder hands every
// content element, once its children are built without error, to content conversion.
#pragma once

#include <cstdint>

class CMathMLNode;

/// Converts the content element `node` (standing in its parent) into presentation markup that
/// takes its place. `flags` is 0 on entry; 1 on return tells the builder the element was
/// consumed and needs no further checks. True when the element was converted.
bool ConvertContentElement(CMathMLNode* node, uint32_t& flags);
