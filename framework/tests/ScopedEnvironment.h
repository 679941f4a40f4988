// framework/tests/ScopedEnvironment.h: the platform tests' scoped environment variable, for the
// engine's tests under their own namespace.
#pragma once

#include "platform/tests/ScopedEnvironment.h"

namespace Ulvo::Test {

using Platform::Testing::CScopedEnvironment;

}  // namespace Ulvo::Test
