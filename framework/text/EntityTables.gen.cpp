// framework/text/EntityTables.gen.cpp: the HTML and full entity tables.
// Empty until the entity generator in tools/ writes this file.

#include "framework/text/EntityTables.h"

namespace Ulvo {

extern const SEntityRecord kHTMLEntityRecords[] = {{"", 0, 0}};
extern const int kHTMLEntityCount = 0;
extern const SEntityRecord kAllEntityRecords[] = {{"", 0, 0}};
extern const int kAllEntityCount = 0;

}  // namespace Ulvo
