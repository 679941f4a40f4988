// graphics/internal/EPSProcedures.h: the PostScript procedure definitions that the EPS canvas
// writes the first time a command needs them, and which of them each one needs first.
#pragma once

namespace Ulvo::Internal {

inline constexpr int kEPSProcedureCount = 12;

/// The text of procedure snippet n (0-11), every line ending in a line feed.
const char* GetEPSProcedure(int n);
/// The snippets that snippet n needs, in the order they are written; ends with -1.
const int* GetEPSProcedureNeeds(int n);

}  // namespace Ulvo::Internal
