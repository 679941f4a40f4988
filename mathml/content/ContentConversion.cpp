// mathml/content/ContentConversion.cpp: content conversion's entry. Until the converters exist,
// content elements stay in the tree as they were read.

#include "mathml/content/ContentConversion.h"

bool ConvertContentElement(CMathMLNode* node, uint32_t& flags) {
  (void)node;
  flags = 0;
  return false;
}
