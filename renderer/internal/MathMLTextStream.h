// renderer/internal/MathMLTextStream.h: the memory stream the MathML text exports write into:
// CR LF line ends, two blanks per indentation level, and a text encoding with or without its
// byte-order mark.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/text/MemStream.h"

/// A new open stream in `encoding` (CStream::kUtf8 or kUtf16, little-endian), which begins with
/// the encoding's byte-order mark only when `mark` is set.
std::unique_ptr<Ulvo::CMemStream> MakeMathMLTextStream(int32_t encoding, bool mark);
