// fuzz/MarkupFuzz.cpp: input documents as the document program reads them: a file parsed in
// mode 0 and, when that fails, again in mode 2; then every element's attributes are read, math
// elements get their text and image attributes, and the tree is normalised and written back.

#include "framework/files/HTMLElementNode.h"
#include "framework/files/HTMLNode.h"
#include "framework/text/NullStream.h"
#include "framework/text/String.h"
#include "fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

using namespace Ulvo;

class CAttributeVisitor : public CHTMLNode::CVisitor {
 public:
  bool VisitElement(CHTMLElementNode& element, CHTMLNode*&) override {
    CString name;
    CString value;
    int count = element.GetAttributeCount();
    for (int i = 0; i < count; ++i) element.GetAttributeAt(i, name, value);
    if (element.NameMatches("math", true)) {
      element.GetAttribute("display", value);
      element.SetAttribute("alttext", "\"x plus one\"");
      element.SetAttribute("altimg", "img/eq1.png");
      return false;
    }
    return true;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Fuzz::CScratchFile file(".xhtml");
  const CFSPath& path = file.Rewrite(data, size);
  auto document = std::make_unique<CHTMLDocumentNode>();
  if (document->ParseFile(kParseXML, path).Failed()) {
    document = std::make_unique<CHTMLDocumentNode>();
    if (document->ParseFile(kParseHTML, path).Failed()) return 0;
  }
  CAttributeVisitor visitor;
  document->Accept(visitor);
  // Into nothing but through the text layer, as into a file (a memory stream's growth by 1,000
  // bytes would make a long document the writer's cost).
  CNullStream out;
  out.SetTextEncoding(CStream::kUtf8);
  document->Write(out);
  std::unique_ptr<CHTMLNode> copy(document->DeepClone(true));
  copy->Normalize();
  copy->ToText();
  return 0;
}
