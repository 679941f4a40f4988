// layout/builders/BuilderMaps.h: the translations of MathML enumeration values into the codes
// the layout's render attributes hold. Each takes the MathML value (its enumeration number) and
// answers the render code.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace Ulvo {
class CAttrValue;
template <class T>
class TListAttrVal;
template <class E>
class TEnumAttrVal;
class CGroupAlign;
}  // namespace Ulvo

/// linebreak: auto 5, newline and indentingnewline 0, nobreak 1, goodbreak 2, badbreak 3,
/// qxi-linebreakop 4, other 5.
int32_t MapLineBreak(uint32_t linebreak);
/// linebreakstyle: before 0, after 1, duplicate 2, infixlinebreakstyle the infix value (before
/// 4, after 5, duplicate 6, other 3), other 7. `infix` is the infixlinebreakstyle found, or null.
int32_t MapLineBreakStyle(uint32_t linebreakstyle, const Ulvo::CAttrValue* infix);
/// indentalign: auto 0, left 1, center 2, right 3, id 4, qxi-linebreakop 5, indentstyle 6,
/// other 7.
int32_t MapIndentAlign(uint32_t indentalign);
/// Row alignment: top 0 ... axis 4 unchanged, other 3.
int32_t MapRowAlign(uint32_t align);
/// Column alignment: left 0, center 1, right 2 unchanged, other 4.
int32_t MapColumnAlign(uint32_t align);
/// Group alignment: left 0 ... decimalpoint 3 unchanged, other 4.
int32_t MapGroupAlign(uint32_t align);
/// edge: left 0, right 2, other 4.
int32_t MapEdge(uint32_t edge);
/// Line style: none 0 ... dotted 3 unchanged, other 0.
int32_t MapLineStyle(uint32_t style);
/// A column width value: auto 1, fit 2, an explicit length 0, a named space 3-9; 0 for a value
/// of another class.
int32_t MapColumnWidth(const Ulvo::CAttrValue& value);
/// The pseudo-unit (reference dimension) of an mpadded value; -1 for a value of another class.
int32_t GetPadUnit(const Ulvo::CAttrValue& value);

/// The list's group alignments mapped by MapGroupAlign, in order; null for a value that is not
/// such a list. Reads only inside the list.
std::unique_ptr<std::vector<int32_t>> MakeGroupAlignList(const Ulvo::CAttrValue& list);
