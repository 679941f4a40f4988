// mathml/dictionaries/OpRecordsMathSymbols.cpp: the operator records whose keys begin at
// U+2200 or above: mathematical operators, technical and geometric symbols, private-use glyphs
// and the vertical brace forms.
// Part of the built-in operator dictionary, sorted by UTF-16 code units of the key; the
// dictionary's table runs through the ASCII, the mark-and-arrow and the math-symbol records
// in that order. Fields: key, flags, priority, fence pair, scale ratio percent (70 unless given).

#include "mathml/internal/OpDictionaryRecords.h"

namespace MathMLInternal {

constinit const COpKeyword kMathSymbolOpRecords[] = {
    {u"\u2201", 0x0, 24000},                  // complement
    {u"\u2208", 0x100, 24000},                // element of
    {u"\u2209", 0x0, 24000},                  // not an element of
    {u"\u220B", 0x100, 16000},                // contains as member
    {u"\u220C", 0x0, 24000},                  // does not contain as member
    {u"\u2210", 0x9, 36000},                  // n-ary coproduct
    {u"\u2212", 0x0, 28000},                  // minus sign
    {u"\u2214", 0x100, 28000},                // dot plus
    {u"\u2216", 0x0, 45000},                  // set minus
    {u"\u2218", 0x0, 70000},                  // ring operator
    {u"\u221D", 0x0, 26000},                  // proportional to
    {u"\u2220", 0x0, 1},                      // angle
    {u"\u2221", 0x0, 1},                      // measured angle
    {u"\u2222", 0x0, 1},                      // spherical angle
    {u"\u2223", 0x0, 26000},                  // divides
    {u"\u2224", 0x0, 26000},                  // does not divide
    {u"\u2225", 0x0, 26000},                  // parallel to
    {u"\u2226", 0x0, 26000},                  // not parallel to
    {u"\u2227", 0x0, 20000},                  // logical and
    {u"\u2228", 0x0, 19000},                  // logical or
    {u"\u2229", 0x0, 33000},                  // intersection
    {u"\u222A", 0x0, 32000},                  // union
    {u"\u2234", 0x0, 7000},                   // therefore
    {u"\u2235", 0x0, 7000},                   // because
    {u"\u223C", 0x0, 25985},                  // tilde operator
    {u"\u2240", 0x0, 34000},                  // wreath product
    {u"\u2241", 0x0, 26000},                  // not tilde
    {u"\u2243", 0x0, 26000},                  // asymptotically equal to
    {u"\u2244", 0x0, 26000},                  // not asymptotically equal to
    {u"\u2245", 0x0, 26000},                  // approximately equal to
    {u"\u2246", 0x0, 26000},                  // approximately but not actually equal to
    {u"\u2247", 0x0, 26000},                  // neither approximately nor actually equal to
    {u"\u2248", 0x0, 25980},                  // almost equal to
    {u"\u2249", 0x0, 25985},                  // not almost equal to
    {u"\u224D", 0x0, 26000},                  // equivalent to
    {u"\u2257", 0x0, 26000},                  // ring equal to
    {u"\u2259", 0x0, 26000},                  // estimates
    {u"\u225A", 0x0, 26000},                  // equiangular to
    {u"\u225B", 0x0, 26000},                  // star equals
    {u"\u225C", 0x0, 26000},                  // delta equal to
    {u"\u225F", 0x0, 26000},                  // questioned equal to
    {u"\u2260", 0x0, 25995},                  // not equal to
    {u"\u2261", 0x0, 26000},                  // identical to
    {u"\u2262", 0x0, 25990},                  // not identical to
    {u"\u2264", 0x0, 25940},                  // less-than or equal to
    {u"\u2265", 0x0, 25950},                  // greater-than or equal to
    {u"\u2268", 0x0, 26000},                  // less-than but not equal to
    {u"\u2269", 0x0, 26000},                  // greater-than but not equal to
    {u"\u226A", 0x0, 26000},                  // much less-than
    {u"\u226B", 0x0, 26000},                  // much greater-than
    {u"\u226D", 0x0, 26000},                  // not equivalent to
    {u"\u226E", 0x0, 25975},                  // not less-than
    {u"\u226F", 0x0, 25965},                  // not greater-than
    {u"\u2270", 0x0, 26000},                  // neither less-than nor equal to
    {u"\u2271", 0x0, 26000},                  // neither greater-than nor equal to
    {u"\u227A", 0x0, 26000},                  // precedes
    {u"\u227B", 0x0, 26000},                  // succeeds
    {u"\u227D", 0x0, 26000},                  // succeeds or equal to
    {u"\u2280", 0x0, 26000},                  // does not precede
    {u"\u2281", 0x0, 26000},                  // does not succeed
    {u"\u2282", 0x0, 24000},                  // subset of
    {u"\u2283", 0x0, 24000},                  // superset of
    {u"\u2284", 0x0, 24000},                  // not a subset of
    {u"\u2285", 0x0, 24000},                  // not a superset of
    {u"\u2286", 0x0, 24000},                  // subset of or equal to
    {u"\u2287", 0x0, 24000},                  // superset of or equal to
    {u"\u2288", 0x0, 24000},                  // neither a subset of nor equal to
    {u"\u2289", 0x0, 24000},                  // neither a superset of nor equal to
    {u"\u228A", 0x0, 24000},                  // subset of with not equal to
    {u"\u228B", 0x0, 24000},                  // superset of with not equal to
    {u"\u2295", 0x0, 30000},                  // circled plus
    {u"\u2296", 0x0, 30000},                  // circled minus
    {u"\u2297", 0x0, 41000},                  // circled times
    {u"\u2298", 0x0, 30000},                  // circled division slash
    {u"\u2299", 0x0, 51000},                  // circled dot operator
    {u"\u229E", 0x0, 28000},                  // squared plus
    {u"\u229F", 0x0, 28000},                  // squared minus
    {u"\u22A0", 0x0, 39000},                  // squared times
    {u"\u22A1", 0x0, 39000},                  // squared dot operator
    {u"\u22A2", 0x0, 17000},                  // right tack
    {u"\u22A3", 0x0, 17000},                  // left tack
    {u"\u22A4", 0x0, 26000},                  // down tack
    {u"\u22A5", 0x0, 26000},                  // up tack
    {u"\u22A8", 0x0, 17000},                  // true
    {u"\u22A9", 0x0, 17000},                  // forces
    {u"\u22AC", 0x0, 17000},                  // does not prove
    {u"\u22AD", 0x0, 17000},                  // not true
    {u"\u22AE", 0x0, 17000},                  // does not force
    {u"\u22AF", 0x0, 17000},                  // negated double vertical bar double right turnstile
    {u"\u22B4", 0x0, 26000},                  // normal subgroup of or equal to
    {u"\u22B5", 0x0, 26000},                  // contains as normal subgroup or equal to
    {u"\u22B8", 0x0, 27000},                  // multimap
    {u"\u22BB", 0x0, 19000},                  // xor
    {u"\u22C9", 0x100, 26000},                // left normal factor semidirect product
    {u"\u22CA", 0x100, 26000},                // right normal factor semidirect product
    {u"\u22CB", 0x0, 26000},                  // left semidirect product
    {u"\u22CC", 0x0, 26000},                  // right semidirect product
    {u"\u22D4", 0x0, 26000},                  // pitchfork
    {u"\u22D6", 0x0, 26000},                  // less-than with dot
    {u"\u22D7", 0x0, 26000},                  // greater-than with dot
    {u"\u22D8", 0x0, 26000},                  // very much less-than
    {u"\u22D9", 0x0, 26000},                  // very much greater-than
    {u"\u22EA", 0x0, 26000},                  // not normal subgroup of
    {u"\u22EB", 0x0, 26000},                  // does not contain as normal subgroup
    {u"\u22EC", 0x0, 26000},                  // not normal subgroup of or equal to
    {u"\u22ED", 0x0, 26000},                  // does not contain as normal subgroup or equal
    {u"\u22EE", 0x0, 15000},                  // vertical ellipsis
    {u"\u22EF", 0x0, 15000},                  // midline horizontal ellipsis
    {u"\u22F1", 0x0, 15000},                  // down right diagonal ellipsis
    {u"\u2308", 0x52, 0, 5},                  // left ceiling
    {u"\u2309", 0x92, 0, 5},                  // right ceiling
    {u"\u230A", 0x52, 0, 4},                  // left floor
    {u"\u230B", 0x92, 0, 4},                  // right floor
    {u"\u231C", 0x40, 0, 6},                  // top left corner
    {u"\u231D", 0x80, 0, 6},                  // top right corner
    {u"\u231E", 0x40, 0, 7},                  // bottom left corner
    {u"\u231F", 0x80, 0, 7},                  // bottom right corner
    {u"\u2329", 0x52, 0, 8},                  // left-pointing angle bracket
    {u"\u232A", 0x92, 0, 8},                  // right-pointing angle bracket
    {u"\u25A1", 0x0, 1},                      // white square
    {u"\u25AA", 0x0, 1},                      // black small square
    {u"\u25B4", 0x0, 26000},                  // black up-pointing small triangle
    {u"\u25B5", 0x0, 26000},                  // white up-pointing small triangle
    {u"\u25B8", 0x0, 26000},                  // black right-pointing small triangle
    {u"\u25B9", 0x0, 26000},                  // white right-pointing small triangle
    {u"\u25BE", 0x0, 26000},                  // black down-pointing small triangle
    {u"\u25BF", 0x0, 26000},                  // white down-pointing small triangle
    {u"\u25C2", 0x0, 26000},                  // black left-pointing small triangle
    {u"\u25C3", 0x0, 26000},                  // white left-pointing small triangle
    {u"\u2713", 0x24, 68000},                 // check mark
    {u"\u27E8", 0x52, 0, 8},                  // mathematical left angle bracket
    {u"\u27E9", 0x92, 0, 8},                  // mathematical right angle bracket
    {u"\u27F5", 0x4, 27000},                  // long leftwards arrow
    {u"\u27F6", 0x4, 27000, 1},               // long rightwards arrow
    {u"\u27F7", 0x4, 27000, 2},               // long left right arrow
    {u"\u2A3F", 0x0, 1},                      // amalgamation or coproduct
    {u"\u2AAF", 0x0, 26000},                  // precedes above single-line equals sign
    {u"\uEA4C", 0x0, 26000},                  // private use
    {u"\uEA4D", 0x0, 26000},                  // private use
    {u"\uEE00", 0x22, 68000},                 // private use
    {u"\uEE01", 0x22, 68000},                 // private use
    {u"\uEE04", 0x24, 68000},                 // private use
    {u"\uEE05", 0x24, 68000},                 // private use
    {u"\uEE06", 0x24, 68000},                 // private use
    {u"\uEE07", 0x20, 68000},                 // private use
    {u"\uEE08", 0x20, 68000},                 // private use
    {u"\uEE09", 0x20, 68000},                 // private use
    {u"\uEE0A", 0x24, 68000},                 // private use
    {u"\uEE0B", 0x24, 68000},                 // private use
    {u"\uEE0C", 0x24, 68000},                 // private use
    {u"\uEE0D", 0x24, 68000},                 // private use
    {u"\uEE0E", 0x24, 68000},                 // private use
    {u"\uEE0F", 0x24, 68000},                 // private use
    {u"\uEE10", 0x24, 68000},                 // private use
    {u"\uEE11", 0x20, 68000},                 // private use
    {u"\uEE12", 0x20, 68000},                 // private use
    {u"\uEE13", 0x20, 68000},                 // private use
    {u"\uEE15", 0x24, 68000},                 // private use
    {u"\uEE16", 0x24, 68000},                 // private use
    {u"\uEE17", 0x24, 68000},                 // private use
    {u"\uEE18", 0x24, 68000},                 // private use
    {u"\uEE19", 0x20, 68000},                 // private use
    {u"\uEE1A", 0x24, 68000},                 // private use
    {u"\uEE1B", 0x24, 68000},                 // private use
    {u"\uEE1C", 0x24, 68000},                 // private use
    {u"\uEE1D", 0x24, 68000},                 // private use
    {u"\uEE1E", 0x24, 68000},                 // private use
    {u"\uEE1F", 0x24, 68000},                 // private use
    {u"\uEE20", 0x24, 68000},                 // private use
    {u"\uEE21", 0x24, 68000},                 // private use
    {u"\uEE22", 0x24, 68000},                 // private use
    {u"\uEE23", 0x24, 68000},                 // private use
    {u"\uEE24", 0x20, 68000},                 // private use
    {u"\uFE37", 0x24, 68000},                 // presentation form for vertical left curly bracket
    {u"\uFE38", 0x24, 68000},                 // presentation form for vertical right curly bracket
};

}  // namespace MathMLInternal
