// tools/mmlcat/MmlCat.cpp: reads UTF-8 MathML text from a file or standard input and prints
// what the engine makes of it: by default the MathML written back from the repaired MathML
// tree (with the writer's options), --nodes that tree one node per line, --wrap the wrapped
// document, --tree the element tree. A failure prints its message on standard error, exit 1.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "framework/text/String.h"
#include "framework/text/StringStream.h"
#include "mathml/input/HTMLElement.h"
#include "mathml/input/KvContentHandler.h"
#include "mathml/input/MathMLBuild.h"
#include "mathml/input/MathMLText.h"
#include "mathml/input/MathMLWriter.h"
#include "mathml/input/MathTreeEquation.h"
#include "mathml/input/Validation.h"
#include "mathml/input/XmlName.h"
#include "mathml/tree/MathNode.h"
#include "mathml/values/AttributeCollection.h"
#include "mathml/input/MathTreeDump.h"
#include "platform/ComWrappers.h"

namespace {

using namespace Ulvo;

// Turns the command line into a mode and writer options, reads the whole input as bytes, widens it
// from UTF-8 and collects the output in one string. BuildAndPrint serves the default mode and
// --nodes through the repaired MathML tree, while main itself wraps the text for --wrap or parses
// it for --tree, where PrintNode walks the elements. main writes the string to standard output
// only at the end, so a failed parse or build leaves standard output empty. Refused arguments exit
// with 2, other failures with 1.
constexpr const char kUsage[] =
    "usage: mmlcat [--nodes | --wrap | --tree] [OPTIONS] [FILE]\n"
    "  Reads UTF-8 MathML text from FILE or, without one (or for \"-\"), from standard input,\n"
    "  builds and repairs its MathML tree and writes it back as MathML, two blanks per level.\n"
    "  --compact       no line breaks or indentation (a line feed ends the output)\n"
    "  --entities=N    0 characters as they are, 1 decimal, 2 hexadecimal (default), 3 named\n"
    "  --content=N     0 or 1 content markup as read (default 0), 2 the presentation made of it\n"
    "  --prefix[=P]    prefixes every tag with P (default m)\n"
    "  --ns            declares the MathML namespace on math\n"
    "  --validate      builds under MathML validation\n"
    "  --nodes         prints the MathML tree instead, one node per line\n"
    "  --wrap          prints the document the text is parsed as\n"
    "  --tree          prints the element tree parsing makes, one node per line\n";

bool ReadAll(std::FILE* file, std::string& out) {
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) out.append(buffer, n);
  return !std::ferror(file);
}

std::string Utf8(std::u16string_view text) {
  CString narrow;
  // A view need not end in a null character, so its length goes along.
  narrow.AssignWide(text.data(), static_cast<int>(text.size()));
  return std::string(narrow.GetText(), static_cast<size_t>(narrow.GetLength()));
}

CWString Wide(const std::string& text) {
  CWString wide;
  wide.AssignMultiByte(text.data(), static_cast<int>(text.size()), CWString::kUtf8);
  return wide;
}

// Takes ownership: Attach adopts the BSTR without copying it and `owner` frees it on return, so
// the caller must not use or free the pointer afterwards. A null BSTR has length 0 and gives an
// empty string.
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
  // Node type 3 is a DOM text node: its quoted data is the whole line, with no tag name,
  // attributes or children to follow.
  if (type == 3) {
    CComPtr<IHTMLDOMTextNode> text;
    node->QueryInterface(IID_IHTMLDOMTextNode, reinterpret_cast<void**>(&text));
    BSTR data = nullptr;
    text->get_data(&data);
    out += Quoted(Take(data)) + "\n";
    return;
  }
  // One variable serves several getters in turn. That works because Take frees each string before
  // the next getter overwrites the pointer.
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
    // An attribute that cannot be fetched is left out of the line and the loop goes on with the
    // next one.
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
      // Each level of nesting adds one recursive call and two blanks: a child at level 3 starts
      // after six blanks.
      PrintNode(out, child, level + 1);
    }
  }
}

// The last mode option on the command line wins: "--wrap --tree" prints the element tree.
enum EMode { kWrite, kNodes, kWrap, kTree };

// "--name=N" with N from 0 to `most`; false when the text is not that.
bool ReadNumberOption(const std::string& arg, const char* name, uint32_t most, uint32_t& value) {
  const std::string start = std::string(name) + "=";
  // Exactly one character may follow the equals sign. For "--entities" the start is 11 characters
  // long, so "--entities=3" with 12 passes and "--entities=12" with 13 is refused.
  if (arg.rfind(start, 0) != 0 || arg.size() != start.size() + 1) return false;
  const char digit = arg[start.size()];
  // The test against '0' comes first so that the difference is not negative when it is cast.
  // Characters above '9' fail the limit: ':' gives 10, more than the 3 or 2 that main allows.
  // `value` is not touched on failure, so the default survives.
  if (digit < '0' || static_cast<uint32_t>(digit - '0') > most) return false;
  value = static_cast<uint32_t>(digit - '0');
  return true;
}

// Builds the text and prints the written MathML or the node lines.
int BuildAndPrint(const CWString& text, EMode mode, const MMLOutputOptions& options, std::string& out) {
  CMathTreeEquationRecord equation;
  CMathMLBuildResult built = BuildMathMLFromText(text, equation, CAttributeCollection());
  // Without a root the cause is sorted out by status first: a parse failure has a message to show,
  // any other nonzero status only its number. With status 0 the result separates a missing XML
  // reader from text that is not a math element.
  if (built.root == nullptr) {
    if (built.status == kMathMLStatusParseFailed) {
      std::fprintf(stderr, "status %d: %s\n", built.status, Utf8(built.message.View()).c_str());
    } else if (built.status != 0) {
      std::fprintf(stderr, "status %d\n", built.status);
    } else if (built.result == kMathMLNoHandler) {
      std::fputs("mmlcat: the XML reader cannot be created\n", stderr);
    } else {
      std::fputs("not a math element\n", stderr);
    }
    return 1;
  }
  if (mode == kNodes) {
    // The dump starts at the root itself, whereas the writer below starts at the root's first
    // child.
    out = DumpMathMLTree(*built.root);
    return 0;
  }
  CString written;
  CStringStream stream(written);
  stream.SetIndentLevel(0);
  stream.SetIndentWidth(2);
  if (!WriteMathML(*built.root->GetFirstChild(), stream, options)) {
    std::fputs("mmlcat: the MathML could not be written\n", stderr);
    return 1;
  }
  out.assign(written.GetText(), static_cast<size_t>(written.GetLength()));
  // Compact output has no line breaks, so the closing line feed is added here.
  if (options.compact != 0) out += '\n';
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  EMode mode = kWrite;
  MMLOutputOptions options;
  // The usage text names this default, so the two must change together. ReadNumberOption
  // overwrites it from inside the condition below, which is why that branch has an empty body.
  options.entityStyle = MMLOutputOptions::kHexadecimal;
  // Declared outside the loop so that the text handed to options.prefix outlives the writing.
  CWString prefix;
  bool validate = false;
  const char* path = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--wrap") {
      mode = kWrap;
    } else if (arg == "--tree") {
      mode = kTree;
    } else if (arg == "--nodes") {
      mode = kNodes;
    } else if (arg == "--compact") {
      options.compact = 1;
    } else if (arg == "--ns") {
      options.namespaceDeclaration = 1;
    } else if (arg == "--validate") {
      validate = true;
    } else if (arg == "--prefix") {
      // Sets no prefix text, so the default applies unless an earlier --prefix=P has already given
      // one.
      options.usePrefix = 1;
    } else if (arg.rfind("--prefix=", 0) == 0 && IsXmlName(Wide(arg.substr(9)).View()) &&
               arg.find(':') == std::string::npos) {
      // "--prefix=" is nine characters long, so "--prefix=mml" yields "mml". A prefix that is no
      // XML name or contains a colon does not get here and ends as an unexpected argument.
      options.usePrefix = 1;
      prefix = Wide(arg.substr(9));
      options.prefix = prefix.GetText();
    } else if (ReadNumberOption(arg, "--entities", 3, options.entityStyle) ||
               ReadNumberOption(arg, "--content", 2, options.contentMode)) {
    } else if (arg == "-h" || arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if ((arg.size() > 1 && arg[0] == '-') || path) {
      // A lone "-" is one character long and so passes as a path. A second path ends here as well
      // as an unknown option.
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
  // Only a file opened here is closed; standard input is left open.
  if (!fromStdin) std::fclose(file);
  if (!read) {
    std::fprintf(stderr, "mmlcat: cannot read %s\n", fromStdin ? "standard input" : path);
    return 1;
  }
  CWString text;
  text.AssignMultiByte(bytes.data(), static_cast<int>(bytes.size()), CWString::kUtf8);

  // Has to be set before the build starts, because the setting is not passed along with the text.
  SetMathMLValidation(validate);
  std::string out;
  if (mode == kWrite || mode == kNodes) {
    if (const int status = BuildAndPrint(text, mode, options, out)) return status;
  } else if (mode == kWrap) {
    out = Utf8(WrapMathMLDocument(text).View()) + "\n";
  } else {
    CComPtr<KvContentHandler> handler;
    // Attach takes over the reference ParseMathMLText returns without adding one, so `handler`
    // releases it at the end of the block.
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
  // Output is buffered, so a failed write, such as to a full disk, may show only when flushing; it
  // then turns into exit code 1.
  return std::fflush(stdout) == 0 ? 0 : 1;
}
