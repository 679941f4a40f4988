// mathml/input/MathMLText.cpp: wrapping MathML text into its XHTML document and parsing it into
// the browser-like element tree.

#include "mathml/input/MathMLText.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "framework/app/ResString.h"
#include "framework/files/DocumentType.h"
#include "framework/text/CodePage.h"
#include "mathml/input/HTMLElement.h"
#include "mathml/input/KvContentHandler.h"
#include "mathml/input/SAXErrorHandlerImpl.h"
#include "mathml/input/XmlName.h"
#include "platform/ComWrappers.h"
#include "platform/SaxReader.h"

namespace Ulvo {

const char16_t* UnknownPrefixNamespaceBase = u"http://lumidrax.invalid/ns/";

namespace {

constexpr std::u16string_view kProlog =
    u"<?xml version=\"1.0\"?><!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1 plus MathML 2.0//EN\" \"";
constexpr std::u16string_view kSystemId = u"http://www.w3.org/Math/DTD/mathml2/xhtml-math11-f.dtd";
constexpr std::u16string_view kInternalSubset =
    u"\" [<!ENTITY % MATHML.prefixed \"INCLUDE\"> <!ENTITY % MATHML.prefix \"mml\">]>";
constexpr std::u16string_view kMathMLNamespace = u"http://www.w3.org/1998/Math/MathML";
constexpr std::u16string_view kEnd = u"</html>";

// Resource 23100 on.
constexpr int32_t kMessageFirst = 23100;
constexpr int kMsgReaderFailed = 0;

std::u16string_view TrimXmlSpace(std::u16string_view text) {
  while (!text.empty() && IsXmlSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsXmlSpace(text.back())) text.remove_suffix(1);
  return text;
}

bool StartsWithXmlNoCase(std::u16string_view name) {
  if (name.size() < 3) return false;
  auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
  return lower(name[0]) == u'x' && lower(name[1]) == u'm' && lower(name[2]) == u'l';
}

// The position of the math element's name, or npos when the text is used unwrapped.
size_t FindMathName(std::u16string_view text) {
  size_t p = text.find(u"math");
  while (p != std::u16string_view::npos && p >= 1 && text[p - 1] != u'<' && text[p - 1] != u':') {
    p = p + 4 > text.size() ? std::u16string_view::npos : text.find(u"math", p + 4);
  }
  return p == 0 ? std::u16string_view::npos : p;
}

// The declarations of the prefixes used after the math element's name that are neither P nor
// declared in the text.
std::u16string DeclareUnknownPrefixes(std::u16string_view text, size_t from, std::u16string_view mathPrefix) {
  // Whole prefixes are compared: a prefix that only occurs inside a longer one ("a" in "qxa")
  // is still declared. A set, as a long text may hold many words before colons.
  std::unordered_set<std::u16string> known;
  // The html element declares P already; declaring it again would repeat an attribute.
  known.emplace(mathPrefix);
  std::u16string declarations;
  size_t s = from;
  while (s < text.size()) {
    size_t colon = text.find(u':', s);
    if (colon == std::u16string_view::npos) break;
    std::u16string_view segment = text.substr(s, colon - s);
    size_t space = segment.size();
    while (space > 0 && !IsXmlSpace(segment[space - 1])) --space;
    std::u16string_view candidate = segment.substr(space);
    s = colon + 1;
    if (!IsXmlName(candidate) || !IsReaderXmlName(candidate)) continue;
    if (StartsWithXmlNoCase(candidate)) {
      // A namespace declaration (or an xml: attribute): what it declares is known.
      size_t equals = text.find(u'=', colon + 1);
      size_t end = equals == std::u16string_view::npos ? text.size() : equals;
      known.emplace(TrimXmlSpace(text.substr(colon + 1, end - colon - 1)));
      continue;
    }
    if (!known.emplace(candidate).second) continue;
    declarations += u" xmlns:";
    declarations += candidate;
    declarations += u"=\"";
    declarations += UnknownPrefixNamespaceBase ? UnknownPrefixNamespaceBase : u"";
    declarations += candidate;
    declarations += u'"';
  }
  return declarations;
}

// What a text saved as an XML document puts before its element: the declaration, comments,
// processing instructions, the document type and white space.
struct SProlog {
  size_t end = 0;  // where the first element starts; 0 without a prolog
  bool hasDoctype = false;
  bool hasExternalId = false;
  size_t doctypeStart = 0;
  size_t doctypeNameEnd = 0;
  size_t doctypeEnd = 0;
};

// The end of the first `close` at or after `from`, or npos.
size_t SkipPast(std::u16string_view t, size_t from, std::u16string_view close) {
  const size_t at = t.find(close, from);
  return at == std::u16string_view::npos ? at : at + close.size();
}

// The end of the document type declaration starting at `p` ("<!DOCTYPE"), or npos.
size_t SkipDoctype(std::u16string_view t, size_t p, SProlog& prolog) {
  p += 9;
  while (p < t.size() && IsXmlSpace(t[p])) ++p;
  while (p < t.size() && !IsXmlSpace(t[p]) && t[p] != u'>' && t[p] != u'[') ++p;
  prolog.doctypeNameEnd = p;
  while (p < t.size() && IsXmlSpace(t[p])) ++p;
  prolog.hasExternalId = t.substr(p).starts_with(u"PUBLIC") || t.substr(p).starts_with(u"SYSTEM");
  const size_t close = FindDocumentTypeEnds(t, p).close;
  return close == SDocumentTypeEnds::npos ? std::u16string_view::npos : close + 1;
}

// The prolog the text starts with; none when it does not start with "<?" or "<!" or when the
// prolog does not end.
SProlog ReadProlog(std::u16string_view t) {
  SProlog prolog;
  size_t p = 0;
  while (p < t.size()) {
    std::u16string_view rest = t.substr(p);
    size_t next;
    if (IsXmlSpace(t[p])) {
      next = p + 1;
    } else if (rest.starts_with(u"<?")) {
      next = SkipPast(t, p + 2, u"?>");
    } else if (rest.starts_with(u"<!--")) {
      next = SkipPast(t, p + 4, u"-->");
    } else if (rest.starts_with(u"<!DOCTYPE") && !prolog.hasDoctype) {
      prolog.hasDoctype = true;
      prolog.doctypeStart = p;
      next = SkipDoctype(t, p, prolog);
      prolog.doctypeEnd = next;
    } else {
      break;
    }
    if (next == std::u16string_view::npos) return SProlog();
    p = next;
  }
  if (p == t.size()) return SProlog();
  prolog.end = TrimXmlSpace(t.substr(0, p)).empty() ? 0 : p;
  return prolog;
}

// The place of an offset as the reader's locator counts it.
SSaxPosition PositionOf(std::u16string_view t, size_t offset) {
  SSaxPosition position;
  for (size_t i = 0; i < offset; ++i) position.Advance(t[i], i > 0 ? t[i - 1] : 0);
  return position;
}

// Whether the reader takes `c` (and the unit after it, for a surrogate pair) in a comment.
bool IsCommentChar(std::u16string_view t, size_t& i) {
  const char16_t c = t[i];
  if (IsHighSurrogate(c)) {
    if (i + 1 < t.size() && IsLowSurrogate(t[i + 1])) {
      ++i;
      return true;
    }
    return false;
  }
  return c == u'\t' || c == u'\n' || c == u'\r' || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD);
}

// Copies the white space, comments and processing instructions of t[from, to) into `document`,
// a run of white space as its line ends alone (one blank when it has none) and a comment the
// reader takes as "<!--", its line ends and "-->": the reader skips them anyway, so a long
// prolog costs no copy and no parse. What is left out of a line is noted as an insertion of
// negative length, so that a place after it is still counted in the text. `at`, the place of
// `from`, is moved to `to`.
void AppendPrologItems(std::u16string_view t, size_t from, size_t to, std::u16string& document,
                       std::vector<SAXErrorHandlerImpl::SInsertion>* insertions, SSaxPosition& at) {
  // Moves the text position over t[a, b); with `emit`, writes its line ends. Answers where the
  // units after the last line end start and how many there are.
  auto moveOver = [&](size_t a, size_t b, bool emit) {
    int leftOut = 0;
    int leftOutFrom = at.column;
    for (size_t i = a; i < b; ++i) {
      if (t[i] == u'\n' && i > a && t[i - 1] == u'\r') continue;
      const int line = at.line;
      at.Advance(t[i], 0);
      if (at.line == line) {
        ++leftOut;
        continue;
      }
      if (emit) document += u'\n';
      leftOut = 0;
      leftOutFrom = 1;
    }
    return std::pair<int, int>(leftOutFrom, leftOut);
  };
  auto lineEnds = [&](size_t a, size_t b) { return moveOver(a, b, true); };
  auto noteLeftOut = [&](std::pair<int, int> leftOut) {
    if (insertions && leftOut.second > 0) insertions->push_back({at.line, leftOut.first, -leftOut.second});
  };
  size_t p = from;
  while (p < to) {
    if (IsXmlSpace(t[p])) {
      size_t end = p;
      while (end < to && IsXmlSpace(t[end])) ++end;
      if (t.substr(p, end - p).find_first_of(u"\r\n") == std::u16string_view::npos) {
        // One blank stays: white space before a declaration is an error the reader reports.
        document += t[p];
        ++at.column;
        ++p;
      }
      noteLeftOut(lineEnds(p, end));
      p = end;
      continue;
    }
    const bool comment = t.substr(p).starts_with(u"<!--");
    size_t end = SkipPast(t, p + 2, comment ? u"-->" : u"?>");
    if (end == std::u16string_view::npos || end > to) end = to;
    bool reduced = comment && end >= p + 7;
    if (reduced) {
      const std::u16string_view body = t.substr(p + 4, end - 3 - (p + 4));
      reduced = body.find(u"--") == std::u16string_view::npos && (body.empty() || body.back() != u'-');
      for (size_t i = p + 4; reduced && i < end - 3; ++i) reduced = IsCommentChar(t, i);
    }
    if (!reduced) {
      document += t.substr(p, end - p);
      moveOver(p, end, false);
      p = end;
      continue;
    }
    document += u"<!--";
    at.column += 4;
    noteLeftOut(lineEnds(p + 4, end - 3));
    document += u"-->";
    at.column += 3;
    p = end;
  }
}

void AppendPrologItems(std::u16string_view t, size_t from, size_t to, std::u16string& document,
                       std::vector<SAXErrorHandlerImpl::SInsertion>* insertions) {
  SSaxPosition at = PositionOf(t, from);
  AppendPrologItems(t, from, to, document, insertions, at);
}

// The end of the tag that starts at `p`, past its '>', quoted values read over; npos when it
// does not end.
size_t SkipTag(std::u16string_view t, size_t p) {
  char16_t quote = 0;
  for (size_t i = p + 1; i < t.size(); ++i) {
    const char16_t c = t[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == u'"' || c == u'\'') {
      quote = c;
    } else if (c == u'>') {
      return i + 1;
    }
  }
  return std::u16string_view::npos;
}

// How the reader takes white space alone inside an element: dropped, kept, or kept in all the
// element holds (an annotation-xml's markup is kept as written).
enum class EBlankRule { kDropped, kKept, kKeptWithin };

// Whether a start tag declares its own prefix's namespace (`prefix` empty: the default one) to be
// another than MathML's.
bool DeclaresOtherNamespace(std::u16string_view tag, std::u16string_view prefix) {
  std::u16string attribute(u"xmlns");
  if (!prefix.empty()) {
    attribute += u':';
    attribute += prefix;
  }
  for (size_t at = tag.find(attribute); at != std::u16string_view::npos; at = tag.find(attribute, at + 1)) {
    size_t p = at + attribute.size();
    while (p < tag.size() && IsXmlSpace(tag[p])) ++p;
    if (at == 0 || !IsXmlSpace(tag[at - 1]) || p >= tag.size() || tag[p] != u'=') continue;
    ++p;
    while (p < tag.size() && IsXmlSpace(tag[p])) ++p;
    if (p >= tag.size() || (tag[p] != u'"' && tag[p] != u'\'')) continue;
    const size_t close = tag.find(tag[p], p + 1);
    if (close == std::u16string_view::npos) continue;
    return tag.substr(p + 1, close - p - 1) != kMathMLNamespace;
  }
  return false;
}

// The rule of the element a start tag opens inside one of rule `outer`.
EBlankRule BlankRuleOf(std::u16string_view tag, EBlankRule outer) {
  if (outer == EBlankRule::kKeptWithin) return outer;
  size_t end = 1;
  while (end < tag.size() && !IsXmlSpace(tag[end]) && tag[end] != u'/' && tag[end] != u'>') ++end;
  const std::u16string_view qualified = tag.substr(1, end - 1);
  const size_t colon = qualified.rfind(u':');
  const std::u16string_view prefix = colon == std::u16string_view::npos ? std::u16string_view() : qualified.substr(0, colon);
  const std::u16string local(colon == std::u16string_view::npos ? qualified : qualified.substr(colon + 1));
  if (local == u"annotation-xml") return EBlankRule::kKeptWithin;
  return !DeclaresOtherNamespace(tag, prefix) && IsWhitespaceDroppedIn(local.c_str()) ? EBlankRule::kDropped
                                                                                        : EBlankRule::kKept;
}

// Copies t[from, end) into `document`: markup as it is, but white space alone where the reader
// drops it and comments (outside annotation-xml) as AppendPrologItems leaves them, for the
// reader skips them: a math element padded or commented inside costs no copy of the padding.
// Markup that does not end is copied as it is, for the reader to report.
void AppendBody(std::u16string_view t, size_t from, std::u16string& document,
                std::vector<SAXErrorHandlerImpl::SInsertion>* insertions) {
  // Most texts have nothing to leave out: white space alone follows a tag's end, and comments
  // start so. Where there is something, the place in the text and each open element's rule are
  // worked out only there, and the markup between is copied in one piece.
  const std::u16string_view body = t.substr(from);
  bool plain = body.find(u"<!--") == std::u16string_view::npos && (body.empty() || !IsXmlSpace(body[0]));
  for (size_t i = body.find(u'>'); plain && i != std::u16string_view::npos; i = body.find(u'>', i + 1))
    plain = i + 1 == body.size() || !IsXmlSpace(body[i + 1]);
  if (plain) {
    document += body;
    return;
  }
  struct SOpen {
    std::u16string_view tag;
    std::optional<EBlankRule> rule;
  };
  std::vector<SOpen> open;
  auto ruleAt = [&](size_t depth, auto& self) -> EBlankRule {
    SOpen& element = open[depth];
    if (!element.rule) element.rule = BlankRuleOf(element.tag, depth == 0 ? EBlankRule::kKept : self(depth - 1, self));
    return *element.rule;
  };
  auto rule = [&] { return open.empty() ? EBlankRule::kKept : ruleAt(open.size() - 1, ruleAt); };
  SSaxPosition at;
  size_t atIndex = 0;  // where `at` stands
  size_t copyFrom = from;
  auto leaveOut = [&](size_t a, size_t b) {
    document += t.substr(copyFrom, a - copyFrom);
    for (; atIndex < a; ++atIndex) at.Advance(t[atIndex], atIndex > 0 ? t[atIndex - 1] : 0);
    AppendPrologItems(t, a, b, document, insertions, at);
    atIndex = copyFrom = b;
  };
  size_t p = from;
  while (p < t.size()) {
    const std::u16string_view rest = t.substr(p);
    size_t end;
    if (t[p] != u'<') {
      end = std::min(t.find(u'<', p), t.size());
      if (IsXmlSpace(t[p]) && !open.empty() && TrimXmlSpace(t.substr(p, end - p)).empty() &&
          rule() == EBlankRule::kDropped) {
        leaveOut(p, end);
      }
    } else if (rest.starts_with(u"<!--")) {
      end = SkipPast(t, p + 4, u"-->");
      if (end != std::u16string_view::npos && rule() != EBlankRule::kKeptWithin) leaveOut(p, end);
    } else if (rest.starts_with(u"<![CDATA[")) {
      end = SkipPast(t, p + 9, u"]]>");
    } else if (rest.starts_with(u"<?")) {
      end = SkipPast(t, p + 2, u"?>");
    } else {
      end = SkipTag(t, p);
      if (end != std::u16string_view::npos) {
        const std::u16string_view tag = t.substr(p, end - p);
        if (tag.starts_with(u"</")) {
          if (!open.empty()) open.pop_back();
        } else if (!tag.starts_with(u"<!") && !tag.ends_with(u"/>")) {
          open.push_back({tag, std::nullopt});
        }
      }
    }
    p = end == std::u16string_view::npos ? t.size() : end;
  }
  document += t.substr(copyFrom);
}

// Writes the wrapped document into `document`; false for text used unwrapped (`document` is
// then left alone). A text with a prolog keeps it: the wrapping goes in after it. Where the
// text is wrapped is added to `insertions`.
bool WrapInto(std::u16string_view whole, std::u16string& document,
              std::vector<SAXErrorHandlerImpl::SInsertion>* insertions = nullptr) {
  const SProlog prolog = ReadProlog(whole);
  // A prolog of white space only goes after the wrapping, as the text's first characters.
  size_t blanks = 0;
  if (prolog.end == 0) {
    while (blanks < whole.size() && IsXmlSpace(whole[blanks])) ++blanks;
  }
  const std::u16string_view t = whole.substr(prolog.end + blanks);
  size_t p = FindMathName(t);
  if (p == std::u16string_view::npos) return false;
  std::u16string_view prefix = u"m";
  if (t[p - 1] == u':') {
    size_t colon = p - 1;
    size_t open = colon == 0 ? std::u16string_view::npos : t.rfind(u'<', colon - 1);
    prefix = open == std::u16string_view::npos ? t.substr(0, colon) : t.substr(open + 1, colon - open - 1);
  }
  document.reserve(whole.size() - prolog.end - blanks + 300);
  auto noteInsertion = [&](size_t at, size_t from) {
    if (!insertions) return;
    const SSaxPosition position = PositionOf(whole, at);
    insertions->push_back({position.line, position.column, static_cast<int>(document.size() - from)});
  };
  if (prolog.hasDoctype) {
    // The text's own document type. Without an external subset, an entity it does not declare
    // would be an error rather than the mark that the reader makes of it.
    AppendPrologItems(whole, 0, prolog.doctypeStart, document, insertions);
    document += whole.substr(prolog.doctypeStart, prolog.doctypeNameEnd - prolog.doctypeStart);
    if (!prolog.hasExternalId) {
      const size_t from = document.size();
      document += u" SYSTEM \"";
      document += kSystemId;
      document += u'"';
      noteInsertion(prolog.doctypeNameEnd, from);
    }
    document += whole.substr(prolog.doctypeNameEnd, prolog.doctypeEnd - prolog.doctypeNameEnd);
    AppendPrologItems(whole, prolog.doctypeEnd, prolog.end, document, insertions);
  } else {
    AppendPrologItems(whole, 0, prolog.end, document, insertions);
  }
  const size_t wrapFrom = document.size();
  if (!prolog.hasDoctype) {
    // After the text's own declaration, the wrapping's would be a second one.
    document += prolog.end == 0 ? kProlog : kProlog.substr(kProlog.find(u"<!DOCTYPE"));
    document += kSystemId;
    document += kInternalSubset;
  }
  document += u"<html xmlns:";
  document += prefix;
  document += u"=\"";
  document += kMathMLNamespace;
  document += u'"';
  document += DeclareUnknownPrefixes(t, p + 4, prefix);
  document += u'>';
  noteInsertion(prolog.end, wrapFrom);
  AppendPrologItems(whole, 0, blanks, document, insertions);
  AppendBody(whole, prolog.end + blanks, document, insertions);
  document += kEnd;
  return true;
}

CResStringArray& GetInputMessages() {
  static CResStringArray table(kMessageFirst, 10, nullptr);
  return table;
}

CWString ReaderFailedMessage(HRESULT hr) {
  CString format;
  GetInputMessages().GetString(kMsgReaderFailed, format, kResThirdPart);
  // Never empty, so that a failure always carries a message.
  if (format.IsEmpty()) format = "0x%08X";
  CWString message;
  message.Format(ToWString(format.GetText()).GetText(), static_cast<unsigned>(hr));
  return message;
}

}  // namespace

CWString WrapMathMLDocument(const CWString& text) {
  std::u16string document;
  return WrapInto(text.View(), document) ? CWString(std::u16string_view(document)) : text;
}

KvContentHandler* ParseMathMLText(const CWString& text) { return ParseMathMLUnits(text.View()); }

KvContentHandler* ParseMathMLUnits(std::u16string_view text, IMathContentSink* sink) {
  CComPtr<ISAXXMLReader> reader;
  if (FAILED(CoCreateInstance(CLSID_SAXXMLReader, nullptr, CLSCTX_ALL, IID_ISAXXMLReader,
                              reinterpret_cast<void**>(&reader))) ||
      !reader) {
    return nullptr;
  }
  auto* handler = new KvContentHandler(sink);
  handler->AddRef();
  reader->putContentHandler(handler);

  // Wrapped or not, the text is copied once, into the reader's string.
  std::u16string wrapping;
  std::vector<SAXErrorHandlerImpl::SInsertion> insertions;
  const bool wrapped = WrapInto(text, wrapping, &insertions);
  const std::u16string_view document = wrapped ? std::u16string_view(wrapping) : text;
  CComPtr<SAXErrorHandlerImpl> errors(new SAXErrorHandlerImpl(std::move(insertions)));
  reader->putErrorHandler(errors);
  // Later walks of the tree recurse; the html element of the wrapping is one level more.
  CComVariant depth(static_cast<int32_t>(kMaxMathMLDepth + (wrapped ? 1 : 0)));
  reader->putProperty(u"max-element-depth", depth);

  CComVariant input;
  input.vt = VT_BSTR;
  input.bstrVal = SysAllocStringLen(document.data(), static_cast<UINT>(document.size()));
  const bool empty = document.empty();
  // The reader's string is the one copy the parse needs: the wrapped text held beside it would
  // cost a second while the tree is built.
  std::u16string().swap(wrapping);
  HRESULT hr = input.bstrVal || empty ? reader->parse(input) : E_OUTOFMEMORY;

  HRESULT result = errors->GetParseResult();
  CWString message = errors->GetMessage();
  // A failure is never reported as success, nor an error without a negative result.
  if (SUCCEEDED(result) && (FAILED(hr) || errors->HasError())) result = FAILED(hr) ? hr : E_FAIL;
  if (FAILED(result) && message.IsEmpty()) message = ReaderFailedMessage(result);
  handler->SetParseError(result, message);
  return handler;
}

}  // namespace Ulvo
