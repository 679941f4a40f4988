// graphics/fonts/SavedWindowPositions.h: the process-wide table of window positions stored under
// window names, so that a window of the windowing toolkit can reopen where one of the same name
// stood. Names compare byte by byte (case-sensitive).
#pragma once

#include "framework/text/String.h"
#include "graphics/canvas/Geometry.h"

namespace Ulvo {

/// Stores the position under the name, replacing an earlier one.
void StoreSavedWindowPosition(const CString& name, CPoint position);
void RemoveSavedWindowPosition(const CString& name);
/// True when the name is present.
bool LookupSavedWindowPosition(const CString& name, CPoint& position);
/// Walks the table in name order: an empty name gives the first entry, the name of a present
/// entry the one after it; name and position are written back. False (and an empty name) past
/// the last entry or for a name that is not present.
bool NextSavedWindowPosition(CString& name, CPoint& position);

}  // namespace Ulvo
