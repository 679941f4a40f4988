// mathml/input/Validation.cpp: the MathML validation switch.

#include "mathml/input/Validation.h"

namespace {

bool g_validation = false;

}  // namespace

void SetMathMLValidation(bool on) { g_validation = on; }

bool GetMathMLValidation() { return g_validation; }
