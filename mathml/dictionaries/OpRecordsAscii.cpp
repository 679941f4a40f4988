// mathml/dictionaries/OpRecordsAscii.cpp: the operator records whose keys begin below U+0080:
// ASCII operators, named functions and every prefix and postfix form.
// Part of the built-in operator dictionary, sorted by UTF-16 code units of the key; the
// dictionary's table runs through the ASCII, the mark-and-arrow and the math-symbol records
// in that order. Fields: key, flags, priority, fence pair, scale ratio percent (70 unless given).

#include "mathml/internal/OpDictionaryRecords.h"

namespace MathMLInternal {

constinit const COpKeyword kAsciiOpRecords[] = {
    {u"\"", 0x20, 68000},
    {u"'", 0x20, 60000},
    {u"(", 0x52, 0, 1},
    {u")", 0x92, 0, 1},
    {u"*", 0x20, 39000},
    {u"+", 0x0, 28000},
    {u",", 0x1000, 3000},
    {u"-", 0x0, 28000},
    {u".", 0x20, 39000},
    {u"/", 0x2000, 46000},
    {u":", 0x0, 10000},
    {u";", 0x1000, 5000},
    {u"<", 0x100, 25970},
    {u"=", 0x0, 26000},
    {u">", 0x100, 25960},
    {u"[", 0x52, 0, 2},
    {u"\\", 0x0, 45000},
    {u"]", 0x92, 0, 2},
    {u"^", 0x24, 68000},
    {u"_", 0x24, 68000},
    {u"_post_!", 0x2000, 61000},
    {u"_post_'", 0x0, 60000},
    {u"_post_.", 0x20, 39000},
    {u"_post_?", 0x1000, 0},
    {u"_post_\u2032", 0x0, 60000},            // prime
    {u"_post_\u266D", 0x0, 60000},            // music flat sign
    {u"_post_\u266E", 0x0, 60000},            // music natural sign
    {u"_post_\u266F", 0x0, 60000},            // music sharp sign
    {u"_pre_+", 0x0, 47000},
    {u"_pre_Pr", 0x0, 64500},
    {u"_pre_arccos", 0x0, 64500},
    {u"_pre_arccosh", 0x0, 64500},
    {u"_pre_arccot", 0x0, 64500},
    {u"_pre_arccoth", 0x0, 64500},
    {u"_pre_arccsc", 0x0, 64500},
    {u"_pre_arccsch", 0x0, 64500},
    {u"_pre_arcsec", 0x0, 64500},
    {u"_pre_arcsech", 0x0, 64500},
    {u"_pre_arcsin", 0x0, 64500},
    {u"_pre_arcsinh", 0x0, 64500},
    {u"_pre_arctan", 0x0, 64500},
    {u"_pre_arctanh", 0x0, 64500},
    {u"_pre_arg", 0x0, 64500},
    {u"_pre_cos", 0x0, 64500},
    {u"_pre_cosh", 0x0, 64500},
    {u"_pre_cot", 0x0, 64500},
    {u"_pre_coth", 0x0, 64500},
    {u"_pre_csc", 0x0, 64500},
    {u"_pre_csch", 0x0, 64500},
    {u"_pre_deg", 0x0, 64500},
    {u"_pre_det", 0x0, 64500},
    {u"_pre_dim", 0x0, 64500},
    {u"_pre_exp", 0x0, 64500},
    {u"_pre_gcd", 0x0, 64500},
    {u"_pre_hom", 0x0, 64500},
    {u"_pre_inf", 0x8, 64500},
    {u"_pre_ker", 0x0, 64500},
    {u"_pre_lg", 0x0, 64500},
    {u"_pre_lim", 0x8, 28800},
    {u"_pre_liminf", 0x8, 28810},
    {u"_pre_limsup", 0x8, 28820},
    {u"_pre_ln", 0x0, 64500},
    {u"_pre_log", 0x0, 64500},
    {u"_pre_max", 0x8, 64500},
    {u"_pre_mean", 0x0, 64500},
    {u"_pre_median", 0x0, 64500},
    {u"_pre_min", 0x8, 64500},
    {u"_pre_mode", 0x0, 64500},
    {u"_pre_sec", 0x0, 64500},
    {u"_pre_sech", 0x0, 64500},
    {u"_pre_sin", 0x0, 64500},
    {u"_pre_sinh", 0x0, 64500},
    {u"_pre_sup", 0x8, 64500},
    {u"_pre_tan", 0x0, 64500},
    {u"_pre_tanh", 0x0, 64500},
    {u"_pre_\u00AC", 0x0, 23000},             // not sign
    {u"_pre_\u00B1", 0x0, 47000},             // plus-minus sign
    {u"_pre_\u03C3", 0x0, 54000},             // greek small letter sigma
    {u"_pre_\u2111", 0x0, 64500},             // black-letter capital i
    {u"_pre_\u2113", 0x0, 64500},             // script small l
    {u"_pre_\u211C", 0x0, 64500},             // black-letter capital r
    {u"_pre_\u2200", 0x0, 22000},             // for all
    {u"_pre_\u2202", 0x0, 54000},             // partial differential
    {u"_pre_\u2203", 0x0, 22000},             // there exists
    {u"_pre_\u2204", 0x0, 22000},             // there does not exist
    {u"_pre_\u2207", 0x2000, 54000},          // nabla
    {u"_pre_\u2207\u00D7", 0x200, 53700},     // nabla, multiplication sign
    {u"_pre_\u2207\u22C5", 0x200, 53500},     // nabla, dot operator
    {u"_pre_\u220F", 0x9, 35000},             // n-ary product
    {u"_pre_\u2211", 0x9, 29000},             // n-ary summation
    {u"_pre_\u2212", 0x0, 47000},             // minus sign
    {u"_pre_\u2227", 0x9, 43000},             // logical and
    {u"_pre_\u2228", 0x9, 42000},             // logical or
    {u"_pre_\u2229", 0x9, 35000},             // intersection
    {u"_pre_\u222A", 0x9, 35000},             // union
    {u"_pre_\u222B", 0x11, 31000},            // integral
    {u"_pre_\u222C", 0x411, 30000},           // double integral
    {u"_pre_\u222D", 0x411, 30000},           // triple integral
    {u"_pre_\u222E", 0x419, 31000, 0, 85},    // contour integral
    {u"_pre_\u2232", 0x419, 31000, 0, 85},    // clockwise contour integral
    {u"_pre_\u2233", 0x419, 31000, 0, 85},    // anticlockwise contour integral
    {u"_pre_\u2295", 0x9, 30000},             // circled plus
    {u"_pre_\u2296", 0x9, 35000},             // circled minus
    {u"_pre_\u2297", 0x9, 35000},             // circled times
    {u"_pre_\u2298", 0x9, 35000},             // circled division slash
    {u"_pre_\u2299", 0x9, 35000},             // circled dot operator
    {u"_pre_\u22C0", 0x19, 0},                // n-ary logical and
    {u"_pre_\u22C1", 0x19, 0},                // n-ary logical or
    {u"_pre_\u22C2", 0x19, 0},                // n-ary intersection
    {u"_pre_\u22C3", 0x19, 0},                // n-ary union
    {u"_pre_\u2A00", 0x19, 0},                // n-ary circled dot operator
    {u"_pre_\u2A01", 0x19, 0},                // n-ary circled plus operator
    {u"_pre_\u2A02", 0x19, 0},                // n-ary circled times operator
    {u"_pre_\u2A04", 0x19, 0},                // n-ary union operator with plus
    {u"_pre_\u2A06", 0x19, 0},                // n-ary square union operator
    {u"_pre_\u2A10", 0x419, 31000, 0, 85},    // circulation function
    {u"_pre_\u2A12", 0x419, 31000, 0, 85},    // line integration with rectangular path around pole
    {u"_pre_\u2A13", 0x419, 31000, 0, 85},    // line integration with semicircular path around pole
    {u"_pre_\u2A14", 0x419, 31000, 0, 85},    // line integration not including the pole
    {u"_pre_\u2A15", 0x419, 31000, 0, 85},    // integral around a point operator
    {u"_pre_\u2A16", 0x419, 31000, 0, 85},    // quaternion integral operator
    {u"_pre_\uED10", 0x200, 54000},           // private use
    {u"_pre_\uED16", 0x200, 54000},           // private use
    {u"`", 0x20, 68000},
    {u"and", 0x0, 20000},
    {u"or", 0x0, 19000},
    {u"xor", 0x0, 19000},
    {u"{", 0x52, 0, 3},
    {u"|", 0xD2, 0, 10},
    {u"}", 0x92, 0, 3},
    {u"~", 0x24, 68000},
};

}  // namespace MathMLInternal
