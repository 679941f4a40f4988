// mathml/input/Validation.h: the process-wide MathML validation switch. The tree builder and
// the math and error builders read it; the equation program turns it on, the document program
// leaves it off. Unguarded: set it before building on one thread.
#pragma once

/// Off at start.
void SetMathMLValidation(bool on);
bool GetMathMLValidation();
