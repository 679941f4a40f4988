// renderer/internal/EquationTrees.cpp: the equation object's calls into the tree builders and
// the MathML writer.

#include "renderer/internal/EquationTrees.h"

#include "renderer/equation/MathMLEquation.h"
#include "renderer/records/AmbientEnvironment.h"
#include "layout/base/MainEqnNode.h"
#include "layout/base/RenderAttrKeys.h"
#include "layout/builders/RenderTreeBuilder.h"
#include "layout/builders/StructureBuilders.h"
#include "mathml/input/MathMLWriter.h"
#include "mathml/input/MathTreeBuilder.h"
#include "mathml/tree/ErrorNode.h"
#include "mathml/tree/MathNode.h"
#include "renderer/equation/RenderStatus.h"

#include <vector>

std::unique_ptr<CMainMathMLNode> BuildEquationMathMLTree(CMathMLEquation& equation, Ulvo::IHTMLElement* element,
                                                         Ulvo::IElementBehaviorSite* site,
                                                         const CAmbientEnvironment& environment, bool fromDocument) {
  CMathTreeBuilder builder(equation);
  return builder.Build(element, site, environment, environment.GetOpDictTable(), fromDocument);
}

namespace {

// The elements whose attribute errors no merror reports keep their place in the tree: their
// messages go out in the order of the tree; with a layout each is drawn in the error colour
// (unless it names its own) and the image gets the error frame.
class CAttributeErrorMarker final : public TTreeNode<CMathMLNode>::CVisitor {
 public:
  CAttributeErrorMarker(CMainEqnNode* layout, const FValidationReport* report) : m_layout(layout), m_report(report) {}

  bool VisitEnter(CMathMLNode*) override { return true; }

  bool VisitLeave(CMathMLNode* node) override {
    if (!CMathTreeBuilder::IsMarkedInPlace(*node)) return true;
    std::vector<CMathMLError> messages;
    CMathTreeBuilder::GetAttributeErrorMessages(*node, messages);
    if (messages.empty()) return true;
    if (m_report != nullptr) {
      for (const CMathMLError& message : messages) {
        auto text = std::make_unique<Ulvo::CWString>();
        message.FormatMessage(*text);
        (*m_report)(kStatusValidationError, std::move(text));
      }
    }
    if (m_layout == nullptr) return true;
    MarkInErrorColor(*node);
    m_layout->SetBool(RenderAttr::BkgndFrame, true);
    m_layout->SetColor(RenderAttr::BkgndFrameColor, kErrorColorRef);
    return true;
  }

 private:
  // A table row or cell has no layout node of its own: what it holds is drawn in the colour.
  static void MarkInErrorColor(CMathMLNode& node) {
    CEqnNode* eqn = node.GetEqnNode();
    if (eqn == nullptr) {
      for (CMathMLNode* child = node.GetFirstChild(); child != nullptr; child = child->GetNext()) {
        MarkInErrorColor(*child);
      }
      return;
    }
    const CEqnNode* owner = nullptr;
    if (eqn->FindRenderAttr(RenderAttr::TextColor, owner) == nullptr || owner != eqn) {
      eqn->SetColor(RenderAttr::TextColor, kErrorColorRef);
    }
  }

  CMainEqnNode* m_layout;
  const FValidationReport* m_report;
};

// Drawn as mended, with nothing to mark them: said after the marked errors, once per kind
// with the number of places, as a long row may repeat one a million times.
void ReportRepairs(const CMainMathMLNode& root, const FValidationReport& report) {
  const std::vector<CMathMLError>& repairs = root.GetRepairs();
  const std::vector<uint32_t>& counts = root.GetRepairPlaces();
  std::vector<bool> said(repairs.size(), false);
  for (size_t i = 0; i < repairs.size(); ++i) {
    if (said[i]) continue;
    size_t places = 0;
    for (size_t j = i; j < repairs.size(); ++j) {
      if (said[j] || repairs[j].GetCode() != repairs[i].GetCode()) continue;
      said[j] = true;
      places += counts[j];
    }
    auto text = std::make_unique<Ulvo::CWString>();
    repairs[i].FormatMessage(*text);
    if (places > 1) text->AppendFormat(u" (%d places)", static_cast<int>(places));
    // Markup typed as a token's text is valid MathML: no error, whichever way it is read.
    const uint32_t code = repairs[i].GetCode();
    const bool valid = code == CMathMLError::kMarkupAsText || code == CMathMLError::kMarkupKeptAsText;
    report(valid ? kStatusMarkupAsText : kStatusValidationError, std::move(text));
  }
}

// The errors each repair merror holds, which the layout's build reports as it meets them.
class CRepairErrorReporter final : public TTreeNode<CMathMLNode>::CVisitor {
 public:
  explicit CRepairErrorReporter(const FValidationReport& report) : m_report(report) {}

  bool VisitEnter(CMathMLNode* node) override {
    const auto* repair = dynamic_cast<const CMerrorNode*>(node);
    if (repair == nullptr || node->GetOrigin() != CMathMLNode::kFromRepair) return true;
    for (const CMathMLError& error : repair->GetErrors()) {
      auto text = std::make_unique<Ulvo::CWString>();
      error.FormatMessage(*text);
      m_report(kStatusValidationError, std::move(text));
    }
    return true;
  }
  bool VisitLeave(CMathMLNode*) override { return true; }

 private:
  const FValidationReport& m_report;
};

}  // namespace

void ReportValidationMessages(CMainMathMLNode& root, const FValidationReport& report) {
  CRepairErrorReporter repairs(report);
  root.Accept(repairs);
  CAttributeErrorMarker marker(nullptr, &report);
  root.Accept(marker);
  ReportRepairs(root, report);
}

std::unique_ptr<CMainEqnNode> BuildEquationLayoutTree(CMainMathMLNode& root, bool collect) {
  std::unique_ptr<CMainEqnNode> layout(BuildRenderTree(root, collect));
  if (layout != nullptr) {
    const FValidationReport report = [&layout](int32_t code, std::unique_ptr<Ulvo::CWString> text) {
      layout->ReportMessage(code, std::move(text));
    };
    CAttributeErrorMarker marker(layout.get(), &report);
    root.Accept(marker);
    ReportRepairs(root, report);
  }
  return layout;
}

bool WriteEquationMathML(CMainMathMLNode& root, Ulvo::CStream& stream, const CMathMLOutputOptions& options) {
  CMathMLNode* math = root.GetFirstChild();
  return math == nullptr || WriteMathML(*math, stream, options);
}
