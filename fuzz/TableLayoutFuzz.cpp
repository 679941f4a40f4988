// fuzz/TableLayoutFuzz.cpp: MathML text (UTF-8), meant to hold tables, built into the MathML tree
// and the layout tree and laid out at break widths of no limit, 300 and 20 px, with messages
// collected. Spans, labels, list attributes, frames, nested tables and alignment groups meet the
// table builder, the table layout and group alignment; no fonts are set up, so characters are
// empty boxes and each input runs quickly.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "framework/text/String.h"
#include "layout/base/LayoutDriver.h"
#include "layout/base/MainEqnNode.h"
#include "layout/builders/RenderTreeBuilder.h"
#include "mathml/input/MathMLBuild.h"
#include "mathml/input/MathTreeEquation.h"
#include "mathml/tree/MathNode.h"
#include "mathml/values/AttributeCollection.h"
#include "mathml/values/Distance.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace Ulvo;
  CWString text;
  text.AssignMultiByte(reinterpret_cast<const char*>(data), static_cast<int>(size), CWString::kUtf8);
  CMathTreeEquationRecord equation;
  CMathMLBuildResult built = BuildMathMLFromText(text, equation, CAttributeCollection());
  if (built.root == nullptr) return 0;
  std::unique_ptr<CMainEqnNode> layout(BuildRenderTree(*built.root, true));
  if (layout == nullptr) return 0;
  for (const double width : {0.0, 300.0, 20.0}) {
    layout->SetLaidOut(false);
    layout->ResetSubtreeLayout();
    LayoutRenderTree(*layout, CDistance(width, &CDistanceUnit::kPx), 96);
  }
  // The layout tree goes before the MathML tree it points into.
  layout.reset();
  return 0;
}
