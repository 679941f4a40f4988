// Tests of the speech functions that read or change the tree: navigation and its errors
// (also for a reference to no node), structure tests, token tests with their marks, the
// nesting, script and table annotations, and the two restructurings.

#include <gtest/gtest.h>

#include <string>

#include "speech/tests/FunctionTestSupport.h"

namespace {

// Evaluates one call at a time on a tree written in a compact notation and compares the text of
// the answer. Functions that annotate or rebuild the tree are checked further by Tree, which
// prints what the latest Call left behind, so the order of the two matters. In a call, match is
// the root of the tree. In the notation children stand in round brackets, attributes in square
// ones, and a character is either quoted or given by its decimal code: '+' and #43 are the same.
struct TreeCase {
  const char* call;
  const char* tree;
  const char* answer;
};

class SpeechFunctionTreeTest : public Ulvo::Test::SpeechFunctionFixture {
 protected:
  void Expect(const TreeCase* cases, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      SCOPED_TRACE(std::string(cases[i].call) + " on " + cases[i].tree);
      const std::string answer = Call(cases[i].call, cases[i].tree);
      // An expected error is compared in two parts: the answer must start with the 7 characters
      // "error: ", and the text after them may stand anywhere in it. That lets a case end at "on
      // node #" without fixing the node's number.
      if (std::string(cases[i].answer).rfind("error: ", 0) == 0) {
        EXPECT_EQ(answer.rfind("error: ", 0), 0u) << answer;
        EXPECT_NE(answer.find(cases[i].answer + 7), std::string::npos) << answer;
      } else {
        EXPECT_EQ(answer, cases[i].answer);
      }
    }
  }
};

// Child positions count from 0, and negative ones from the end: with three children, -1 is index
// 2, node c, while -4 would be index -1 and is refused. A distance left out means 1, so previous
// of c is b, and 0 means the node itself, so has_parent(match, 0) holds even for the root.
TEST_F(SpeechFunctionTreeTest, NavigationFindsNodesOrSaysWhyNot) {
  // In r(a(b)) the node b has two ancestors, so a distance of 2 holds and 3 does not. Past the end
  // has_next answers false, where next fails with an error. is_edge looks beyond the parent: x is
  // the last child of a, but a is followed by b, so it is false, while y is last at both levels.
  // descendant_count leaves out the node itself: r(a, b(c, d, e)) gives 5.
  const TreeCase cases[] = {
      {"child(match, -1)", "r(a, b, c)", "node c"},
      {"child(match, 0)", "r(a, b, c)", "node a"},
      {"child(match, 3)", "r(a, b, c)", "error: index 3 out of range"},
      {"child(match, -4)", "r(a, b, c)", "error: index -4 out of range"},
      {"has_parent(match)", "r(a)", "false"},
      {"has_parent(match, 0)", "r(a)", "true"},
      {"has_parent(child(child(match, 0), 0), 2)", "r(a(b))", "true"},
      {"has_parent(child(child(match, 0), 0), 3)", "r(a(b))", "false"},
      {"has_next(child(match, 0), 0)", "r(a, b)", "true"},
      {"has_next(child(match, 0), 2)", "r(a, b)", "false"},
      {"has_previous(child(match, 1))", "r(a, b)", "true"},
      {"next(child(match, 0), 2)", "r(a, b, c)", "node c"},
      {"previous(child(match, 2))", "r(a, b, c)", "node b"},
      {"previous(child(match, 0))", "r(a, b)", "error: node has no previous sibling, on node #"},
      {"next(child(match, 1))", "r(a, b)", "error: node has no next sibling, on node #"},
      {"has_next(child(match, 0), 1, 2)", "r(a, b)", "error: 'has_next' should have one or two args"},
      {"previous(match, \"x\")", "r(a)", "error: can't convert string value \"x\" to number"},
      {"is_edge(child(child(match, 1), 0))", "r(a(x), b(y))", "true"},
      {"is_edge(child(child(match, 0), 0))", "r(a(x), b(y))", "false"},
      {"is_edge(match)", "r(a)", "true"},
      {"descendant_count(match)", "r(a, b(c, d, e))", "5"},
      {"descendant_count(child(match, 0))", "r(a, b)", "0"},
  };
  Expect(cases, std::size(cases));
}

TEST_F(SpeechFunctionTreeTest, AReferenceToNoNodeFailsInsteadOfBeingRead) {
  // A node attribute that was never pointed anywhere reads back as a reference to no node.
  for (const char* call : {"child(match.none, 0)", "is_edge(match.none)", "descendant_count(match.none)",
                           "next(match.none)", "has_next(match.none, 2)"}) {
    SCOPED_TRACE(call);
    // The empty none attribute on r is what match.none reads. has_next must fail here too: an
    // answer of false would hide that there was no node to ask about.
    const std::string answer = Call(call, "r[none=](a)");
    EXPECT_EQ(answer.rfind("error: ", 0), 0u) << answer;
  }
}

// is_continued_fraction wants #8230 after an operator, in the denominator or in a further fraction
// there; a plus written as mi fails. is_large_op takes an mo holding one such character, so #8721
// twice fails. Over or under that base only an accent is tolerated: mo('^') keeps the answer true,
// mi('n') makes it false. For munder the attribute that turns mi('k') into an accent is
// accentunder; accent has no effect there.
TEST_F(SpeechFunctionTreeTest, StructureTestsFollowTheShapeOfTheTree) {
  // limit_name accepts one space character, or none, between the two parts: ' ', #160, #8198 and
  // #8287 pass, while two spaces, an x or a space inside proj give an empty answer. On a decorated
  // lim the side and the mark together choose the name: #8594 below is injlim, but above it is
  // nothing. accent_word depends on its side argument in the same way: '_' is Bar over and
  // UnderBar under, and '^' has no word under.
  const TreeCase cases[] = {
      {"is_continued_fraction(match)", "mfrac(mn('1'), mrow(mn('1'), mo('+'), mi(#8230)))", "true"},
      {"is_continued_fraction(match)", "mfrac(mn('1'), mrow(mn('1'), mo('+'), mn('2')))", "false"},
      {"is_continued_fraction(match)",
       "mfrac(mn('1'), mrow(mn('1'), mo('+'), mfrac(mn('1'), mrow(mn('2'), mo('+'), mi(#8230)))))", "true"},
      {"is_continued_fraction(match)", "mfrac(mn('1'), mrow(mn('1'), mi('+'), mi(#8230)))", "false"},
      {"is_simple_nested_modifier(match)", "mover(mi('x'), mo(#126))", "true"},
      {"is_simple_nested_modifier(match)", "mover(mi('x'), mo(#175))", "false"},
      {"is_simple_nested_modifier(match)", "mover(munder(mi('x'), mo('_')), mo('.'))", "true"},
      {"is_simple_nested_modifier(match)", "mover(mn('1'), mo('^'))", "false"},
      {"is_large_op(match)", "mo(#8721)", "true"},
      {"is_large_op(match)", "mo(#8747)", "true"},
      {"is_large_op(match)", "mo('+')", "false"},
      {"is_large_op(match)", "mo(#8721, #8721)", "false"},
      {"is_large_op(match)", "mo(x)", "false"},
      {"is_large_op(match)", "mover(mo(#8721), mo('^'))", "true"},
      {"is_large_op(match)", "mover(mo(#8721), mi('n'))", "false"},
      {"is_large_op(match)", "mover(mi('x'), mo('^'))", "false"},
      {"is_large_op(match)", "munder(mo(#8721), mo('_'))", "true"},
      {"is_large_op(match)", "munder(mo(#8721), mi('k'))", "false"},
      {"is_large_op(match)", "munder[accentunder=true](mo(#8721), mi('k'))", "true"},
      {"is_large_op(match)", "munder[accent=true](mo(#8721), mi('k'))", "false"},
      {"is_accent(match)", "mo('^')", "true"},
      {"is_accent(match)", "mo(#732)", "true"},
      {"is_accent(match)", "mo(#8254)", "true"},
      {"is_accent(match)", "mo('+')", "false"},
      {"is_accent(match)", "mi('^')", "false"},
      {"is_accent(match)", "mo('^', '^')", "false"},
      {"accent_word(match, \"over\")", "mo('^')", "Hat"},
      {"accent_word(match, \"over\")", "mo('_')", "Bar"},
      {"accent_word(match, \"under\")", "mo('_')", "UnderBar"},
      {"accent_word(match, \"under\")", "mo(#65080)", "UnderBrace"},
      {"accent_word(match, \"under\")", "mo('^')", ""},
      {"accent_word(match, \"over\")", "mi('^')", ""},
      {"accent_word(match, \"over\")", "mo('^', '^')", ""},
      {"limit_name(match)", "mo('l', 'i', 'm', 's', 'u', 'p')", "limsup"},
      {"limit_name(match)", "mo('l', 'i', 'm', ' ', 'i', 'n', 'f')", "liminf"},
      {"limit_name(match)", "mi('i', 'n', 'j', #8198, 'l', 'i', 'm')", "injlim"},
      {"limit_name(match)", "mo('p', 'r', 'o', 'j', #160, 'l', 'i', 'm')", "projlim"},
      {"limit_name(match)", "mo('p', 'r', 'o', ' ', 'j', 'l', 'i', 'm')", ""},
      {"limit_name(match)", "mo('l', 'i', 'm', ' ', ' ', 's', 'u', 'p')", ""},
      {"limit_name(match)", "mo('l', 'i', 'm', 'x', 's', 'u', 'p')", ""},
      {"limit_name(match)", "mo('l', 'i', 'm')", ""},
      {"limit_name(match)", "mo('l', 'i', 'm', #8287, 's', 'u', 'p')", "limsup"},
      {"limit_name(match)", "munder(mi('l', 'i', 'm'), mo(#8594))", "injlim"},
      {"limit_name(match)", "munder(mo('l', 'i', 'm'), mo(#10229))", "projlim"},
      {"limit_name(match)", "munder(mi('l', 'i', 'm'), mo('_'))", "liminf"},
      {"limit_name(match)", "mover(mi('l', 'i', 'm'), mo(#8254))", "limsup"},
      {"limit_name(match)", "mover(mi('l', 'i', 'm'), mo(#8594))", ""},
      {"limit_name(match)", "munder(mi('l', 'i', 'm'), mi('n'))", ""},
      {"limit_name(match)", "munder(mi('m', 'a', 'x'), mo(#8594))", ""},
      {"limit_kind(match)", "mo(#8721)", "LargeOp"},
      {"limit_kind(match)", "mover(mo(#8721), mo('^'))", "LargeOp"},
      {"limit_kind(match)", "mi('l', 'i', 'm')", "Limit"},
      {"limit_kind(match)", "mtext('l', 'i', 'm')", "Limit"},
      {"limit_kind(match)", "mo('l', 'i', 'm', 's', 'u', 'p')", "Limit"},
      {"limit_kind(match)", "munder(mi('l', 'i', 'm'), mo('_'))", "Limit"},
      {"limit_kind(match)", "mi('l', 'o', 'g')", ""},
      {"limit_kind(match)", "mrow(mi('l'), mi('i'), mi('m'))", ""},
      {"function_name(match)", "mi('s', 'i', 'n')", "sin"},
      {"function_name(match)", "mo('a', 'r', 'c', 'c', 'o', 't', 'h')", "arccoth"},
      {"function_name(match)", "mo('p', 'r', 'o', 'j', ' ', 'l', 'i', 'm')", "projlim"},
      {"function_name(match)", "mi('S', 'i', 'n')", "sin"},
      {"function_name(match)", "mi('S', 'I', 'N')", ""},
      {"function_name(match)", "mi('L', 'i', 'm', ' ', 's', 'u', 'p')", "limsup"},
      {"function_name(match)", "mi('s', 'i', 'n', 'x')", ""},
      {"function_name(match)", "mi('x')", ""},
  };
  // limit_kind tells a large operator, accented or not, from a limit word held in one token; the
  // letters of lim spread over three mi nodes do not count. function_name compares the whole
  // token, so sinx has no name, and allows a capital only at the start: Sin answers sin, SIN
  // answers nothing. A space between the parts is dropped, so Lim sup gives limsup. Having no name
  // is an empty answer and not an error.
  Expect(cases, std::size(cases));
}

// The tests of scripts and of what follows a node answer as the drawing decides.
TEST_F(SpeechFunctionTreeTest, ScriptTestsAnswerAsTheDrawingDecides) {
  // An empty mi is not blank, yet it serves as the empty base of a prescript. is_mark_script
  // allows one '*' but not two, and looks into an mrow but not into a nested one. The number given
  // to is_accent_script is the child index: in munderover, accentunder=true makes child 1 an
  // accent and leaves child 2 alone. accent=false, on the mover or on the mo itself, overrules a
  // mark such as '^'.
  const TreeCase cases[] = {
      {"is_blank(match)", "none", "true"},
      {"is_blank(match)", "mrow", "true"},
      {"is_blank(match)", "mrow(mi('x'))", "false"},
      {"is_blank(match)", "mi", "false"},
      {"is_mark_script(match)", "mo(#8242)", "true"},
      {"is_mark_script(match)", "mi(#8243, #8242)", "true"},
      {"is_mark_script(match)", "mo('*')", "true"},
      {"is_mark_script(match)", "mo('*', '*')", "false"},
      {"is_mark_script(match)", "mrow(mo(#8242), mo(#8242))", "true"},
      {"is_mark_script(match)", "mrow(mo(#8242), mo('+'))", "false"},
      {"is_mark_script(match)", "mrow(mrow(mo(#8242)))", "false"},
      {"is_mark_script(match)", "mn('2')", "false"},
      {"is_accent_script(match, 1)", "mover(mi('x'), mo('^'))", "true"},
      {"is_accent_script(match, 1)", "mover[accent=false](mi('x'), mo('^'))", "false"},
      {"is_accent_script(match, 1)", "mover(mi('x'), mo[accent=false]('^'))", "false"},
      {"is_accent_script(match, 1)", "mover[accent=true](mi('x'), mi('n'))", "true"},
      {"is_accent_script(match, 1)", "munder[accent=true](mi('x'), mi('n'))", "false"},
      {"is_accent_script(match, 1)", "munderover[accentunder=true](mi('x'), mi('n'), mi('m'))", "true"},
      {"is_accent_script(match, 2)", "munderover[accentunder=true](mi('x'), mi('n'), mi('m'))", "false"},
      {"is_accent_script(match, 2)", "munderover(mi('x'), mi('n'), mo(#732))", "true"},
      {"is_accent_script(match, 3)", "munderover(mi('x'), mi('n'), mo(#732))", "false"},
      {"is_large_op(match)", "msup(mo(#8721), mo(#8242))", "true"},
      {"is_large_op(match)", "msup(mo(#8721), mi('n'))", "false"},
      {"is_large_op(match)", "mover[accent=false](mo(#8721), mo('^'))", "false"},
      {"is_script_base(child(match, 0))", "munder(mo(#8721), mi('i'))", "true"},
      {"is_script_base(child(match, 1))", "munder(mo(#8721), mi('i'))", "false"},
      {"is_script_base(child(match, 0))", "mfrac(mo(#8721), mi('i'))", "false"},
      {"is_script_base(match)", "msup(mo(#8721), mi('i'))", "false"},
      {"is_prescript(child(match, 2))", "mrow(mi('x'), mo('='), msup(mrow, mn('3')), mi('H', 'e'))", "true"},
      {"is_prescript(child(match, 0))", "mrow(msub(mi, mn('1')), mi('H'))", "true"},
      {"is_prescript(child(match, 1))", "mrow(mn('2'), msubsup(none, mn('1'), mn('2')), mi('H'))", "true"},
      {"is_prescript(child(match, 1))", "mrow(mi('x'), msup(mrow, mn('2')), mi('y'))", "false"},
      {"is_prescript(child(match, 1))", "mrow(mo(')'), msup(mrow, mn('2')), mi('y'))", "false"},
      {"is_prescript(child(match, 1))", "mrow(mo('='), msup(mrow, mn('2')))", "false"},
      {"is_prescript(child(match, 1))", "mrow(mo('='), msup(mi('a'), mn('2')), mi('y'))", "false"},
      {"is_prescript(child(match, 1))", "mrow(mo('='), mover(mrow, mn('2')), mi('y'))", "false"},
      {"is_prescript(child(match, 1))", "mrow(mo('|'), msup(mrow, mn('2')), mi('y'))", "true"},
      {"is_prescript(child(match, 1))", "mrow(mo[fence_role=close]('|'), msup(mrow, mn('2')), mi('y'))", "false"},
      {"is_prescript(child(match, 1))", "mrow(mo(#10217), msup(mrow, mn('2')), mi('y'))", "false"},
      {"ends_expression(child(match, 0))", "mrow(msup(mi('a'), mo('+')), mo[fence_role=close]('|'))", "true"},
      {"ends_expression(child(match, 0))", "mrow(msup(mi('a'), mo('+')), mo('|'))", "false"},
      {"ends_expression(child(match, 0))", "mrow(msup(mi('a'), mo('+')))", "true"},
      {"ends_expression(child(match, 0))", "mrow(msup(mi('a'), mo('+')), mi('b'))", "false"},
      {"ends_expression(child(match, 0))", "mrow(msup(mi('a'), mo('+')), mo('='))", "true"},
      {"ends_expression(child(match, 0))", "mrow(msup(mi('a'), mo('+')), mo(','))", "true"},
      {"ends_expression(child(match, 0))", "mrow(msup(mi('a'), mo('+')), mo(')'))", "true"},
      {"ends_expression(child(match, 0))", "mrow(msup(mi('a'), mo('+')), mo('('))", "false"},
      {"ends_expression(child(match, 0))", "mrow(msup(mi('a'), mo('+')), mo(#8290), mi('b'))", "false"},
      {"ends_expression(child(match, 0))", "mfrac(msup(mi('a'), mo('+')), mi('b'))", "true"},
      {"ends_expression(child(child(match, 0), 1))", "mrow(mrow(mi('x'), msup(mi('a'), mo('+'))), mi('b'))", "false"},
      {"ends_expression(child(child(match, 0), 1))", "mrow(mrow(mi('x'), msup(mi('a'), mo('+'))))", "true"},
      {"ends_expression(child(match, 0))", "mrow(msup(mi('a'), mo('+')), mo(#8739))", "true"},
      {"ends_expression(child(match, 0))", "mrow(msup(mi('a'), mo('+')), mo('+'), mi('b'))", "false"},
      {"ends_expression(child(match, 0))", "mrow(msup(mi('a'), mo('+')), mi('x'))", "false"},
      {"is_mark_script(match)", "mo(#8279)", "true"},
      {"is_mark_script(match)", "mrow(mo(#8243), mo(#8242))", "true"},
      {"is_mark_script(match)", "mo(#8726)", "false"},
      {"is_prescript(child(match, 1))", "mrow(mo(#8711), msup(mi, mn('2')), mi('u'))", "false"},
      {"is_prescript(child(match, 1))", "mrow(mo('!'), msup(mi, mn('2')), mi('x'))", "false"},
      {"is_prescript(child(match, 1))", "mrow(mo(#8721), msup(mi, mo(#8242)), mi('x'))", "false"},
      {"is_prescript(child(match, 1))", "mrow(mo(#8722), msup(mi, mn('3')), mi('H', 'e'))", "true"},
      {"script_kind(match)", "msub(mi('x'), mn('1'))", "Script"},
      {"script_kind(match)", "mmultiscripts(mi('x'), mn('1'), none)", "Script"},
      {"script_kind(match)", "munderover(mo(#8721), mi('i'), mi('n'))", "Limit"},
      {"script_kind(match)", "mfrac(mi('x'), mn('1'))", ""},
      {"script_place(child(match, 0))", "msub(mi('x'), mn('1'))", "Base"},
      {"script_place(child(match, 1))", "msub(mi('x'), mn('1'))", "Sub"},
      {"script_place(child(match, 1))", "msup(mi('x'), mn('1'))", "Super"},
      {"script_place(child(match, 2))", "msubsup(mi('x'), mn('1'), mn('2'))", "Super"},
      {"script_place(child(match, 1))", "munderover(mo(#8721), mi('i'), mi('n'))", "Under"},
      {"script_place(child(match, 1))", "mover(mi('x'), mo('^'))", "Over"},
      {"script_place(child(match, 2))", "mmultiscripts(mi('x'), mn('1'), mn('2'), mprescripts, mn('3'), mn('4'))", "Super"},
      {"script_place(child(match, 3))", "mmultiscripts(mi('x'), mn('1'), mn('2'), mprescripts, mn('3'), mn('4'))", ""},
      {"script_place(child(match, 4))", "mmultiscripts(mi('x'), mn('1'), mn('2'), mprescripts, mn('3'), mn('4'))", "Sub"},
      {"script_place(child(match, 1))", "mfrac(mi('x'), mn('1'))", ""},
      {"script_place(match)", "mi('x')", ""},
  };
  // A prescript needs an empty base, something after it and a fitting neighbour before it: '=' or
  // a number passes, while x, ')' and '!' do not. ends_expression climbs out of an mrow when the
  // node is last in it, so a b after the inner mrow makes it false; in mfrac the denominator is no
  // continuation of the numerator. In mmultiscripts script_place does not follow the parity of the
  // index: child 2 is Super, but child 4, the first after mprescripts, is Sub.
  Expect(cases, std::size(cases));
}

TEST_F(SpeechFunctionTreeTest, FractionsAndCellsAreToldByTheirNeighbours) {
  // A mixed fraction needs a whole number before it and a numeric numerator, so 2.5 in front or an
  // a on top fails. The operator #8292 between the two is skipped, which makes the fraction child
  // 2 there, but #215 is not. is_fenced asks for both neighbours and their direction: a table
  // between two closing brackets fails.
  const TreeCase cases[] = {
      {"is_mixed_fraction(child(match, 1))", "mrow(mn('1'), mfrac(mn('1'), mn('4')))", "true"},
      {"is_mixed_fraction(child(match, 2))", "mrow(mn('2'), mo(#8292), mfrac(mn('1'), mn('2')))", "true"},
      {"is_mixed_fraction(child(match, 2))", "mrow(mn('2'), mo(#215), mfrac(mn('1'), mn('2')))", "false"},
      {"is_mixed_fraction(child(match, 1))", "mrow(mn('2', '.', '5'), mfrac(mn('1'), mn('2')))", "false"},
      {"is_mixed_fraction(child(match, 1))", "mrow(mn('1'), mfrac(mi('a'), mn('4')))", "false"},
      {"is_mixed_fraction(child(match, 1))", "mrow(mn('1'), mfrac[line_role=choose](mn('4'), mn('2')))", "false"},
      {"is_mixed_fraction(child(match, 0))", "mrow(mfrac(mn('1'), mn('4')))", "false"},
      {"is_fenced(child(match, 1))", "mrow(mo('('), mtable, mo(')'))", "true"},
      {"is_fenced(child(match, 1))", "mrow(mo(')'), mtable, mo(')'))", "false"},
      {"is_fenced(child(match, 1))", "mrow(mo('('), mtable, mi('x'))", "false"},
      {"is_fenced(child(match, 0))", "mrow(mtable)", "false"},
  };
  Expect(cases, std::size(cases));
}

TEST_F(SpeechFunctionTreeTest, TokenTestsMarkOnlyWhenTheyHold) {
  // is_upper_word wants at least two letters, so a lone A fails. is_roman checks only which
  // letters occur, not their order: IIV passes, and so does an empty mn, where no character speaks
  // against it. The last argument of contains_character and matches is true when case counts.
  // matches compares the whole text, so si does not match sin.
  const TreeCase cases[] = {
      {"is_upper_word(match)", "mi('A', 'B')", "true"},
      {"is_upper_word(match)", "mi('A')", "false"},
      {"is_upper_word(match)", "mi('A', 'b', 'C')", "false"},
      {"is_upper_letter(match)", "mi('Q')", "true"},
      {"is_upper_letter(match)", "mn('Q')", "false"},
      {"is_roman(match)", "mn('M', 'C', 'M', 'X', 'C')", "true"},
      {"is_roman(match)", "mn('I', 'I', 'V')", "true"},
      {"is_roman(match)", "mn('m', 'c', 'm')", "false"},
      {"is_roman(match)", "mn", "true"},
      {"contains_character(match, \"xyz\", false)", "mi('a', 'Y')", "true"},
      {"contains_character(match, \"xyz\", true)", "mi('a', 'Y')", "false"},
      {"contains_character(match, \"xyz\", true)", "mi", "false"},
      {"matches(match, \"unicode\", \"sin\", false)", "mi('S', 'I', 'N')", "true"},
      {"matches(match, \"unicode\", \"sin\", true)", "mi('S', 'I', 'N')", "false"},
      {"matches(match, \"unicode\", \"sin\", true)", "mi('s', 'i')", "false"},
      {"matches(match, \"other\", \"s\", false)", "mi('s')", "false"},
      // Case folds beyond ASCII: Greek and Cyrillic small letters match their capitals.
      {"matches(match, \"unicode\", \"αж\", false)", "mi(#913, #1046)", "true"},
  };
  Expect(cases, std::size(cases));
  Call("is_upper_word(match)", "mi('A', 'B')");
  // Expect looked only at answers, so the call was repeated to leave its tree. The mark goes on
  // the characters #65 and #66, not on the mi that holds them.
  EXPECT_EQ(Tree({u"UpperWord"}), "mi(#65[UpperWord=true], #66[UpperWord=true])");
  Call("is_upper_word(match)", "mi('A', 'b')");
  // A is a capital but carries no mark, because the word as a whole failed.
  EXPECT_EQ(Tree({u"UpperWord"}), "mi(#65, #98)");
  Call("is_roman(match)", "mn('X', 'I')");
  EXPECT_EQ(Tree({u"Roman"}), "mn(#88[Roman=true], #73[Roman=true])");
}

TEST_F(SpeechFunctionTreeTest, NestingLevelsCountFractionsAndRadicals) {
  // Levels build up from the leaves: a token has 0, and an mfrac has one more than the highest of
  // its children. The inner mfrac is 1 and c is 0, so the outer one is 1 + 1 = 2.
  EXPECT_EQ(Call("fraction_nesting_level(match)", "mfrac(mfrac(mi('a'), mi('b')), mi('c'))"), "2");
  EXPECT_EQ(Tree({u"fnl"}), "mfrac[fnl=2](mfrac[fnl=1](mi[fnl=0](#97), mi[fnl=0](#98)), mi[fnl=0](#99))");
  EXPECT_EQ(Call("fraction_nesting_level(match)", "mi('x')"), "0");
  EXPECT_EQ(Tree({u"fnl"}), "mi[fnl=0](#120)");
  // The fraction in the exponent is not passed up through the msup; if it were, the outer mfrac
  // would be 2.
  EXPECT_EQ(Call("fraction_nesting_level(match)", "mfrac(msup(mi('x'), mfrac(mn('1'), mn('2'))), mi('y'))"), "1");
  EXPECT_EQ(Call("fraction_nesting_level(match)", "mrow"), "0");
  EXPECT_EQ(Call("radical_nesting_level(match)", "msqrt(mroot(mi('x'), mn('3')))"), "2");
  // A radical in the base is passed up, so the msup reads 1 without being a radical itself.
  EXPECT_EQ(Call("radical_nesting_level(match)", "msup(msqrt(mi('x')), mn('2'))"), "1");
  EXPECT_EQ(Tree({u"rnl"}), "msup[rnl=1](msqrt[rnl=1](mi[rnl=0](#120)), mn[rnl=0](#50))");
}

TEST_F(SpeechFunctionTreeTest, ScriptStringsNamePositionsAndNestedScripts) {
  const std::string words = "\"\", \"sub\", \"subsub\", \"sup\", \"supsup\"";
  // The call answers the string of the node it is given, here the empty first word. Below it, y in
  // the subscript keeps sub, while z, the superscript inside that subscript, reads subsub sup: the
  // sub is deepened and the new sup appended.
  EXPECT_EQ(Call("create_script_string(match, " + words + ")", "math(msub(mi('x'), msup(mi('y'), mi('z'))))"), "");
  EXPECT_EQ(Tree({u"script_string"}, false),
            "math[script_string=](msub[script_string=](mi[script_string=](#120), msup[script_string=sub]("
            "mi[script_string=sub](#121), mi[script_string=subsub sup](#122))))");
  Call("create_script_string(match, " + words + ")", "math(msubsup(mi('x'), mi('a'), mi('b')), mi('y'))");
  // ssnt names the place of the script that comes next in the same construct: x has sub because a
  // follows, a has sup because b follows, and b has an empty value.
  EXPECT_EQ(Tree({u"ssnt"}, false), "math[ssnt=](msubsup[ssnt=](mi[ssnt=sub](#120), mi[ssnt=sup](#97), mi[ssnt=](#98)), "
                             "mi[ssnt=](#121))");
  Call("create_script_string(match, " + words + ")", "math(mmultiscripts(mi('x'), mi('a'), mi('b'), mprescripts, mi('c')))");
  EXPECT_EQ(Tree({u"script_string"}, false),
            "math[script_string=](mmultiscripts[script_string=](mi[script_string=](#120), mi[script_string=sub](#97), "
            "mi[script_string=sup](#98), mprescripts[script_string=], mi[script_string=sub](#99)))");
  // Empty words are never searched for; the call comes back.
  EXPECT_EQ(Call("create_script_string(match, \"b\", \"\", \"\", \"\", \"\")", "math(msub(mi('x'), msub(mi('y'), mi('z'))))"),
            "b");
  EXPECT_NE(Call("create_script_string(match, \"b\")", "math").find("too few arguments for 'create_script_string'"),
            std::string::npos);
}

TEST_F(SpeechFunctionTreeTest, TokensTakeTheirStylesAndOperatorsStayAsRead) {
  const std::vector<const char16_t*> names = {u"mathvariant"};
  EXPECT_EQ(Call("prepare_tokens(match)",
                 "mrow(mstyle[mathvariant=bold](mi('x'), mi[mathvariant=normal]('y'), mn('2'), mtext('v'), mo('+'), "
                 "mstyle[mathvariant=script](msub(mi('L'), mi('i')))), mi('z'))"),
            "true");
  // The nearest setting wins: y keeps its own normal inside the bold style, and L and i take
  // script from the inner mstyle, even through an msub. The mo takes nothing, and z lies outside
  // both styles.
  EXPECT_EQ(Tree(names, false),
            "mrow(mstyle[mathvariant=bold](mi[mathvariant=bold](#120), mi[mathvariant=normal](#121), "
            "mn[mathvariant=bold](#50), mtext[mathvariant=bold](#118), mo(#43), "
            "mstyle[mathvariant=script](msub(mi[mathvariant=script](#76), mi[mathvariant=script](#105)))), mi(#122))");
  // A style that canonicalisation took away left its mathvariant on what it held.
  Call("prepare_tokens(match)", "mrow(mi[inner_variant=fraktur]('g'), msub[inner_variant=bold](mi('x'), mi('i')))");
  EXPECT_EQ(Tree(names, false), "mrow(mi[mathvariant=fraktur](#103), msub(mi[mathvariant=bold](#120), "
                                "mi[mathvariant=bold](#105)))");
  // The character an ASCII spelling stands for is the mo's operator text, read into the tree.
  Call("prepare_tokens(match)", "mrow(mo('!', '='), mo('-', '>'), mi('<', '='))");
  // Both characters remain separate children in the mo as in the mi, so code that wants the joined
  // operator cannot get it from the children.
  EXPECT_EQ(Tree({}), "mrow(mo(#33, #61), mo(#45, #62), mi(#60, #61))");
}

TEST_F(SpeechFunctionTreeTest, ScriptPositionsAlternateAndRestartAfterPrescripts) {
  // The answer is false even though the tree is annotated, so it cannot be read as a sign of
  // success. The base x and mprescripts get no script_is_sub, and the pair after mprescripts
  // begins with true again.
  EXPECT_EQ(Call("compute_script_position(match)", "mmultiscripts(x, a, b, mprescripts, c, d)"), "false");
  EXPECT_EQ(Tree({u"script_is_sub"}), "mmultiscripts(x, a[script_is_sub=true], b[script_is_sub=false], mprescripts, "
                                      "c[script_is_sub=true], d[script_is_sub=false])");
}

TEST_F(SpeechFunctionTreeTest, TableCellsFollowTheTableModel) {
  const std::vector<const char16_t*> names = {u"row_num", u"col_num"};
  EXPECT_EQ(Call("compute_table_rows_column_indexes(match)", "mtable(mtr(mtd, mtd, mtd))"), "true");
  EXPECT_EQ(Tree(names), "mtable(mtr(mtd[row_num=1;col_num=1], mtd[row_num=1;col_num=2], mtd[row_num=1;col_num=3]))");
  // A cell spanning two rows holds its column in the second row; a column span advances by it.
  Call("compute_table_rows_column_indexes(match)",
       "mtable(mtr(mtd[rowspan=2], mtd[columnspan=2], mtd), mtr(mtd, mtd), mlabeledtr(mtd, mtd))");
  // In row 1 the second cell covers columns 2 and 3, so the next one is 4. In row 2 column 1 is
  // still held from above, which moves the first cell to 2. By row 3 the hold is over, and the
  // first cell of mlabeledtr takes column 1 as in a plain row.
  EXPECT_EQ(Tree(names),
            "mtable(mtr(mtd[row_num=1;col_num=1], mtd[row_num=1;col_num=2], mtd[row_num=1;col_num=4]), "
            "mtr(mtd[row_num=2;col_num=2], mtd[row_num=2;col_num=3]), "
            "mlabeledtr(mtd[row_num=3;col_num=1], mtd[row_num=3;col_num=2]))");
  EXPECT_EQ(Call("compute_table_rows_column_indexes(match)", "mtr(mtd)"), "false");
  EXPECT_EQ(Call("compute_table_rows_column_indexes(match)", "mtable(mtr(mtd[rowspan=99999999]), mtr(mtd))"), "true");
  // The span far exceeds the two rows there are; it only holds column 1 in the second.
  EXPECT_EQ(Tree(names), "mtable(mtr(mtd[row_num=1;col_num=1]), mtr(mtd[row_num=2;col_num=2]))");
}

TEST_F(SpeechFunctionTreeTest, ElementaryMathRowsGetAbsolutePositions) {
  const std::vector<const char16_t*> names = {u"position"};
  EXPECT_EQ(Call("compute_compute_elem_math_attrs_and_normalize(match)",
                 "mlongdiv_node(b_mlongdiv, mn, mn, mn('1'), msrow_node[position=2], e_mlongdiv)"),
            "true");
  // The third mn stands for a row without a wrapper, so it gets an msrow_node with its own
  // bookmarks and position 0. The first two children stay bare, and the row that had position 2
  // keeps it.
  EXPECT_EQ(Tree(names), "mlongdiv_node(b_mlongdiv, mn, mn, msrow_node[position=0](b_msrow, mn(#49), e_msrow), "
                         "msrow_node[position=2], e_mlongdiv)");
  Call("compute_compute_elem_math_attrs_and_normalize(match)",
       "mstack_node(b_mstack, msgroup_node[position=1;shift=2](b_msgroup, msrow_node, msrow_node[position=1], "
       "msline_node, e_msgroup), e_mstack)");
  // A row's place is the group's position, plus shift times its index in the group, plus its own
  // position: 1 for the first, 1 + 2 + 1 = 4 for the second and 1 + 2 * 2 = 5 for the line. The
  // group and its bookmarks are gone, and the rows stand directly in the stack.
  EXPECT_EQ(Tree(names), "mstack_node(b_mstack, msrow_node[position=1], msrow_node[position=4], "
                         "msline_node[position=5], e_mstack)");
  // A group too small to hold its bookmarks stays.
  Call("compute_compute_elem_math_attrs_and_normalize(match)", "mstack_node(b_mstack, msgroup_node(x), e_mstack)");
  EXPECT_EQ(Tree(names), "mstack_node(b_mstack, msgroup_node(x), e_mstack)");
  EXPECT_EQ(Call("compute_compute_elem_math_attrs_and_normalize(match)", "mrow(a)"), "false");
}

TEST_F(SpeechFunctionTreeTest, FencedListsBecomeRowsWithSeparators) {
  const std::vector<const char16_t*> names = {u"offset", u"mathMode"};
  // The answer is the number of children of the new row, bookmarks included: b_mrow, a, mo, b, mo,
  // c and e_mrow make 7. With no items only the two bookmarks remain, hence 2 further down.
  EXPECT_EQ(Call("convert_mfenced_to_mrow(match, \",;\")", "mfenced_node[dfs=4](b_mfenced, a, b, c, e_mfenced)"), "7");
  // offset is the separator's index in the row plus one: the two mo_nodes are children 2 and 4,
  // giving 3 and 5.
  EXPECT_EQ(Tree(names), "mfenced_node(b_mfenced, mrow_node(b_mrow, a, mo_node[offset=3](b_mo, #44[mathMode=true], e_mo), "
                         "b, mo_node[offset=5](b_mo, #59[mathMode=true], e_mo), c, e_mrow), e_mfenced)");
  Call("convert_mfenced_to_mrow(match, \",;\")", "mfenced_node(b_mfenced, a, b, c, d, e_mfenced)");
  // Four items need three separators and only two are given, so the last one, #59, is used again;
  // as child 6 it has offset 7.
  EXPECT_NE(Tree(names).find("mo_node[offset=7](b_mo, #59"), std::string::npos) << Tree(names);
  EXPECT_EQ(Call("convert_mfenced_to_mrow(match, \",\")", "mfenced_node(b_mfenced, a, e_mfenced)"), "3");
  EXPECT_EQ(Call("convert_mfenced_to_mrow(match, \",\")", "mfenced_node(b_mfenced, e_mfenced)"), "2");
  // No separators given: MathML's comma.
  EXPECT_EQ(Call("convert_mfenced_to_mrow(match, \"\")", "mfenced_node(b_mfenced, a, b, e_mfenced)"), "5");
  EXPECT_NE(Tree(names).find("#44"), std::string::npos) << Tree(names);
  EXPECT_EQ(Call("convert_mfenced_to_mrow(match, \",\")", "mrow(a, b)"), "3");
}

}  // namespace
