// mathml/dictionaries/OpRecordsMarksAndArrows.cpp: the operator records whose keys begin in
// U+0080-U+21FF: Latin-1 signs, spacing and combining marks, punctuation, letterlike symbols
// and arrows.
// Part of the built-in operator dictionary, sorted by UTF-16 code units of the key; the
// dictionary's table runs through the ASCII, the mark-and-arrow and the math-symbol records
// in that order. Fields: key, flags, priority, fence pair, scale ratio percent (70 unless given).

#include "mathml/internal/OpDictionaryRecords.h"

namespace MathMLInternal {

constinit const COpKeyword kMarkAndArrowOpRecords[] = {
    {u"\u00A8", 0x20, 68000},                 // diaeresis
    {u"\u00AA", 0x20, 68000},                 // feminine ordinal indicator
    {u"\u00AF", 0x24, 68000},                 // macron
    {u"\u00B0", 0x20, 68000},                 // degree sign
    {u"\u00B1", 0x0, 28000},                  // plus-minus sign
    {u"\u00B2", 0x20, 68000},                 // superscript two
    {u"\u00B3", 0x20, 68000},                 // superscript three
    {u"\u00B4", 0x20, 68000},                 // acute accent
    {u"\u00B7", 0x20, 40000},                 // middle dot
    {u"\u00B8", 0x20, 68000},                 // cedilla
    {u"\u00B9", 0x20, 68000},                 // superscript one
    {u"\u00BA", 0x20, 68000},                 // masculine ordinal indicator
    {u"\u00D7", 0x0, 39000},                  // multiplication sign
    {u"\u00F7", 0x0, 46000},                  // division sign
    {u"\u02BE", 0x20, 68000},                 // modifier letter right half ring
    {u"\u02BF", 0x20, 68000},                 // modifier letter left half ring
    {u"\u02C6", 0x20, 68000},                 // modifier letter circumflex accent
    {u"\u02C7", 0x20, 68000},                 // caron
    {u"\u02D8", 0x20, 68000},                 // breve
    {u"\u02D9", 0x20, 68000},                 // dot above
    {u"\u02DA", 0x20, 68000},                 // ring above
    {u"\u02DB", 0x20, 68000},                 // ogonek
    {u"\u02DC", 0x24, 68000},                 // small tilde
    {u"\u02DD", 0x20, 68000},                 // double acute accent
    {u"\u0300", 0x20, 68000},                 // combining grave accent
    {u"\u0301", 0x20, 68000},                 // combining acute accent
    {u"\u0302", 0x20, 68000},                 // combining circumflex accent
    {u"\u0303", 0x24, 68000},                 // combining tilde
    {u"\u0304", 0x24, 68000},                 // combining macron
    {u"\u0305", 0x24, 68000},                 // combining overline
    {u"\u0306", 0x20, 68000},                 // combining breve
    {u"\u0307", 0x20, 68000},                 // combining dot above
    {u"\u0308", 0x20, 68000},                 // combining diaeresis
    {u"\u030A", 0x20, 68000},                 // combining ring above
    {u"\u030C", 0x20, 68000},                 // combining caron
    {u"\u0311", 0x20, 68000},                 // combining inverted breve
    {u"\u0323", 0x20, 68000},                 // combining dot below
    {u"\u0324", 0x20, 68000},                 // combining diaeresis below
    {u"\u0327", 0x20, 68000},                 // combining cedilla
    {u"\u0330", 0x24, 68000},                 // combining tilde below
    {u"\u0331", 0x24, 68000},                 // combining macron below
    {u"\u0332", 0x24, 68000},                 // combining low line
    {u"\u0338", 0x20, 68000},                 // combining long solidus overlay
    {u"\u200B", 0x0, 65000},                  // zero width space
    {u"\u2016", 0xD2, 0, 11},                 // double vertical line
    {u"\u2018", 0x20, 68000},                 // left single quotation mark
    {u"\u2019", 0x20, 68000},                 // right single quotation mark
    {u"\u201A", 0x20, 68000},                 // single low-9 quotation mark
    {u"\u201C", 0x20, 68000},                 // left double quotation mark
    {u"\u201D", 0x20, 68000},                 // right double quotation mark
    {u"\u201E", 0x20, 68000},                 // double low-9 quotation mark
    {u"\u2022", 0x0, 1},                      // bullet
    {u"\u2026", 0x0, 15000},                  // horizontal ellipsis
    {u"\u2032", 0x20, 68000},                 // prime
    {u"\u2033", 0x20, 68000},                 // double prime
    {u"\u2034", 0x20, 68000},                 // triple prime
    {u"\u2035", 0x20, 68000},                 // reversed prime
    {u"\u2036", 0x20, 68000},                 // reversed double prime
    {u"\u203E", 0x24, 68000},                 // overline
    {u"\u2040", 0x20, 68000},                 // character tie
    {u"\u2041", 0x20, 68000},                 // caret insertion point
    {u"\u2043", 0x20, 68000},                 // hyphen bullet
    {u"\u2061", 0x0, 65000},                  // function application
    {u"\u2062", 0x0, 39000},                  // invisible times
    // The combining arrows and harpoons are vector accents, one size over any base as TeX's
    // \vec is; an arrow over the whole of a base is written as the arrow itself, which stretches.
    {u"\u20D0", 0x20, 27000},                 // combining left harpoon above
    {u"\u20D1", 0x20, 27000},                 // combining right harpoon above
    {u"\u20D6", 0x20, 27000},                 // combining left arrow above
    {u"\u20D7", 0x20, 27000},                 // combining right arrow above
    {u"\u20DB", 0x20, 68000},                 // combining three dots above
    {u"\u20DC", 0x20, 68000},                 // combining four dots above
    {u"\u20E1", 0x20, 27000},                 // combining left right arrow above
    {u"\u2122", 0x20, 68000},                 // trade mark sign
    {u"\u2190", 0x24, 27010},                 // leftwards arrow
    {u"\u2191", 0x2, 57000},                  // upwards arrow
    {u"\u2192", 0x24, 27000},                 // rightwards arrow
    {u"\u2193", 0x2, 57000},                  // downwards arrow
    {u"\u2194", 0x24, 27000},                 // left right arrow
    {u"\u2195", 0x2, 57000},                  // up down arrow
    {u"\u2196", 0x2, 27000},                  // north west arrow
    {u"\u2197", 0x2, 27010},                  // north east arrow
    {u"\u2198", 0x2, 27010},                  // south east arrow
    {u"\u2199", 0x2, 27000},                  // south west arrow
    {u"\u219A", 0x4, 27000},                  // leftwards arrow with stroke
    {u"\u219B", 0x4, 27000},                  // rightwards arrow with stroke
    {u"\u219D", 0x0, 27000},                  // rightwards wave arrow
    {u"\u21A6", 0x4, 27000},                  // rightwards arrow from bar
    {u"\u21A9", 0x4, 27000},                  // leftwards arrow with hook
    {u"\u21AA", 0x4, 27000},                  // rightwards arrow with hook
    {u"\u21AD", 0x0, 27000},                  // left right wave arrow
    {u"\u21AE", 0x4, 27000},                  // left right arrow with stroke
    {u"\u21BC", 0x24, 27000},                 // leftwards harpoon with barb upwards
    {u"\u21BD", 0x24, 27000},                 // leftwards harpoon with barb downwards
    {u"\u21C0", 0x24, 27000},                 // rightwards harpoon with barb upwards
    {u"\u21C1", 0x24, 27000},                 // rightwards harpoon with barb downwards
    {u"\u21C4", 0x4, 27000},                  // rightwards arrow over leftwards arrow
    {u"\u21C6", 0x4, 27000},                  // leftwards arrow over rightwards arrow
    {u"\u21CB", 0x4, 27000},                  // leftwards harpoon over rightwards harpoon
    {u"\u21CC", 0x4, 27000},                  // rightwards harpoon over leftwards harpoon
    {u"\u21CD", 0x4, 27000},                  // leftwards double arrow with stroke
    {u"\u21CE", 0x4, 27000},                  // left right double arrow with stroke
    {u"\u21CF", 0x4, 27000},                  // rightwards double arrow with stroke
    {u"\u21D0", 0x4, 27000},                  // leftwards double arrow
    {u"\u21D1", 0x2, 57000},                  // upwards double arrow
    {u"\u21D2", 0x4, 27000},                  // rightwards double arrow
    {u"\u21D3", 0x2, 57000},                  // downwards double arrow
    {u"\u21D4", 0x4, 27000},                  // left right double arrow
    {u"\u21D5", 0x2, 57000},                  // up down double arrow
};

}  // namespace MathMLInternal
