// layout/base/LayoutDump.h: a text picture of a layout tree, one line per node with its class,
// box, origin, advance and own render attributes, indented by depth. Tests compare layouts with
// it; it is also handy when looking into a layout by hand.
#pragma once

#include <string>

class CEqnNode;
struct CRenderAttrValue;

/// Lines of the form
///   CMainEqnNode [0 -8 24 20] origin (0 12) advance 24 {FontSize=12pt}
/// with two blanks of indentation per level; attributes in list order, none without braces.
std::string DumpLayoutTree(const CEqnNode& root);
/// One node's line, without indentation or line end.
std::string DumpLayoutNode(const CEqnNode& node);
/// "Name=value" of one entry.
std::string DumpRenderAttr(const CRenderAttrValue& entry);
