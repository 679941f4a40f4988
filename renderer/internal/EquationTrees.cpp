// renderer/internal/EquationTrees.cpp: the equation object's calls into the tree builders and
// the MathML writer.

#include "renderer/internal/EquationTrees.h"

#include "renderer/equation/MathMLEquation.h"
#include "renderer/records/AmbientEnvironment.h"
#include "layout/base/MainEqnNode.h"
#include "mathml/input/MathTreeBuilder.h"
#include "mathml/tree/MathNode.h"

#include <stdexcept>

std::unique_ptr<CMainMathMLNode> BuildEquationMathMLTree(CMathMLEquation& equation, Ulvo::IHTMLElement* element,
                                                         Ulvo::IElementBehaviorSite* site,
                                                         const CAmbientEnvironment& environment, bool fromDocument) {
  CMathTreeBuilder builder(equation);
  return builder.Build(element, site, environment, environment.GetOpDictTable(), fromDocument);
}

std::unique_ptr<CMainEqnNode> BuildEquationLayoutTree(CMainMathMLNode&, bool) {
  throw std::runtime_error("the layout tree builder is not available");
}

void WriteEquationMathML(const CMainMathMLNode&, Ulvo::CStream&, const CMathMLOutputOptions&) {
  throw std::runtime_error("the MathML writer is not available");
}
