// mathml/input/Validation.cpp: the MathML validation switch.

#include "mathml/input/Validation.h"

namespace {

thread_local bool t_validation = false;

}  // namespace

void SetMathMLValidation(bool on) { t_validation = on; }

bool GetMathMLValidation() { return t_validation; }
