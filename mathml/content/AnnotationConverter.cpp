// mathml/content/AnnotationConverter.cpp: annotations of a semantics element and declarations.
// A presentation annotation is shown in place of the content it annotates, which is kept hidden;
// any other annotation is kept hidden itself.

#include "mathml/content/ElementConverters.h"

#include "mathml/content/ContentConversion.h"

#include "mathml/content/ContentOperations.h"
#include "mathml/dictionaries/AttrKeywords.h"
#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/input/IHTMLElement.h"
#include "mathml/tree/ContentNodes.h"
#include "mathml/values/ScalarAttrVal.h"

#include "framework/text/BStr.h"

#include "platform/ComWrappers.h"

#include <string_view>

namespace {

bool EqualsIgnoringAsciiCase(std::u16string_view text, std::u16string_view expected) {
  if (text.size() != expected.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t a = text[i];
    char16_t b = expected[i];
    if (a >= u'A' && a <= u'Z') a = static_cast<char16_t>(a - u'A' + u'a');
    if (b >= u'A' && b <= u'Z') b = static_cast<char16_t>(b - u'A' + u'a');
    if (a != b) return false;
  }
  return true;
}

bool IsPresentationAnnotation(const CMathMLNode* node) {
  if (node->GetTag() != &TagKw::AnnotationXml) return false;
  const Ulvo::CStringAttrVal* encoding = nullptr;
  node->LookupAttributeAs(&Ulvo::AttrKw::Encoding, encoding);
  return encoding != nullptr && EqualsIgnoringAsciiCase(encoding->GetText().View(), u"MathML-Presentation");
}

// The element tree's markup of the annotation's content, escaped and with its attributes. The
// element is the one the node was built from, or null to find it through the tree's site.
void KeepForeignMarkup(CMathMLNode* node, Ulvo::IHTMLElement* source) {
  CComPtr<Ulvo::IHTMLElement> element;
  if (source != nullptr) {
    element = source;
  } else {
    element.Attach(node->GetHTMLElement());
  }
  if (element == nullptr) return;
  CComBSTR markup;
  if (FAILED(element->get_innerHTML(&markup))) return;
  Ulvo::CWString text;
  Ulvo::BstrToWString(static_cast<BSTR>(markup), text);
  // The white space around the markup is the writer's indentation; kept, it would grow with
  // every round trip.
  std::u16string_view view = text.View();
  const auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; };
  while (!view.empty() && blank(view.front())) view.remove_prefix(1);
  while (!view.empty() && blank(view.back())) view.remove_suffix(1);
  node->SetText(Ulvo::CWString(view));
}

}  // namespace

bool IsHiddenAnnotation(const CMathMLNode* node) {
  const CTagKeyword* tag = node->GetTag();
  return tag == &TagKw::Annotation || (tag == &TagKw::AnnotationXml && !IsPresentationAnnotation(node));
}

CMathMLNode* HideAnnotation(CMathMLNode* node, Ulvo::IHTMLElement* element) {
  auto* hidden = new CContentPlaceholder(CMathMLNode::kFromConversion);
  if (node->GetTag() == &TagKw::AnnotationXml && node->GetFirstChild() == nullptr) KeepForeignMarkup(node, element);
  if (const Ulvo::CAttrValue* id = node->GetOwnAttributes().Find(&Ulvo::AttrKw::Id)) {
    hidden->GetOwnAttributes().Set(&Ulvo::AttrKw::Id, id->Clone());
  }
  node->GetParent()->ReplaceChild(node, hidden);
  hidden->SetContentLink(node);
  return hidden;
}

CMathMLNode* ConvertAnnotation(CMathMLNode* node) {
  if (IsPresentationAnnotation(node)) {
    CMathMLNode* row = NewRow();
    MoveChildren(node, row, 0, -1);
    CMathMLNode* parent = node->GetParent();
    CMathMLNode* annotated = parent != nullptr ? parent->GetFirstChild() : nullptr;
    if (annotated != nullptr && annotated != node) {
      auto* hidden = new CContentPlaceholder(CMathMLNode::kFromConversion);
      parent->ReplaceChild(annotated, hidden);
      AppendChild(hidden, annotated);
    }
    return row;
  }
  auto* hidden = new CContentPlaceholder(CMathMLNode::kFromConversion);
  if (node->GetTag() == &TagKw::AnnotationXml && node->GetFirstChild() == nullptr) KeepForeignMarkup(node, nullptr);
  MoveChildren(node, hidden, 0, -1);
  return hidden;
}
