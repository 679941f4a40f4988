// mathml/input/MathTreeDump.h: a MathML tree as plain lines, one node per line, for tools and
// tests: tag, origin, text, separator, own attributes and the messages of an merror or of the
// root's repairs.
#pragma once

#include <string>
#include <string_view>

class CMathMLNode;

/// Two blanks per level from `level`; a line is `tag origin=N "text" sep=N name="value"
/// ["message" ...]`, texts in UTF-8 with backslash, quote and control characters escaped.
std::string DumpMathMLTree(const CMathMLNode& node, int level = 0);

/// The UTF-8 text in double quotes on one line: backslash and quote escaped, line feed, tab and
/// carriage return as \n, \t, \r, other control characters as \xNN.
std::string QuoteText(std::string_view utf8);
