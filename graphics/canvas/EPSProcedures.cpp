// graphics/canvas/EPSProcedures.cpp: the texts of the EPS canvas's PostScript procedures:
// rounding moves and lines (0), line width (1), sloped bars (2), ellipses (3), the long-division
// bracket (4), the radical sign (5), font selection (6, 8, 10), glyph shows (7), synthetic bold
// (9) and custom colours with their level 1 fallbacks (11).

#include "graphics/internal/EPSProcedures.h"

namespace Ulvo::Internal {

namespace {

// ORDER EPS PROCEDURES: the texts and the needs below.
constexpr const char* kProcedures[kEPSProcedureCount] = {
    // 0
    "/bdef {bind def} bind def\n"
    "/xdef {exch def} bdef\n"
    "/rndpos { transform round exch round exch itransform } bdef\n"
    "/rndvec { dtransform round exch round exch idtransform } bdef\n"
    "/rnddist { 0 rndvec pop } bdef\n"
    "/rndmvto { rndpos moveto } bdef\n"
    "/rndlnto { rndpos lineto } bdef\n"
    ,
    // 1
    "/thick 0 def\n"
    "/th { dup setlinewidth /thick xdef } bdef\n"
    ,
    // 2
    "/stb { newpath rndmvto 0 setlinewidth 2 copy rlineto } bdef\n"
    "/enb { rlineto neg exch neg exch rlineto closepath fill } bdef\n"
    "/hb { stb 0 thick enb } bdef\n"
    "/vb { stb thick 0 enb } bdef\n"
    ,
    // 3
    "/ellipse {\n"
    "newpath\n"
    "matrix currentmatrix\n"
    "5 1 roll\n"
    "translate scale\n"
    "0 0 1 0 360 arc\n"
    "setmatrix\n"
    "} bdef\n"
    ,
    // 4
    "/ldiv {\n"
    "dup setlinewidth\n"
    "3 index 0.03 3 index mul sub \n"
    "3 index 0.22 7 index mul sub rndmvto\n"
    "1 index 1000 6 index 2 index div 1163 mul\n"
    "/Symbol f3 (\\051) show\n"
    ".01 2 index mul dup 5 index add\n"
    "4 index 7 index sub 3 index 0.5 mul add rndmvto\n"
    "6 index exch sub 0 rlineto stroke\n"
    "pop pop pop pop pop pop\n"
    "} bdef\n"
    ,
    // 5
    "/dist {\n"
    "3 -1 roll sub dup mul\n"
    "3 1 roll exch sub dup mul\n"
    "add sqrt\n"
    "} bdef\n"
    "/sqr {\n"
    "50 dict begin\n"
    "rnddist /checkWidth exch def\n"
    "rndpos /bottom exch def /right exch def\n"
    "rndpos /top exch def /left exch def\n"
    "/tickThick thick .7 mul def\n"
    "/downThick thick 1.8 mul def\n"
    "/dv bottom top sub def\n"
    "/vTickStart bottom dv .330 mul sub def\n"
    "/vTickEnd bottom dv .400 mul sub def\n"
    "/hTickEnd left thick 2.8 mul add def\n"
    "/hBottom left checkWidth .550 mul add def\n"
    "/pt0h left def\n"
    "/pt0v vTickStart def\n"
    "/pt1h hTickEnd def\n"
    "/pt1v vTickEnd def\n"
    "/pt3h left checkWidth add def\n"
    "/pt3v top def\n"
    "/pt4h right def\n"
    "/pt4v top def\n"
    "/pt5h right def\n"
    "/pt5v top thick add def\n"
    "/pt8h hBottom def\n"
    "/pt8v bottom def\n"
    "/pth pt8h downThick pt8h pt8v pt1h pt1v dist mul pt8v pt1v sub div add def\n"
    "/ptv pt8v def\n"
    "/slope83 pt8v pt3v sub pt8h pt3h sub div def\n"
    "/slope21 ptv pt1v sub pth pt1h sub div def\n"
    "/pt2h slope83 pt3h mul pt3v sub pt1v add slope21 pt1h mul sub slope83 slope21 sub div def\n"
    "/pt2v slope83 pt2h pt3h sub mul pt3v add def\n"
    "/pt7h pt8h pt8h pt8v pt3h pt3v dist thick mul pt8v pt3v sub div add def\n"
    "/pt7v pt8v def\n"
    "/pt6h pt7h pt5v pt7v sub slope83 div add def\n"
    "/pt6v pt5v def\n"
    "/len10 pt1h pt1v pt0h pt0v dist def\n"
    "/pt10h tickThick pt0v pt1v sub mul len10 div pt0h add def\n"
    "/pt10v tickThick pt1h pt0h sub mul len10 div pt0v add def\n"
    "/slope01 pt0v pt1v sub pt0h pt1h sub div def\n"
    "/pt9h slope21 pt8h mul slope01 pt10h mul sub pt8v sub pt10v add slope21 slope01 sub div def\n"
    "/pt9v pt8v slope21 pt9h pt8h sub mul add def\n"
    "currentlinewidth 0 setlinewidth\n"
    "newpath\n"
    "pt0h pt0v moveto\n"
    "pt1h pt1v lineto\n"
    "pt2h pt2v lineto\n"
    "pt3h pt3v lineto\n"
    "pt4h pt4v lineto\n"
    "pt5h pt5v lineto\n"
    "pt6h pt6v lineto\n"
    "pt7h pt7v lineto\n"
    "pt8h pt8v lineto\n"
    "pt9h pt9v lineto\n"
    "pt10h pt10v lineto\n"
    "fill\n"
    "setlinewidth\n"
    "end\n"
    "} bdef\n"
    ,
    // 6
    "/fs 0 def\n"
    "/sf {exch dup /fs xdef dup neg matrix scale makefont setfont} bdef\n"
    "/f1 {findfont dup /cf xdef sf} bdef\n"
    "/ns {cf sf} bdef\n"
    ,
    // 7
    "/gs {{glyphshow} forall} bdef\n"
    ,
    // 8
    "/f2 {findfont matrix dup 2 .22 put makefont dup /cf xdef sf} bdef\n"
    ,
    // 9
    "/bshow {dup gsave show grestore fs 56 div 0 rmoveto show} bdef\n"
    "/bgs {dup gsave gs grestore fs 56 div 0 rmoveto gs} bdef\n"
    ,
    // 10
    "/f3 {findfont 3 -1 roll .01 mul 3 -1 roll .01 mul matrix scale\n"
    "makefont dup /cf xdef sf} bdef\n"
    ,
    // 11
    "/L1? {/languagelevel where {pop languagelevel 2 lt}{true} ifelse} bdef\n"
    "/MakeReadOnlyArray {/packedarray where {pop packedarray}{array astore readonly} ifelse} bdef\n"
    "/findcmykcustomcolor where {pop} {\n"
    "/findcmykcustomcolor {5 MakeReadOnlyArray} bdef\n"
    "} ifelse\n"
    "/setcustomcolor where {pop} {\n"
    "L1? {\n"
    "/setcustomcolor {\n"
    "exch aload pop pop\n"
    "4 { 4 index mul 4 1 roll } repeat\n"
    "5 -1 roll pop\n"
    "setcmykcolor\n"
    "} bdef\n"
    "}{\n"
    "/setcustomcolor {\n"
    "exch\n"
    "[ exch /Separation exch dup 4 get exch /DeviceCMYK exch\n"
    "0 4 getinterval\n"
    "[ exch /dup load exch cvx {mul exch dup}\n"
    "/forall load /pop load dup] cvx\n"
    "] setcolorspace setcolor\n"
    "} bdef\n"
    "} ifelse\n"
    "} ifelse\n"
    "/ik 0 def /iy 0 def /im 0 def /ic 0 def\n"
    "/imagetint {ic .3 mul im .59 mul iy .11 mul ik add add add dup 1 gt{pop 1}if} bdef\n"
    "/setcmykcolor where {pop} {\n"
    "/setcmykcolor {\n"
    "/ik xdef /iy xdef /im xdef /ic xdef\n"
    "imagetint 1 exch sub setgray\n"
    "} bdef\n"
    "} ifelse\n"

};

// Row n lists the procedures that text n calls, ended by -1. The braces leave the unused columns
// at 0, so the -1 matters: without it a reader would take the padding for procedure 0. Three
// columns hold at most two needs and the terminator. No row names 0, although the other texts use
// its bdef while they are being defined, so text 0 must be in the document before them.
constexpr int kNeeds[kEPSProcedureCount][3] = {
    {-1}, {-1}, {-1}, {-1}, {10, -1}, {1, -1}, {-1}, {-1}, {6, -1}, {6, 7, -1}, {6, -1}, {-1},
};

}  // namespace

// The pointer leads to a string literal, which lives as long as the program, so the caller neither
// frees nor copies it. The number is the position in kProcedures, and kNeeds is indexed by the
// same number: a text inserted in the middle shifts both tables and every need that refers to a
// later one.
const char* GetEPSProcedure(int n) {
  // A number outside the table, such as the terminator -1, gives an empty string and not null, so
  // appending the result adds nothing. If the count is raised without a new text, the added entry
  // is a null pointer, because the language fills the rest of the array with nulls.
  return n >= 0 && n < kEPSProcedureCount ? kProcedures[n] : "";
}

// Callers get no length and must read up to the -1. For n = 9 they see 6, 7, -1; for n = 3 they
// see -1 at once.
const int* GetEPSProcedureNeeds(int n) {
  // Static storage keeps this array alive after the return; the pointer to an ordinary local array
  // would dangle.
  static constexpr int kNone[] = {-1};
  // An unknown number gets a list that holds just the terminator, so a loop over the needs works
  // without a null test.
  return n >= 0 && n < kEPSProcedureCount ? kNeeds[n] : kNone;
}

}  // namespace Ulvo::Internal
