// docprogram/tests/MeaningRewrites.cpp: the rewrites of a MathML line that keep its meaning,
// made on its text.

#include "docprogram/tests/MeaningRewrites.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>
#include <string_view>

#include "graphics/fonts/CharTables.h"
#include "framework/text/CodePage.h"

namespace EquivalenceTest {

namespace {

// PrefixNamespace compares default declarations with this text exactly; an element that declares
// another value counts as foreign, with all below it.
constexpr const char* kMathMLNamespace = "http://www.w3.org/1998/Math/MathML";

// ScanLine looks up local names here to set inPresentation. A name that is not listed, such as
// "annotation", puts its element and all below it outside, so they are neither wrapped nor given
// operator defaults.
const std::set<std::string, std::less<>>& PresentationNames() {
  static const std::set<std::string, std::less<>> names = {
      "math",   "mi",        "mn",          "mo",        "mtext",      "mspace",     "ms",       "mglyph",
      "mrow",   "mfrac",     "msqrt",       "mroot",     "mstyle",     "merror",     "mpadded",  "mphantom",
      "mfenced", "menclose", "msub",        "msup",      "msubsup",    "munder",     "mover",    "munderover",
      "mmultiscripts", "mprescripts", "none", "mtable",  "mtr",        "mtd",        "mlabeledtr", "maligngroup",
      "malignmark", "mstack", "mlongdiv",   "msgroup",   "msrow",      "mscarries",  "mscarry",  "msline",
      "maction", "semantics"};
  return names;
}

bool IsOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// ScanLine marks whatever stands inside one of these as outside presentation, so nothing within a
// token's text is wrapped.
bool IsToken(std::string_view name) { return IsOneOf(name, {"mi", "mn", "mo", "mtext", "ms", "mspace", "mglyph"}); }

void AppendUtf8(std::string& out, uint32_t c) {
  char bytes[4];
  out.append(bytes, static_cast<size_t>(Ulvo::EncodeUtf8(c, bytes)));
}

// One character of text at `at`: a reference or a UTF-8 sequence; `length` bytes long.
struct SCharacter {
  // Stays 0 for the five XML entities, which are told by markupEscape instead.
  uint32_t code = 0;
  size_t length = 1;
  bool reference = false;
  bool markupEscape = false;  ///< one of the five XML entities, which stays as written
};

// Reads the character that starts at `at`, which must lie inside the text. For "&#x2212;" the name
// is "#x2212", the digits after "#x" give 0x2212, and the length is 8 with the ampersand and
// semicolon. An ampersand with no semicolon after it is taken as a plain character of one byte.
SCharacter ReadCharacter(std::string_view text, size_t at) {
  SCharacter c;
  const auto byte = static_cast<unsigned char>(text[at]);
  if (byte == '&') {
    const size_t end = text.find(';', at);
    if (end == std::string_view::npos) return {byte, 1};
    const std::string name(text.substr(at + 1, end - at - 1));
    c.length = end - at + 1;
    c.reference = true;
    if (!name.empty() && name[0] == '#') {
      const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
      c.code = static_cast<uint32_t>(std::stoul(name.substr(hex ? 2 : 1), nullptr, hex ? 16 : 10));
      return c;
    }
    if (IsOneOf(name, {"amp", "lt", "gt", "quot", "apos"})) {
      c.markupEscape = true;
      return c;
    }
    c.code = Ulvo::LookupEntityName(name.c_str());
    return c;
  }
  if (byte < 0x80) return {byte, 1};
  const auto* start = reinterpret_cast<const unsigned char*>(text.data() + at);
  int length = 1;
  const int32_t code = Ulvo::DecodeUtf8(start, reinterpret_cast<const unsigned char*>(text.data() + text.size()), length);
  // A sequence that does not decode becomes U+FFFD, and the length is at least 1 so that the loop
  // in Rewritten moves on.
  return {static_cast<uint32_t>(code < 0 ? 0xFFFD : code), static_cast<size_t>(length > 0 ? length : 1)};
}

// Rewrites one character at a time. U+2212 becomes "&#x2212;" in the numeric form and a named
// reference in the entity form if a fitting name exists. In the remaining cases a reference turns
// into its UTF-8 bytes and a character written directly stays.
std::string Rewritten(std::string_view text, ECharacterForm form) {
  std::string out;
  for (size_t at = 0; at < text.size();) {
    const SCharacter c = ReadCharacter(text, at);
    const std::string_view written = text.substr(at, c.length);
    at += c.length;
    // ASCII and the XML entities keep their spelling, because "&lt;" or "&#60;" written out as "<"
    // would start a tag.
    if (c.markupEscape || c.code < 0x80) {
      out += written;
      continue;
    }
    const char* name = nullptr;
    // The limit keeps the cast to char16_t from cutting the code and stays clear of the
    // surrogates; characters from 0xD800 up get no name.
    if (form == ECharacterForm::kEntityName && c.code < 0xD800) {
      name = Ulvo::FindEntityNameForChar(static_cast<char16_t>(c.code));
      // The name is used only if it leads back to the same character; otherwise the rewrite would
      // change what is read.
      if (name != nullptr && Ulvo::LookupEntityName(name) != c.code) name = nullptr;
    }
    if (name != nullptr) {
      out += '&';
      out += name;
      out += ';';
    } else if (form == ECharacterForm::kNumeric) {
      // Sixteen bytes are enough for any 32-bit code: "&#xFFFFFFFF;" takes 12 and the terminating
      // zero.
      char reference[16];
      std::snprintf(reference, sizeof reference, "&#x%X;", static_cast<unsigned>(c.code));
      out += reference;
    } else if (c.reference) {
      AppendUtf8(out, c.code);
    } else {
      out += written;
    }
  }
  return out;
}

// A piece of the text that characters may be rewritten in: a text node or an attribute value,
// with the element it belongs to.
struct SPiece {
  // Byte offsets into the line's text, with `end` just past the last byte; `owner` is an index
  // into the line's elements.
  size_t begin;
  size_t end;
  int owner;
};

// Walks the tags in text order with a stack of open elements and gives the text between two tags
// to the innermost open one. In "<mi>x</mi>" the start tag ends at 4 and the end tag begins at 5,
// so the text piece is 4 to 5 with owner 0.
std::vector<SPiece> Pieces(const SLine& line) {
  std::vector<SPiece> pieces;
  size_t at = 0;
  std::vector<int> open;
  // Tags in text order: each start and end tag, with what it opens or closes.
  struct STag {
    size_t begin, end;
    int element;
    bool start;
  };
  std::vector<STag> tags;
  for (int i = 0; i < static_cast<int>(line.elements.size()); ++i) {
    const SElement& e = line.elements[static_cast<size_t>(i)];
    tags.push_back({e.open, e.openEnd, i, true});
    if (!e.Empty()) tags.push_back({e.close, e.closeEnd, i, false});
  }
  // The loop above adds each end tag right after its own start tag, ahead of the children's tags,
  // so sorting is needed to restore text order.
  std::sort(tags.begin(), tags.end(), [](const STag& a, const STag& b) { return a.begin < b.begin; });
  for (const STag& tag : tags) {
    // Text outside the root element has no owner and is left out.
    if (tag.begin > at && !open.empty()) pieces.push_back({at, tag.begin, open.back()});
    if (tag.start) {
      const std::string_view text(line.text.data() + tag.begin, tag.end - tag.begin);
      // Only what stands between the quotes becomes a piece. The search for the closing quote uses
      // the same character, so an apostrophe inside double quotes does not end the value.
      for (size_t q = text.find_first_of("\"'"); q != std::string_view::npos;) {
        const size_t end = text.find(text[q], q + 1);
        pieces.push_back({tag.begin + q + 1, tag.begin + end, tag.element});
        q = text.find_first_of("\"'", end + 1);
      }
      if (!line.elements[static_cast<size_t>(tag.element)].Empty()) open.push_back(tag.element);
    } else {
      open.pop_back();
    }
    at = tag.end;
  }
  return pieces;
}

// Insertions at places of the text, made together.
class CEdits {
 public:
  void Insert(size_t at, std::string text) { m_edits.push_back({at, at, std::move(text)}); }
  void Replace(size_t begin, size_t end, std::string text) { m_edits.push_back({begin, end, std::move(text)}); }
  // Offsets refer to the text before any edit, so callers may collect edits in any order. Replaced
  // ranges must not overlap, since the copy between two edits counts on each beginning at or after
  // the end of the one before. The stable sort keeps edits at the same place in the order they
  // were added.
  std::string Apply(const std::string& text) {
    std::stable_sort(m_edits.begin(), m_edits.end(), [](const SEdit& a, const SEdit& b) { return a.begin < b.begin; });
    std::string out;
    size_t at = 0;
    for (const SEdit& edit : m_edits) {
      out.append(text, at, edit.begin - at);
      out += edit.text;
      at = edit.end;
    }
    out.append(text, at, std::string::npos);
    return out;
  }

 private:
  struct SEdit {
    size_t begin, end;
    std::string text;
  };
  std::vector<SEdit> m_edits;
};

// Where the start tag's name ends, for attributes to follow it.
size_t AttributePlace(const SLine& line, const SElement& e) {
  // Steps back from '>' over a closing slash and spaces, so additions land after the name or the
  // last attribute. In "<mspace />" with the tag at 0, it goes from 9 to 8 and then to 7, right
  // after the name.
  size_t end = e.openEnd - 1;
  if (line.text[end - 1] == '/') --end;
  while (end > e.open && (line.text[end - 1] == ' ')) --end;
  return end;
}

// An empty list selects every element, which lets callers leave the choice out.
bool Listed(const std::vector<int>& elements, int element) {
  return elements.empty() || std::find(elements.begin(), elements.end(), element) != elements.end();
}

const SElement& At(const SLine& line, int element) { return line.elements[static_cast<size_t>(element)]; }

// Decides whether an element counts as mere space beside an operator. Grouping elements are
// space-like if all their children are, so an empty mrow is too; maction is judged by its first
// child.
bool IsSpaceLike(const SLine& line, int element) {
  const SElement& e = At(line, element);
  if (IsOneOf(e.name, {"mtext", "mspace", "maligngroup", "malignmark"})) return true;
  if (IsOneOf(e.name, {"mstyle", "mphantom", "mpadded", "mrow"})) {
    for (int child : e.children)
      if (!IsSpaceLike(line, child)) return false;
    return true;
  }
  if (e.name == "maction") return !e.children.empty() && IsSpaceLike(line, e.children.front());
  return false;
}

// The children of an element that count as the arguments of its row.
std::vector<int> Arguments(const SLine& line, int element) {
  std::vector<int> arguments;
  for (int child : At(line, element).children)
    if (!IsSpaceLike(line, child)) arguments.push_back(child);
  return arguments;
}

// Whether `parent` is an embellished operator through its child `core`.
bool EmbellishesThrough(const SLine& line, int parent, int core) {
  const SElement& p = At(line, parent);
  // In scripts, fractions and the like only the first child can be the core, so an operator in an
  // exponent does not make the whole msup an operator.
  if (IsOneOf(p.name, {"msub", "msup", "msubsup", "munder", "mover", "munderover", "mmultiscripts", "mfrac",
                       "semantics", "maction"})) {
    return !p.children.empty() && p.children.front() == core;
  }
  if (IsOneOf(p.name, {"mrow", "mstyle", "mphantom", "mpadded"})) {
    // A group passes the operator on only if it is the sole argument; space-like neighbours do not
    // count.
    const std::vector<int> arguments = Arguments(line, parent);
    return arguments.size() == 1 && arguments.front() == core;
  }
  return false;
}

}  // namespace

// InferredForm lets the position among siblings decide only inside these elements; in any other
// parent the form is infix.
bool IsRowContainer(const std::string& name) {
  return IsOneOf(name, {"mrow", "math", "mstyle", "msqrt", "merror", "mpadded", "mphantom", "menclose", "mtd"});
}

// The name must match as written, prefix included, as in "xmlns:m". The result points into this
// element, or is null if the attribute is absent, and the value keeps its references undecoded, so
// its size is its length in the text.
const std::string* SElement::Attribute(const std::string& attribute) const {
  for (const auto& [name, value] : attributes)
    if (name == attribute) return &value;
  return nullptr;
}

std::string SLine::Describe(int element) const { return At(*this, element).name + "#" + std::to_string(element); }

// Builds the element tree in one pass, with byte offsets into the text. Elements are numbered in
// the order of their start tags, so a parent has a lower index than its children. On a problem
// `error` is set and the elements found so far stay in the result, so callers need to look at it
// first.
SLine ScanLine(const std::string& text) {
  SLine line;
  line.text = text;
  // Holds indices rather than pointers, because the element vector may move its contents as it
  // grows.
  std::vector<int> open;
  for (size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at)) {
    // A comment (MathJax 2 names each character in one) is no element: the rewrites keep it
    // where it stands.
    if (text.compare(at, 4, "<!--") == 0) {
      const size_t end = text.find("-->", at + 4);
      if (end == std::string::npos) {
        line.error = "an unclosed comment at " + std::to_string(at);
        return line;
      }
      at = end + 3;
      continue;
    }
    if (text.compare(at, 2, "<?") == 0 || text.compare(at, 2, "<!") == 0) {
      line.error = "a declaration, comment or processing instruction at " + std::to_string(at);
      return line;
    }
    // Finds the offset just past the tag's '>', skipping any '>' inside a quoted attribute value.
    const size_t end = [&] {
      char quote = 0;
      for (size_t i = at + 1; i < text.size(); ++i) {
        if (quote != 0) {
          if (text[i] == quote) quote = 0;
        } else if (text[i] == '"' || text[i] == '\'') {
          quote = text[i];
        } else if (text[i] == '>') {
          return i + 1;
        }
      }
      return std::string::npos;
    }();
    if (end == std::string::npos) {
      line.error = "an unclosed tag at " + std::to_string(at);
      return line;
    }
    const std::string tag = text.substr(at + 1, end - at - 2);
    if (!tag.empty() && tag[0] == '/') {
      if (open.empty()) {
        line.error = "an end tag without start at " + std::to_string(at);
        return line;
      }
      // An end tag closes the element opened last by position alone, so the line must be properly
      // nested.
      SElement& e = line.elements[static_cast<size_t>(open.back())];
      e.close = at;
      e.closeEnd = end;
      open.pop_back();
      at = end;
      continue;
    }
    SElement e;
    e.open = at;
    e.openEnd = end;
    const bool empty = !tag.empty() && tag.back() == '/';
    size_t nameEnd = tag.find_first_of(" \t\n/");
    if (nameEnd == std::string::npos) nameEnd = tag.size();
    const std::string qualified = tag.substr(0, nameEnd);
    const size_t colon = qualified.find(':');
    e.prefix = colon == std::string::npos ? "" : qualified.substr(0, colon);
    e.name = colon == std::string::npos ? qualified : qualified.substr(colon + 1);
    for (size_t i = nameEnd; i < tag.size();) {
      const size_t nameStart = tag.find_first_not_of(" \t\n/", i);
      if (nameStart == std::string::npos) break;
      // For `mo form="infix"` the name starts at 3, '=' is at 7 and the quotes are at 8 and 14;
      // the value is the 5 characters from 9, and the search goes on at 15.
      const size_t equals = tag.find('=', nameStart);
      if (equals == std::string::npos) break;
      const size_t quote = tag.find_first_of("\"'", equals);
      const size_t close = tag.find(tag[quote], quote + 1);
      std::string name = tag.substr(nameStart, equals - nameStart);
      while (!name.empty() && name.back() == ' ') name.pop_back();
      e.attributes.emplace_back(name, tag.substr(quote + 1, close - quote - 1));
      i = close + 1;
    }
    e.parent = open.empty() ? -1 : open.back();
    const int index = static_cast<int>(line.elements.size());
    const bool presentation = PresentationNames().count(e.name) != 0;
    if (e.parent < 0) {
      e.inPresentation = presentation;
    } else {
      SElement& parent = line.elements[static_cast<size_t>(e.parent)];
      // The child is added before the test below, so a size of 1 there means that this is the
      // first child. Only that child of semantics is presentation; the annotations after it are
      // not.
      parent.children.push_back(index);
      e.inPresentation = presentation && parent.inPresentation && !IsToken(parent.name) &&
                         !IsOneOf(parent.name, {"mstack", "mlongdiv", "msgroup", "msrow", "mscarries", "mscarry"}) &&
                         (parent.name != "semantics" || parent.children.size() == 1);
    }
    if (empty) {
      // An element written as one tag has both offsets at the end of that tag, so Wrap can put its
      // end tag at closeEnd in either case.
      e.close = e.closeEnd = end;
    }
    line.elements.push_back(std::move(e));
    if (!empty) open.push_back(index);
    at = end;
  }
  if (!open.empty()) line.error = "an element left open";
  return line;
}

// IsSpaceLike and EmbellishesThrough look through all three, so an operator wrapped in one keeps
// the form InferredForm finds for it.
const char* const kWrappers[3] = {"mrow", "mstyle", "mpadded"};

// The root cannot be wrapped. Rows, cells and the markers of mmultiscripts are refused because
// their parent needs them directly as its children, and the last line refuses whatever stands
// directly in a table or row for the same reason.
bool CanWrap(const SLine& line, int element) {
  const SElement& e = At(line, element);
  if (!e.inPresentation || e.parent < 0) return false;
  if (IsOneOf(e.name, {"math", "mprescripts", "none", "mtr", "mtd", "mlabeledtr", "maligngroup", "malignmark", "mglyph"})) {
    return false;
  }
  const SElement& parent = At(line, e.parent);
  return parent.inPresentation && !IsOneOf(parent.name, {"mtable", "mtr", "mlabeledtr"});
}

std::string Wrap(const SLine& line, int element, const std::string& wrapper) {
  const SElement& e = At(line, element);
  // The wrapper takes the element's own prefix, so that it falls into the same namespace.
  const std::string name = e.prefix.empty() ? wrapper : e.prefix + ":" + wrapper;
  CEdits edits;
  edits.Insert(e.open, "<" + name + ">");
  edits.Insert(e.closeEnd, "</" + name + ">");
  return edits.Apply(line.text);
}

std::string AddInertAttributes(const SLine& line, const std::vector<int>& elements) {
  CEdits edits;
  for (int i = 0; i < static_cast<int>(line.elements.size()); ++i) {
    if (!Listed(elements, i)) continue;
    const SElement& e = At(line, i);
    std::string added;
    const std::string n = std::to_string(i);
    // An attribute that is already there is kept, as XML forbids the same name twice in a tag. The
    // element's index makes the added values differ from one another.
    if (!e.Attribute("data-equiv")) added += " data-equiv=\"" + n + "\"";
    if (!e.Attribute("class")) added += " class=\"equiv\"";
    if (!e.Attribute("id")) added += " id=\"equiv-" + n + "\"";
    edits.Insert(AttributePlace(line, e), added);
  }
  return edits.Apply(line.text);
}

// Rewrites text and attribute values alike, and an element's selection does not extend to its
// children: each piece is judged by its direct owner.
std::string WriteCharacters(const SLine& line, ECharacterForm form, const std::vector<int>& elements) {
  CEdits edits;
  for (const SPiece& piece : Pieces(line)) {
    if (!Listed(elements, piece.owner)) continue;
    const std::string_view text(line.text.data() + piece.begin, piece.end - piece.begin);
    const std::string rewritten = Rewritten(text, form);
    if (rewritten != text) edits.Replace(piece.begin, piece.end, rewritten);
  }
  return edits.Apply(line.text);
}

// Climbs from the operator to the outermost element it embellishes, then judges that element's
// place among the row's arguments. In an mrow of a minus and an mi the operator comes first of
// two, so it is prefix; alone in the row it would be infix.
std::string InferredForm(const SLine& line, int mo) {
  int outer = mo;
  while (At(line, outer).parent >= 0 && EmbellishesThrough(line, At(line, outer).parent, outer)) {
    outer = At(line, outer).parent;
  }
  const int parent = At(line, outer).parent;
  if (parent < 0 || !IsRowContainer(At(line, parent).name)) return "infix";
  const std::vector<int> arguments = Arguments(line, parent);
  if (arguments.size() < 2) return "infix";
  if (arguments.front() == outer) return "prefix";
  if (arguments.back() == outer) return "postfix";
  return "infix";
}

std::string GiveOperatorDefaults(const SLine& line, const std::vector<int>& elements, const FOperatorDefaults& defaults) {
  CEdits edits;
  for (int i = 0; i < static_cast<int>(line.elements.size()); ++i) {
    const SElement& e = At(line, i);
    if (e.name != "mo" || !e.inPresentation || !Listed(elements, i)) continue;
    const std::string* written = e.Attribute("form");
    // A form that is written wins over the position, and the callback is asked for the defaults of
    // that form.
    const std::string form = written ? *written : InferredForm(line, i);
    std::string added;
    if (!written) added += " form=\"" + form + "\"";
    // Defaults only fill gaps: an attribute the operator already has keeps its value.
    for (const auto& [name, value] : defaults(i, form))
      if (!e.Attribute(name)) added += " " + name + "=\"" + value + "\"";
    edits.Insert(AttributePlace(line, e), added);
  }
  return edits.Apply(line.text);
}

std::string PrefixNamespace(const SLine& line) {
  // An empty result tells that there is nothing to rewrite: the line has no element or its root
  // already has a prefix.
  if (line.elements.empty() || !line.elements.front().prefix.empty()) return "";
  const SElement& math = line.elements.front();
  CEdits edits;
  // Elements below one that declares another default namespace stay in it.
  std::vector<bool> foreign(line.elements.size(), false);
  for (size_t i = 0; i < line.elements.size(); ++i) {
    const SElement& e = line.elements[i];
    const std::string* declared = e.Attribute("xmlns");
    // The parent's flag is already set, since parents come before their children. Elements below a
    // foreign one stay foreign even if they declare the MathML namespace again.
    foreign[i] = (e.parent >= 0 && foreign[static_cast<size_t>(e.parent)]) ||
                 (declared != nullptr && *declared != kMathMLNamespace);
    if (foreign[i] || !e.prefix.empty()) continue;
    // The prefix goes after "<" in the start tag and after "</" in the end tag, hence the offsets
    // 1 and 2.
    edits.Insert(e.open + 1, "m:");
    if (!e.Empty()) edits.Insert(e.close + 2, "m:");
  }
  const std::string* declared = math.Attribute("xmlns");
  const std::string declaration = std::string(" xmlns:m=\"") + kMathMLNamespace + "\"";
  if (declared != nullptr) {
    const size_t at = line.text.find(" xmlns=", math.open);
    // The 8 covers ` xmlns=` and the opening quote, and the last 1 the closing quote, so the whole
    // default declaration gives way to the prefixed one.
    edits.Replace(at, at + 8 + declared->size() + 1, declaration);
  } else {
    edits.Insert(AttributePlace(line, math), declaration);
  }
  return edits.Apply(line.text);
}

// Takes the root's prefix off the elements that share it, then removes the declaration that
// belongs to it. Elements with another prefix stay as they are, and a root without a prefix loses
// only its xmlns.
std::string DropNamespace(const SLine& line) {
  if (line.elements.empty()) return line.text;
  const SElement& math = line.elements.front();
  CEdits edits;
  const std::string prefix = math.prefix;
  if (!prefix.empty()) {
    for (const SElement& e : line.elements) {
      if (e.prefix != prefix) continue;
      // Removes the prefix and its colon: for "m" that is the two bytes from open + 1 to open + 3.
      edits.Replace(e.open + 1, e.open + 2 + prefix.size(), "");
      if (!e.Empty()) edits.Replace(e.close + 2, e.close + 3 + prefix.size(), "");
    }
  }
  const std::string attribute = prefix.empty() ? "xmlns" : "xmlns:" + prefix;
  if (const std::string* declared = math.Attribute(attribute)) {
    const size_t at = line.text.find(" " + attribute + "=", math.open);
    // The 3 stands for the leading space, '=' and the opening quote; the closing quote is the 1 at
    // the end.
    edits.Replace(at, at + attribute.size() + 3 + declared->size() + 1, "");
  }
  return edits.Apply(line.text);
}

// Replaces the value of an attribute that is present and adds one that is not. Values go in as
// given, so they must already be escaped and free of double quotes.
std::string SetAttributes(const SLine& line,
                          const std::map<int, std::vector<std::pair<std::string, std::string>>>& attributes) {
  CEdits edits;
  for (const auto& [element, values] : attributes) {
    const SElement& e = At(line, element);
    std::string added;
    for (const auto& [name, value] : values) {
      if (e.Attribute(name) == nullptr) {
        added += " " + name + "=\"" + value + "\"";
        continue;
      }
      // The written value, found as the scan found it: the name, '=' and a quoted value.
      const std::string_view tag(line.text.data() + e.open, e.openEnd - e.open);
      for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        const size_t equals = tag.find_first_not_of(" \t\n", at + name.size());
        // The name must follow white space and be followed by '=', so looking for "form" passes
        // over "data-form" and over the word inside most values.
        if (!std::isspace(static_cast<unsigned char>(tag[at - 1])) || equals == std::string_view::npos ||
            tag[equals] != '=') {
          continue;
        }
        const size_t quote = tag.find_first_of("\"'", equals);
        const size_t close = tag.find(tag[quote], quote + 1);
        edits.Replace(e.open + quote + 1, e.open + close, value);
        break;
      }
    }
    if (!added.empty()) edits.Insert(AttributePlace(line, e), added);
  }
  return edits.Apply(line.text);
}

// Replaces everything between the tags, child elements included, so the map must not name both an
// element and one inside it. The text goes in unescaped and may therefore hold markup.
std::string ReplaceContent(const SLine& line, const std::map<int, std::string>& contents) {
  CEdits edits;
  for (const auto& [element, text] : contents) {
    const SElement& e = At(line, element);
    if (e.Empty()) {
      // An empty element written as one tag gets an end tag.
      const std::string name = e.prefix.empty() ? e.name : e.prefix + ":" + e.name;
      // The closing slash and '>' give way to the content and an end tag: "<mi/>" with the text
      // "x" becomes "<mi>x</mi>".
      const size_t slash = line.text.rfind('/', e.openEnd - 1);
      edits.Replace(slash, e.openEnd, ">" + text + "</" + name + ">");
    } else {
      edits.Replace(e.openEnd, e.close, text);
    }
  }
  return edits.Apply(line.text);
}

}  // namespace EquivalenceTest
