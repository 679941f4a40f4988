// renderer/internal/EquationTrees.cpp: the equation object's calls into the tree builders and
// the MathML writer.

#include "renderer/internal/EquationTrees.h"

#include "layout/base/MainEqnNode.h"
#include "mathml/tree/MathNode.h"

#include <stdexcept>

std::unique_ptr<CMainMathMLNode> BuildEquationMathMLTree(CMathMLEquation&, Ulvo::IHTMLElement*,
                                                         Ulvo::IElementBehaviorSite*, const CAmbientEnvironment&,
                                                         bool) {
  throw std::runtime_error("the MathML tree builder is not available");
}

std::unique_ptr<CMainEqnNode> BuildEquationLayoutTree(CMainMathMLNode&, bool) {
  throw std::runtime_error("the layout tree builder is not available");
}

void WriteEquationMathML(const CMainMathMLNode&, Ulvo::CStream&, const CMathMLOutputOptions&) {
  throw std::runtime_error("the MathML writer is not available");
}
