// mathml/input/MathMLBuild.cpp: the steps from MathML text to a MathML tree.

#include "mathml/input/MathMLBuild.h"

#include <exception>

#include "mathml/input/ElementBehaviorSite.h"
#include "mathml/input/HTMLElement.h"
#include "mathml/input/KvContentHandler.h"
#include "mathml/input/MathMLText.h"
#include "mathml/input/MathTreeBuilder.h"
#include "mathml/input/MathTreeEquation.h"
#include "mathml/input/StreamedBuild.h"
#include "mathml/internal/ElementReading.h"
#include "mathml/tree/MathNode.h"

using Ulvo::CWString;
using Ulvo::IHTMLElement;

IHTMLElement* FindMathElement(IHTMLElement* element) {
  if (element == nullptr) return nullptr;
  CWString name;
  // The "html" and "!" elements are looked through, as is a node whose tag name cannot be read.
  // Whatever else comes first is returned, math or not; BuildMathMLElement does the check for
  // "math".
  if (ElementReading::GetTagName(element, name) && name != u"html" && name != u"!") return element;
  IHTMLElement* found = nullptr;
  ElementReading::ForEachChild(element, [&](IHTMLElement* child) {
    // The child stays alive through its parent's reference.
    if (found == nullptr) found = FindMathElement(child);
  });
  return found;
}

Ulvo::CWString DescribeBesideMath(const Ulvo::MyIHTMLElement& top, const Ulvo::IHTMLElement* math) {
  const auto& children = top.GetChildItems();
  bool found = false;
  // Both sides are compared as IHTMLElement pointers, the type in which the caller holds the math
  // element.
  for (const Ulvo::MyIHTMLElement* child : children) found = found || static_cast<const Ulvo::IHTMLElement*>(child) == math;
  if (!found) return {};
  // Only the first thing found is described, in document order, whether it stands before or after
  // the math element.
  for (const Ulvo::MyIHTMLElement* child : children) {
    if (static_cast<const Ulvo::IHTMLElement*>(child) == math) continue;
    if (!child->IsTextNode()) {
      CWString said(u"a second element <");
      said.Append(child->GetLocalName().data(), static_cast<int>(child->GetLocalName().size()));
      said += u">";
      return said;
    }
    std::u16string_view text = child->GetText();
    const size_t start = text.find_first_not_of(u" \t\r\n");
    if (start == std::u16string_view::npos) continue;
    text = text.substr(start, text.find_last_not_of(u" \t\r\n") + 1 - start);
    // At most 20 units are shown after trimming: a text of 25 gives its first 20 and "...", one of
    // exactly 20 is shown whole.
    const std::u16string_view shown = text.substr(0, 20);
    CWString said(u"the text '");
    said.Append(shown.data(), static_cast<int>(shown.size()));
    if (text.size() > shown.size()) said += u"...";
    said += u"'";
    return said;
  }
  return {};
}

HRESULT BuildMathMLElement(IHTMLElement* element, Ulvo::IElementBehaviorSite* site, bool html,
                           IMathTreeEquation& equation, const Ulvo::CAttributeCollection& ambient,
                           std::shared_ptr<const COpDictFileTable> fileEntries,
                           std::unique_ptr<CMainMathMLNode>& root) {
  // Cleared before the checks, so a caller never finds an older tree beside a failure result.
  root.reset();
  if (element == nullptr) return E_INVALIDARG;
  CWString name;
  if (!ElementReading::GetTagName(element, name) || name != u"math") return E_FAIL;
  try {
    CMathTreeBuilder builder(equation);
    root = builder.Build(element, site, ambient, std::move(fileEntries), html);
  } catch (const std::exception&) {
    // No exception derived from std::exception leaves this function; running out of memory, for
    // one, becomes E_FAIL with a null root.
    root.reset();
    return E_FAIL;
  }
  return S_OK;
}

CMathMLBuildResult BuildMathMLFromText(const CWString& text, IMathTreeEquation& equation,
                                       const Ulvo::CAttributeCollection& ambient,
                                       std::shared_ptr<const COpDictFileTable> fileEntries) {
  CMathMLBuildResult out;
  Ulvo::KvContentHandler* handler = nullptr;
  // Built as it is parsed, as the renderer builds it, into a record of its own: a text that
  // fails to parse adds nothing to the equation.
  CMathTreeEquationRecord record;
  record.host = equation.GetEntityHost();
  // Declared before the holder below and so destroyed after it: the handler keeps a plain pointer
  // to this sink.
  std::unique_ptr<CStreamedMathBuild> streamed;
  try {
    // fileEntries is copied here, not moved, because the build at the end needs it when the math
    // element was not streamed.
    streamed = std::make_unique<CStreamedMathBuild>(record, ambient, fileEntries);
    handler = Ulvo::ParseMathMLUnits(text.View(), streamed.get());
  } catch (const std::exception&) {
    out.result = E_FAIL;
    return out;
  }
  if (handler == nullptr) {
    out.result = kMathMLNoHandler;
    return out;
  }
  CComPtr<Ulvo::KvContentHandler> holder;
  // Attach takes over the reference that ParseMathMLUnits added, without adding another, so every
  // return below releases the handler.
  holder.Attach(handler);
  // ParseMathMLUnits fills in a message for every negative result, so a failed parse ends here,
  // even if the sink has already built part of a tree.
  if (handler->GetParseResult() < 0 && !handler->GetErrorMessage().IsEmpty()) {
    out.result = E_FAIL;
    out.status = kMathMLStatusParseFailed;
    out.message = handler->GetErrorMessage();
    return out;
  }
  IHTMLElement* top = handler->GetRootElement();
  if (top == nullptr) {
    out.result = E_FAIL;
    return out;
  }
  IHTMLElement* math = FindMathElement(top);
  if (math == nullptr) {
    out.result = E_FAIL;
    out.status = kMathMLStatusNoMathElement;
    return out;
  }
  // A math element whose content was streamed is empty in the element tree, so its result must
  // come from the streamed build and not from a second walk.
  if (streamed->Took(math)) {
    out.root = streamed->TakeRoot();
    if (!out.root) {
      out.result = E_FAIL;
      return out;
    }
    // The equation is touched only once a root exists; until then the flags and the count stay in
    // the local record.
    equation.AddContentFlags(record.contentFlags);
    equation.SetNodeCount(record.nodeCount);
    return out;
  }
  // Reached when the sink did not take the element. If the first element is an mrow, say, the sink
  // was never offered it, and BuildMathMLElement answers E_FAIL with no status.
  CComPtr<Ulvo::IElementBehaviorSite> site;
  try {
    site = new Ulvo::FakeIElementBehaviorSite(math);
  } catch (const std::exception&) {
    out.result = E_FAIL;
    return out;
  }
  // The last use of fileEntries, so it can be moved. This path writes to the caller's equation
  // directly, the parse having succeeded.
  out.result = BuildMathMLElement(math, site, false, equation, ambient, std::move(fileEntries), out.root);
  return out;
}
