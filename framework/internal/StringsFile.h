// framework/internal/StringsFile.h: the reader of the ".strings" resource text, shared by the
// resource compiler (tools/rescomp, a build-time host tool) and the run-time loading of a
// resource file. Plain C++ without framework types, so that the host tool builds first.
//
// Format: UTF-8 text, one resource per line "NUMBER<TAB>TEXT". TEXT keeps its blanks and takes
// the C escapes \n \t \r \a \b \f \v \\ \" \' \xHH and \NNN (octal); an escape that gives a zero
// byte is refused, as is text that is not UTF-8. Lines that begin with '#' and blank lines are
// skipped; a leading byte-order mark and CR LF line ends are accepted.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Ulvo::StringsFile {

struct SEntry {
  int32_t number = 0;
  std::string text;
  int line = 0;
};

struct SError {
  int line = 0;
  std::string message;
};

/// Appends the resources of `text` to `entries` in file order. False at the first error, which
/// `error` describes; the entries read before it stay.
bool Parse(std::string_view text, std::vector<SEntry>& entries, SError& error);

/// Sorts the entries by number. False when a number occurs twice; `error` then names the
/// later line.
bool SortByNumber(std::vector<SEntry>& entries, SError& error);

/// Resolves the escapes of one TEXT field. False (and a message) for a bad escape, a zero byte
/// or text that is not UTF-8.
bool Unescape(std::string_view field, std::string& out, std::string& message);

/// True when `text` is valid UTF-8 (no overlong forms, surrogates or values above U+10FFFF).
bool IsValidUtf8(std::string_view text);

}  // namespace Ulvo::StringsFile
