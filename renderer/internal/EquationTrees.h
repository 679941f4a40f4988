// renderer/internal/EquationTrees.h: what the equation object asks of the document model and
// the layout engine: the MathML tree of a math element, the layout tree of a MathML tree, and
// the MathML text of a tree. Each throws when it cannot do its work; the equation object turns
// that into its result codes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "renderer/equation/MathMLOutputOptions.h"

namespace Ulvo {
class CStream;
class CWString;
struct IHTMLElement;
struct IElementBehaviorSite;
}  // namespace Ulvo

class CAmbientEnvironment;
class CMainEqnNode;
class CMainMathMLNode;
class CMathMLEquation;

/// The MathML tree of a math element, its root copying the environment's attributes and
/// sharing its operator dictionary file table; the equation receives the node count.
/// `fromDocument` is set when the element comes from a caller's document, not from text.
std::unique_ptr<CMainMathMLNode> BuildEquationMathMLTree(CMathMLEquation& equation, Ulvo::IHTMLElement* element,
                                                         Ulvo::IElementBehaviorSite* site,
                                                         const CAmbientEnvironment& environment, bool fromDocument);
/// Receives one status message (code, text).
using FValidationReport = std::function<void(int32_t, std::unique_ptr<Ulvo::CWString>)>;
/// The layout tree of a MathML tree, not laid out, or null when none can be made; it keeps
/// status messages when `collect` is set: the marked errors, then the root's repairs.
std::unique_ptr<CMainEqnNode> BuildEquationLayoutTree(CMainMathMLNode& root, bool collect);
/// The same validation messages, in the same order, for a tree that gets no layout.
void ReportValidationMessages(CMainMathMLNode& root, const FValidationReport& report);
/// The tree's MathML text (the math element and below) into the stream; false when a write
/// to the stream failed.
bool WriteEquationMathML(CMainMathMLNode& root, Ulvo::CStream& stream, const CMathMLOutputOptions& options);
