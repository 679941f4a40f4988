// renderer/equation/MathMLOutputOptions.h: CMathMLOutputOptions, how the renderer's MathML text
// is written. It is the MathML writer's options record (mathml/input/MathMLWriter.h) under the
// renderer's name; callers hand it to GetData. Headers that only pass it on include this one.
#pragma once

struct MMLOutputOptions;
using CMathMLOutputOptions = MMLOutputOptions;
