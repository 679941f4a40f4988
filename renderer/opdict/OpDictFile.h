// renderer/opdict/OpDictFile.h: reading a user's operator dictionary file into a table of
// operator entries, and the process-wide last path and table, so that a document whose
// equations name one file reads it once.
//
// The file is text (a byte-order mark selects UTF-8 or UTF-16 of either order; without one it is
// UTF-8) of lines ending in LF, CR LF or CR, each trimmed:
// - empty lines and lines starting with "//" are skipped;
// - "INFIX", "PREFIX" or "POSTFIX" (any case) selects the form of the entries that follow
//   (infix before the first);
// - every other line is an entry: operator, lspace, rspace, then name=value properties, all
//   separated by commas. The operator is one character, "default" (any case, stored as written),
//   or ";"-separated items "#xHEX", "#DECIMAL" or entity names; a line starting with two commas
//   is the comma operator. Spacings are hundredths of an em unless they contain "em".
// A line that cannot be read (too few fields, an empty spacing, an operator item that names no
// character) is skipped; the first line of a key wins.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "mathml/dictionaries/OpDictFileTable.h"
#include "mathml/dictionaries/OpDictionary.h"

namespace Ulvo {
class CStream;
}

/// Adds one line of the file to the table; `form` is the form of the current section and
/// changes at a section line.
void ReadOpDictFileLine(std::u16string_view line, EOpForm& form, COpDictFileTable& table);
/// A new table of the stream's lines, read in the stream's text encoding until its end or a
/// failure (the lines read until then count).
std::shared_ptr<COpDictFileTable> ReadOperatorDictionary(Ulvo::CStream& stream);

/// Far above a dictionary of every operator character in its three forms, with every
/// property: a larger file is no dictionary and is not read.
inline constexpr uint32_t kMaxOpDictFileBytes = 4u << 20;

/// The table of the file at `path`. The path of the last file read and its table are kept for
/// the process: the same path again (compared by code unit) answers the kept table without
/// reading. An empty path, one holding a zero unit, or a file that cannot be opened or is larger
/// than kMaxOpDictFileBytes answers null
/// and leaves the kept state alone; a file that opens always gives a table, empty when no line
/// is an entry, and becomes the kept one. Tables stay valid while anyone holds them.
COpDictFileTablePtr LoadOperatorDictionaryFile(std::u16string_view path);
