// tools/mmlcat/MmlCat.cpp: reads UTF-8 MathML text from a file or standard input and prints
// what text input makes of it: --wrap the wrapped document, --tree (the default) the element
// tree, one node per line. A parse failure prints the message on standard error, exit 1.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "framework/text/String.h"
#include "mathml/input/HTMLElement.h"
#include "mathml/input/KvContentHandler.h"
#include "mathml/input/MathMLText.h"
#include "mathml/input/MathTreeDump.h"
#include "platform/ComWrappers.h"

namespace {

using namespace Ulvo;

constexpr const char kUsage[] =
    "usage: mmlcat [--wrap | --tree] [FILE]\n"
    "  Reads UTF-8 MathML text from FILE or, without one (or for \"-\"), from standard input.\n"
    "  --wrap  prints the document the text is parsed as\n"
    "  --tree  prints the element tree, one node per line, two blanks per level (default)\n";

bool ReadAll(std::FILE* file, std::string& out) {
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) out.append(buffer, n);
  return !std::ferror(file);
}

std::string Utf8(std::u16string_view text) {
  CString narrow;
  narrow.AssignWide(text.data(), static_cast<int>(text.size()));
  return std::string(narrow.GetText(), static_cast<size_t>(narrow.GetLength()));
}

std::string Take(BSTR bstr) {
  CComBSTR owner;
  owner.Attach(bstr);
  return Utf8(std::u16string_view(bstr ? bstr : u"", owner.Length()));
}

std::string Quoted(const std::string& text) { return QuoteText(text); }

// Through the interfaces the tree builder reads.
void PrintNode(std::string& out, IHTMLElement* element, int level) {
  out.append(2 * static_cast<size_t>(level), ' ');
  CComPtr<IHTMLDOMNode> node;
  element->QueryInterface(IID_IHTMLDOMNode, reinterpret_cast<void**>(&node));
  LONG type = 0;
  node->get_nodeType(&type);
  if (type == 3) {
    CComPtr<IHTMLDOMTextNode> text;
    node->QueryInterface(IID_IHTMLDOMTextNode, reinterpret_cast<void**>(&text));
    BSTR data = nullptr;
    text->get_data(&data);
    out += Quoted(Take(data)) + "\n";
    return;
  }
  BSTR text = nullptr;
  element->get_tagName(&text);
  out += Take(text);
  element->GetNamespaceURI(&text);
  std::string uri = Take(text);
  if (!uri.empty()) out += " [" + uri + "]";
  CComPtr<IHTMLAttributeCollection> attributes;
  node->get_attributes(&attributes);
  LONG count = 0;
  attributes->get_length(&count);
  for (LONG i = 0; i < count; ++i) {
    CComVariant index(int32_t{i});
    CComPtr<IDispatch> item;
    CComPtr<IHTMLDOMAttribute> attribute;
    if (FAILED(attributes->item(&index, &item)) || FAILED(item.QueryInterface(IID_IHTMLDOMAttribute, &attribute))) {
      continue;
    }
    attribute->get_nodeName(&text);
    CComVariant value;
    attribute->get_nodeValue(&value);
    out += " " + Take(text) + "=" + Quoted(Utf8(std::u16string_view(value.bstrVal, SysStringLen(value.bstrVal))));
  }
  out += "\n";
  CComPtr<IHTMLElementCollection> children;
  element->get_children(&children);
  children->get_length(&count);
  for (LONG i = 0; i < count; ++i) {
    CComPtr<IDispatch> item;
    CComPtr<IHTMLElement> child;
    if (SUCCEEDED(children->item(CComVariant(int32_t{i}), CComVariant(), &item)) &&
        SUCCEEDED(item.QueryInterface(IID_IHTMLElement, &child))) {
      PrintNode(out, child, level + 1);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  bool wrap = false;
  const char* path = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--wrap") {
      wrap = true;
    } else if (arg == "--tree") {
      wrap = false;
    } else if (arg == "-h" || arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if ((arg.size() > 1 && arg[0] == '-') || path) {
      std::fprintf(stderr, "mmlcat: unexpected argument \"%s\"\n%s", argv[i], kUsage);
      return 2;
    } else {
      path = argv[i];
    }
  }

  std::string bytes;
  bool fromStdin = !path || std::strcmp(path, "-") == 0;
  std::FILE* file = fromStdin ? stdin : std::fopen(path, "rb");
  if (!file) {
    std::fprintf(stderr, "mmlcat: cannot open %s: %s\n", path, std::strerror(errno));
    return 1;
  }
  bool read = ReadAll(file, bytes);
  if (!fromStdin) std::fclose(file);
  if (!read) {
    std::fprintf(stderr, "mmlcat: cannot read %s\n", fromStdin ? "standard input" : path);
    return 1;
  }
  CWString text;
  text.AssignMultiByte(bytes.data(), static_cast<int>(bytes.size()), CWString::kUtf8);

  std::string out;
  if (wrap) {
    out = Utf8(WrapMathMLDocument(text).View()) + "\n";
  } else {
    CComPtr<KvContentHandler> handler;
    handler.Attach(ParseMathMLText(text));
    if (!handler) {
      std::fputs("mmlcat: the XML reader cannot be created\n", stderr);
      return 1;
    }
    if (FAILED(handler->GetParseResult())) {
      std::fprintf(stderr, "%s\n", Utf8(handler->GetErrorMessage().View()).c_str());
      return 1;
    }
    if (MyIHTMLElement* root = handler->GetRootElement()) PrintNode(out, root, 0);
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
