// renderer/equation/ImageMetadataBuilder.h: the two metadata records every GIF and PNG image of
// the renderer carries: "MathML", the equation's compact MathML as UTF-16 little-endian text
// with a closing NUL, and "Dimensions", the descent and the two extents as 16-bit little-endian
// values. Both name the application "QXI"; the image writers store them (PNG: text chunks
// after a "Created By" chunk; GIF: application extensions with the codes "001" and "002").
#pragma once

#include "renderer/equation/MathMLOutputOptions.h"
#include "graphics/images/ImageMetadata.h"

class IMathMLTextSource;
struct CEquationMetrics;

/// Records an export keeps room for.
inline constexpr int kImageMetadataRoom = 5;

/// How the "MathML" record's text is written: compact, hexadecimal references, no namespace
/// declaration, prefix or XML declaration, content markup as it came in.
CMathMLOutputOptions GetImageRecordOutputOptions();

/// Fills up to `room` records and answers how many: "MathML" (left out when the writer fails),
/// then "Dimensions" from `metrics`. Earlier contents of the records are replaced.
int BuildImageMetadata(IMathMLTextSource& source, const CEquationMetrics& metrics, Ulvo::CImageMetadataRecord* records,
                       int room);
