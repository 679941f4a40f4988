// mathml/input/Validation.h: the MathML validation switch. The tree builder and the math and
// error builders read it; the equation program turns it on before each of its parses, the
// document program leaves it off. Each thread has its own switch, so that a tree built on one
// thread never depends on when another thread turned it on.
#pragma once

/// Off at the start of every thread.
void SetMathMLValidation(bool on);
bool GetMathMLValidation();
