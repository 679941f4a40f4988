// mathml/dictionaries/TagRecordsContent.cpp: the tag records of the content elements and their own
// attribute lists. Fields: name, fewest and most children (-1: no limit), class bits, precedence,
// own attributes (null-terminated, visited after the shared lists).

#include "mathml/dictionaries/TagKeywords.h"

#include "mathml/dictionaries/AttrKeywords.h"

namespace {

using namespace Ulvo::AttrKw;

constinit const Ulvo::CAttrKeyword* const kCiAttributes[] = {&TypeCi, nullptr};
constinit const Ulvo::CAttrKeyword* const kCnAttributes[] = {&TypeCn, &Base, nullptr};
// With the 8 common and 4 content keywords before these, "declare" is offered 16 in all.
constinit const Ulvo::CAttrKeyword* const kDeclareAttributes[] = {
    &TypeDeclare, &Nargs, &Occurrence, &Scope, nullptr
};
constinit const Ulvo::CAttrKeyword* const kIntervalAttributes[] = {&Closure, nullptr};
constinit const Ulvo::CAttrKeyword* const kListAttributes[] = {&Order, nullptr};
// The keywords whose identifiers start with Type are separate objects for separate elements, so a
// test by address with another element's keyword fails here.
constinit const Ulvo::CAttrKeyword* const kSetAttributes[] = {&TypeSet, nullptr};
constinit const Ulvo::CAttrKeyword* const kTendstoAttributes[] = {&TypeTendsto, nullptr};

}  // namespace

namespace TagKw {

// 0x406 is kEnclosingFunction, kContent and kEmpty. The fence pair already delimits the argument,
// and the precedence is 0, none; "card", "ceiling" and "floor" have the same values.
constinit const CTagKeyword Abs{u"abs", 0, 0, 0x406, 0, nullptr};
// 0x8106 is an n-ary operator joined by its sign. At 20000 it binds tighter than "or" and "xor"
// (19000) and looser than "not" (23000). The capital letter keeps the identifier apart from the
// C++ keyword.
constinit const CTagKeyword And{u"and", 0, 0, 0x8106, 20000, nullptr};
// 0x5 sets both kToken and kContent, so IsPresentationToken is false and the token attributes are
// not offered.
constinit const CTagKeyword Annotation{u"annotation", 0, 1, 0x5, 0, nullptr};
// Without the kToken bit that "annotation" has, its content does not count as text. The hyphen is
// in the name only, as a C++ identifier cannot hold one.
constinit const CTagKeyword AnnotationXml{u"annotation-xml", 0, 1, 0x4, 0, nullptr};
// A plain container: 0x4 alone with no limit on children. The operator being applied is a child
// with a record of its own, so no precedence is set here.
constinit const CTagKeyword Apply{u"apply", 0, -1, 0x4, 0, nullptr};
// 0x8046 is a binary relation joined by its sign, unlike "eq" (0x8206), which is n-ary.
constinit const CTagKeyword Approx{u"approx", 0, 0, 0x8046, 26000, nullptr};
// 0x80e is kElementaryFunction with kUnaryFunction, kContent and kEmpty. The trigonometric and
// hyperbolic functions and their inverses share this value and the precedence 64500, so a change
// to one usually concerns them all.
constinit const CTagKeyword Arccos{u"arccos", 0, 0, 0x80e, 64500, nullptr};
constinit const CTagKeyword Arccosh{u"arccosh", 0, 0, 0x80e, 64500, nullptr};
constinit const CTagKeyword Arccot{u"arccot", 0, 0, 0x80e, 64500, nullptr};
constinit const CTagKeyword Arccoth{u"arccoth", 0, 0, 0x80e, 64500, nullptr};
constinit const CTagKeyword Arccsc{u"arccsc", 0, 0, 0x80e, 64500, nullptr};
constinit const CTagKeyword Arccsch{u"arccsch", 0, 0, 0x80e, 64500, nullptr};
constinit const CTagKeyword Arcsec{u"arcsec", 0, 0, 0x80e, 64500, nullptr};
constinit const CTagKeyword Arcsech{u"arcsech", 0, 0, 0x80e, 64500, nullptr};
constinit const CTagKeyword Arcsin{u"arcsin", 0, 0, 0x80e, 64500, nullptr};
constinit const CTagKeyword Arcsinh{u"arcsinh", 0, 0, 0x80e, 64500, nullptr};
constinit const CTagKeyword Arctan{u"arctan", 0, 0, 0x80e, 64500, nullptr};
constinit const CTagKeyword Arctanh{u"arctanh", 0, 0, 0x80e, 64500, nullptr};
// 0xe is a unary function without the kElementaryFunction bit, so code that tests for that bit
// passes it by; "exp" and "ln" are the same.
constinit const CTagKeyword Arg{u"arg", 0, 0, 0xe, 64500, nullptr};
constinit const CTagKeyword Bind{u"bind", 0, -1, 0x4, 0, nullptr};
constinit const CTagKeyword Bvar{u"bvar", 0, -1, 0x4, 0, nullptr};
constinit const CTagKeyword Card{u"card", 0, 0, 0x406, 0, nullptr};
constinit const CTagKeyword Cartesianproduct{u"cartesianproduct", 0, 0, 0x8106, 39000, nullptr};
constinit const CTagKeyword Cbytes{u"cbytes", 0, -1, 0x4, 0, nullptr};
constinit const CTagKeyword Ceiling{u"ceiling", 0, 0, 0x406, 0, nullptr};
constinit const CTagKeyword Cerror{u"cerror", 0, 1, 0x5, 0, nullptr};
constinit const CTagKeyword Ci{u"ci", 0, 1, 0x5, 0, kCiAttributes};
constinit const CTagKeyword Cn{u"cn", 0, 1, 0x5, 0, kCnAttributes};
// 0x86 is kListFunction with kContent and kEmpty.
constinit const CTagKeyword Codomain{u"codomain", 0, 0, 0x86, 64500, nullptr};
constinit const CTagKeyword Complexes{u"complexes", 0, 0, 0x6, 0, nullptr};
// At 70000 it binds tighter than the functions at 64500 and as tightly as "inverse".
constinit const CTagKeyword Compose{u"compose", 0, 0, 0x8106, 70000, nullptr};
constinit const CTagKeyword Condition{u"condition", 0, -1, 0x4, 0, nullptr};
constinit const CTagKeyword Conjugate{u"conjugate", 0, 0, 0xe, 0, nullptr};
constinit const CTagKeyword Cos{u"cos", 0, 0, 0x80e, 64500, nullptr};
constinit const CTagKeyword Cosh{u"cosh", 0, 0, 0x80e, 64500, nullptr};
constinit const CTagKeyword Cot{u"cot", 0, 0, 0x80e, 64500, nullptr};
constinit const CTagKeyword Coth{u"coth", 0, 0, 0x80e, 64500, nullptr};
constinit const CTagKeyword Cs{u"cs", 0, 1, 0x5, 0, nullptr};
constinit const CTagKeyword Csc{u"csc", 0, 0, 0x80e, 64500, nullptr};
constinit const CTagKeyword Csch{u"csch", 0, 0, 0x80e, 64500, nullptr};
constinit const CTagKeyword Csymbol{u"csymbol", 0, 0, 0x5, 0, nullptr};
constinit const CTagKeyword Curl{u"curl", 0, 0, 0xe, 53700, nullptr};
constinit const CTagKeyword Declare{u"declare", 0, 1, 0x4, 0, kDeclareAttributes};
// A qualifier with at most one child. It shares 8192 with "domainofapplication", "logbase",
// "lowlimit", "momentabout" and "uplimit", far below the arithmetic operators, so a sum inside one
// binds tighter than the qualifier.
constinit const CTagKeyword Degree{u"degree", 0, 1, 0x4, 8192, nullptr};
constinit const CTagKeyword Determinant{u"determinant", 0, 0, 0xe, 0, nullptr};
constinit const CTagKeyword Diff{u"diff", 0, 0, 0x6, 54000, nullptr};
constinit const CTagKeyword Divergence{u"divergence", 0, 0, 0xe, 53500, nullptr};
// 0x26 is a binary operator without kJoinedBySign, as for "minus", "power" and "quotient"; code
// that goes by that bit alone does not cover these four. At 46000 it binds tighter than "times"
// (39000).
constinit const CTagKeyword Divide{u"divide", 0, 0, 0x26, 46000, nullptr};
constinit const CTagKeyword Domain{u"domain", 0, 0, 0x86, 64500, nullptr};
constinit const CTagKeyword Domainofapplication{u"domainofapplication", 0, 1, 0x4, 8192, nullptr};
constinit const CTagKeyword Emptyset{u"emptyset", 0, 0, 0x6, 0, nullptr};
constinit const CTagKeyword Eq{u"eq", 0, 0, 0x8206, 26000, nullptr};
constinit const CTagKeyword Equivalent{u"equivalent", 0, 0, 0x8206, 26000, nullptr};
constinit const CTagKeyword Eulergamma{u"eulergamma", 0, 0, 0x6, 0, nullptr};
constinit const CTagKeyword Exists{u"exists", 0, 0, 0x6, 22000, nullptr};
constinit const CTagKeyword Exp{u"exp", 0, 0, 0xe, 64500, nullptr};
constinit const CTagKeyword Exponentiale{u"exponentiale", 0, 0, 0x6, 0, nullptr};
// 0x16 is kPostfixOperator, kContent and kEmpty. Its 61000 lies above "times" and below "power"
// (64500).
constinit const CTagKeyword Factorial{u"factorial", 0, 0, 0x16, 61000, nullptr};
constinit const CTagKeyword Factorof{u"factorof", 0, 0, 0x8026, 26000, nullptr};
constinit const CTagKeyword False{u"false", 0, 0, 0x6, 0, nullptr};
constinit const CTagKeyword Floor{u"floor", 0, 0, 0x406, 0, nullptr};
constinit const CTagKeyword Fn{u"fn", 0, -1, 0x4, 0, nullptr};
constinit const CTagKeyword Forall{u"forall", 0, 0, 0x6, 22000, nullptr};
constinit const CTagKeyword Gcd{u"gcd", 0, 0, 0x86, 64500, nullptr};
constinit const CTagKeyword Geq{u"geq", 0, 0, 0x8206, 26000, nullptr};
constinit const CTagKeyword Grad{u"grad", 0, 0, 0xe, 54000, nullptr};
// The relations are not all equal in strength: "gt" has 25960, "lt" 25970, "neq" 25995 and "eq"
// 26000, so a comparison of precedences tells them apart.
constinit const CTagKeyword Gt{u"gt", 0, 0, 0x8206, 25960, nullptr};
constinit const CTagKeyword Ident{u"ident", 0, 0, 0x6, 0, nullptr};
constinit const CTagKeyword Idiv{u"idiv", 0, 0, 0x6, 0, nullptr};
constinit const CTagKeyword Image{u"image", 0, 0, 0x86, 26000, nullptr};
constinit const CTagKeyword Imaginary{u"imaginary", 0, 0, 0xe, 64500, nullptr};
constinit const CTagKeyword Imaginaryi{u"imaginaryi", 0, 0, 0x6, 0, nullptr};
constinit const CTagKeyword Implies{u"implies", 0, 0, 0x8046, 26000, nullptr};
constinit const CTagKeyword In{u"in", 0, 0, 0x8046, 24000, nullptr};
constinit const CTagKeyword Infinity{u"infinity", 0, 0, 0x6, 0, nullptr};
// No function or operator bit is set (0x6), only a precedence, so the class bits alone do not show
// that it takes an operand; "sum", "product" and "diff" are the same in this.
constinit const CTagKeyword Int{u"int", 0, 0, 0x6, 31000, nullptr};
constinit const CTagKeyword Integers{u"integers", 0, 0, 0x6, 0, nullptr};
constinit const CTagKeyword Intersect{u"intersect", 0, 0, 0x8106, 32000, nullptr};
constinit const CTagKeyword Interval{u"interval", 0, -1, 0x4, 0, kIntervalAttributes};
constinit const CTagKeyword Inverse{u"inverse", 0, 0, 0x16, 70000, nullptr};
constinit const CTagKeyword Lambda{u"lambda", 0, -1, 0x4, 0, nullptr};
constinit const CTagKeyword Laplacian{u"laplacian", 0, 0, 0xe, 54000, nullptr};
constinit const CTagKeyword Lcm{u"lcm", 0, 0, 0x86, 26000, nullptr};
constinit const CTagKeyword Leq{u"leq", 0, 0, 0x8206, 26000, nullptr};
// 0x1006 is kQualifiedOperator with kContent and kEmpty, shared with "log", "moment" and "root".
// The precedence of 2 is the lowest in use besides 0, so nearly everything binds tighter.
constinit const CTagKeyword Limit{u"limit", 0, 0, 0x1006, 2, nullptr};
constinit const CTagKeyword List{u"list", 0, -1, 0x4, 0, kListAttributes};
constinit const CTagKeyword Ln{u"ln", 0, 0, 0xe, 64500, nullptr};
constinit const CTagKeyword Log{u"log", 0, 0, 0x1006, 64500, nullptr};
constinit const CTagKeyword Logbase{u"logbase", 0, 1, 0x4, 8192, nullptr};
constinit const CTagKeyword Lowlimit{u"lowlimit", 0, 1, 0x4, 8192, nullptr};
constinit const CTagKeyword Lt{u"lt", 0, 0, 0x8206, 25970, nullptr};
constinit const CTagKeyword Matrix{u"matrix", 0, -1, 0x4, 0, nullptr};
constinit const CTagKeyword Matrixrow{u"matrixrow", 0, -1, 0x4, 0, nullptr};
constinit const CTagKeyword Max{u"max", 0, 0, 0x86, 64500, nullptr};
constinit const CTagKeyword Mean{u"mean", 0, 0, 0x86, 64500, nullptr};
constinit const CTagKeyword Median{u"median", 0, 0, 0x86, 64500, nullptr};
constinit const CTagKeyword Min{u"min", 0, 0, 0x86, 64500, nullptr};
constinit const CTagKeyword Minus{u"minus", 0, 0, 0x26, 28000, nullptr};
constinit const CTagKeyword Mode{u"mode", 0, 0, 0x86, 64500, nullptr};
constinit const CTagKeyword Moment{u"moment", 0, 0, 0x1006, 0, nullptr};
constinit const CTagKeyword Momentabout{u"momentabout", 0, 1, 0x4, 8192, nullptr};
constinit const CTagKeyword Naturalnumbers{u"naturalnumbers", 0, 0, 0x6, 0, nullptr};
// Binary, where "eq" is n-ary; "notsubset" and "notprsubset" differ from "subset" and "prsubset"
// in the same way. A chain of three operands therefore fits the plain relation's class and not the
// negated one's.
constinit const CTagKeyword Neq{u"neq", 0, 0, 0x8046, 25995, nullptr};
constinit const CTagKeyword Not{u"not", 0, 0, 0xe, 23000, nullptr};
constinit const CTagKeyword Notanumber{u"notanumber", 0, 0, 0x6, 0, nullptr};
constinit const CTagKeyword Notin{u"notin", 0, 0, 0x8046, 24000, nullptr};
constinit const CTagKeyword Notprsubset{u"notprsubset", 0, 0, 0x8046, 24000, nullptr};
constinit const CTagKeyword Notsubset{u"notsubset", 0, 0, 0x8046, 24000, nullptr};
constinit const CTagKeyword Or{u"or", 0, 0, 0x8106, 19000, nullptr};
constinit const CTagKeyword Otherwise{u"otherwise", 0, -1, 0x4, 0, nullptr};
constinit const CTagKeyword Outerproduct{u"outerproduct", 0, 0, 0x8026, 41000, nullptr};
constinit const CTagKeyword Over{u"over", 0, 0, 0x6, 0, nullptr};
// Apart from the name this record equals that of "pi": the same bits, limits and precedence. Code
// can tell the two apart only by address or name.
constinit const CTagKeyword Partialdiff{u"partialdiff", 0, 0, 0x6, 0, nullptr};
constinit const CTagKeyword Pi{u"pi", 0, 0, 0x6, 0, nullptr};
constinit const CTagKeyword Piece{u"piece", 0, -1, 0x4, 0, nullptr};
constinit const CTagKeyword Piecewise{u"piecewise", 0, -1, 0x4, 0, nullptr};
// As strong as "minus" (28000) and weaker than "times" (39000), so a sum inside a product is the
// looser of the two, while a product inside a sum is the tighter.
constinit const CTagKeyword Plus{u"plus", 0, 0, 0x8106, 28000, nullptr};
constinit const CTagKeyword Power{u"power", 0, 0, 0x26, 64500, nullptr};
constinit const CTagKeyword Primes{u"primes", 0, 0, 0x6, 0, nullptr};
constinit const CTagKeyword Product{u"product", 0, 0, 0x6, 39000, nullptr};
constinit const CTagKeyword Prsubset{u"prsubset", 0, 0, 0x8206, 24000, nullptr};
constinit const CTagKeyword Quotient{u"quotient", 0, 0, 0x26, 46000, nullptr};
constinit const CTagKeyword Rationals{u"rationals", 0, 0, 0x6, 0, nullptr};
constinit const CTagKeyword Real{u"real", 0, 0, 0xe, 64500, nullptr};
constinit const CTagKeyword Reals{u"reals", 0, 0, 0x6, 0, nullptr};
constinit const CTagKeyword Reln{u"reln", 0, -1, 0x4, 2, nullptr};
// At 38000 it stands just below "times", unlike "quotient" at 46000.
constinit const CTagKeyword Rem{u"rem", 0, 0, 0x8026, 38000, nullptr};
constinit const CTagKeyword Root{u"root", 0, 0, 0x1006, 0, nullptr};
constinit const CTagKeyword Scalarproduct{u"scalarproduct", 0, 0, 0x8026, 39000, nullptr};
constinit const CTagKeyword Sdev{u"sdev", 0, 0, 0x86, 54000, nullptr};
constinit const CTagKeyword Sec{u"sec", 0, 0, 0x80e, 64500, nullptr};
constinit const CTagKeyword Sech{u"sech", 0, 0, 0x80e, 64500, nullptr};
constinit const CTagKeyword Selector{u"selector", 0, 0, 0x16, 0, nullptr};
constinit const CTagKeyword Semantics{u"semantics", 0, -1, 0x4, 0, nullptr};
constinit const CTagKeyword Sep{u"sep", 0, 0, 0x6, 0, nullptr};
constinit const CTagKeyword Set{u"set", 0, -1, 0x4, 0, kSetAttributes};
constinit const CTagKeyword Setdiff{u"setdiff", 0, 0, 0x8026, 0, nullptr};
constinit const CTagKeyword Share{u"share", 0, 0, 0x6, 0, nullptr};
constinit const CTagKeyword Sin{u"sin", 0, 0, 0x80e, 64500, nullptr};
constinit const CTagKeyword Sinh{u"sinh", 0, 0, 0x80e, 64500, nullptr};
constinit const CTagKeyword Subset{u"subset", 0, 0, 0x8206, 24000, nullptr};
constinit const CTagKeyword Sum{u"sum", 0, 0, 0x6, 29000, nullptr};
constinit const CTagKeyword Tan{u"tan", 0, 0, 0x80e, 64500, nullptr};
constinit const CTagKeyword Tanh{u"tanh", 0, 0, 0x80e, 64500, nullptr};
// The one record here with both kEmpty and an own attribute list: kEmpty rules out child elements,
// not attributes.
constinit const CTagKeyword Tendsto{u"tendsto", 0, 0, 0x8046, 26000, kTendstoAttributes};
// 0x106 is n-ary like "plus" but lacks kJoinedBySign, so code that goes by that bit does not treat
// it as "plus".
constinit const CTagKeyword Times{u"times", 0, 0, 0x106, 39000, nullptr};
constinit const CTagKeyword Totaldiff{u"totaldiff", 0, 0, 0x6, 0, nullptr};
// The highest precedence in these records, 70500, just above "inverse" and "compose" at 70000.
constinit const CTagKeyword Transpose{u"transpose", 0, 0, 0x16, 70500, nullptr};
constinit const CTagKeyword True{u"true", 0, 0, 0x6, 0, nullptr};
constinit const CTagKeyword Union{u"union", 0, 0, 0x8106, 32000, nullptr};
constinit const CTagKeyword Uplimit{u"uplimit", 0, 1, 0x4, 8192, nullptr};
constinit const CTagKeyword Variance{u"variance", 0, 0, 0x6, 64000, nullptr};
constinit const CTagKeyword Vector{u"vector", 0, -1, 0x4, 0, nullptr};
constinit const CTagKeyword Vectorproduct{u"vectorproduct", 0, 0, 0x8026, 39000, nullptr};
// Has the same bits and precedence as "or", so neither binds tighter when one stands inside the
// other.
constinit const CTagKeyword Xor{u"xor", 0, 0, 0x8106, 19000, nullptr};

}  // namespace TagKw
