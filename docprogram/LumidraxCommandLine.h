// docprogram/LumidraxCommandLine.h: the argument readers of the document program's command
// line. Each takes the option at the head of the list (element 0) with its argument (element
// 1): an argument that is absent or begins with "-" is missing, so that absolute paths can be
// given while "-dpi -5" still fails. LumidraxApp::ParseCommandLine is defined beside them.
#pragma once

#include <cstdint>

#include "framework/text/String.h"

namespace Ulvo {
class CArgList;
}  // namespace Ulvo

/// The argument as text. On a missing argument: "error: expected argument to option " and the
/// option as typed, logged, and false with the list unchanged.
bool TakeStringArgument(Ulvo::CArgList& list, Ulvo::CString& text);
/// The decimal number at the start of the argument (0 when none).
bool TakeDoubleArgument(Ulvo::CArgList& list, double& value);
/// The decimal integer at the start of the argument (0 when none).
bool TakeIntArgument(Ulvo::CArgList& list, int32_t& value);
