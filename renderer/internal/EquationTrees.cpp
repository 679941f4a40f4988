// renderer/internal/EquationTrees.cpp: the equation object's calls into the tree builders and
// the MathML writer.

#include "renderer/internal/EquationTrees.h"

#include "renderer/equation/MathMLEquation.h"
#include "renderer/records/AmbientEnvironment.h"
#include "layout/base/MainEqnNode.h"
#include "layout/builders/RenderTreeBuilder.h"
#include "mathml/input/MathMLWriter.h"
#include "mathml/input/MathTreeBuilder.h"
#include "mathml/tree/MathNode.h"

std::unique_ptr<CMainMathMLNode> BuildEquationMathMLTree(CMathMLEquation& equation, Ulvo::IHTMLElement* element,
                                                         Ulvo::IElementBehaviorSite* site,
                                                         const CAmbientEnvironment& environment, bool fromDocument) {
  CMathTreeBuilder builder(equation);
  return builder.Build(element, site, environment, environment.GetOpDictTable(), fromDocument);
}

std::unique_ptr<CMainEqnNode> BuildEquationLayoutTree(CMainMathMLNode& root, bool collect) {
  return std::unique_ptr<CMainEqnNode>(BuildRenderTree(root, collect));
}

bool WriteEquationMathML(CMainMathMLNode& root, Ulvo::CStream& stream, const CMathMLOutputOptions& options) {
  CMathMLNode* math = root.GetFirstChild();
  return math == nullptr || WriteMathML(*math, stream, options);
}
