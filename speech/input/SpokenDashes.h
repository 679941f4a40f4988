// speech/input/SpokenDashes.h: the dashes of a token as a listener hears them. Textbook converters
// write a minus sign as an en dash (U+2013), and TeX's text leaves "--" for one; speech reads
// such a dash as the character it stands for, so that every rule says what it says of that one
// in the same place:
// - in an operator, an identifier or a number an en dash is the minus sign;
// - in a text, "--" is an en dash (TeX's), and an en dash is the minus sign before a digit, after
//   a blank or alone, a hyphen between two letters ("Cauchy–Schwarz"), and a range between two
//   numbers ("1–5", or a text of the dash alone between two numbers), which stays an en dash;
// - dashes alone over or under a base are the bar they are drawn as (the macron), as a line there
//   is heard ("6 bar", repeating digits).
// The drawing shows the characters as written; only speech reads them so.
#pragma once

#include "framework/text/String.h"

class CMathMLNode;

/// The token's text with its dashes as speech reads them (above).
Ulvo::CWString SpokenDashes(const CMathMLNode& token, const Ulvo::CWString& text);
