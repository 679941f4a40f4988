// framework/files/HTMLReader.cpp: the lenient markup reader. The input is read whole, then
// parsed in one loop that keeps the open elements on a stack of its own (the recursive descent
// of the format, unrolled), so that nesting depth costs heap, never stack. Also the fragment
// operations, which parse a text and dissolve it into the tree.
//
// Per tag: "<" before a name, "/", "!" or "?" opens it (any other "<" is text, as browsers
// read it), and so does the marker "[!QXTAG"; ">" or "]" closes it; white space after the
// marker is skipped; "/" next makes an end tag. A start tag's name runs to white space, the
// close character or "/"; "!" ends a name, "!--" too (comments). Non-special tags take quoted
// runs whole and end with "/" + close (empty element) or the close character; special tags
// ("?...", "!...") end at the close character behind "?" or "--", a CDATA section at "]]>",
// a document type declaration at the first ">" outside its quotes and internal subset, other
// "!" names at the first one. The end of the input inside a tag leaves the element cut off
// (kind 0). In HTML mode the content of SCRIPT, STYLE, TITLE and TEXTAREA is text up to their
// end tag, end tags match start tags without regard to case, and an end tag that closes nothing
// stays where it stands, as browsers pass over it.

#include "framework/files/HTMLNode.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/files/DocumentType.h"
#include "framework/files/FSPath.h"
#include "framework/files/HTMLElementNode.h"
#include "framework/internal/MarkupText.h"
#include "framework/text/DocumentEncoding.h"
#include "framework/text/FileStream.h"
#include "framework/text/Stream.h"

namespace Ulvo {
namespace {

constexpr std::string_view kMarker = "[!QXTAG";

// Elements without content in modes 1 and 2, and elements that stand alone in mode 2.
constexpr std::string_view kStartOnlyNames[] = {"!",    "!--",   "AREA",    "BASE", "BASEFONT",
                                                "BR",   "COL",   "FRAME",   "HR",   "IMG",
                                                "INPUT", "ISINDEX", "LINK", "META", "PARAM"};
constexpr std::string_view kFlatNames[] = {"A", "B", "I", "P", "U", "FONT", "STRIKE", "SUB", "SUP"};
// Elements whose content is text up to their end tag in mode 2, as browsers read them.
constexpr std::string_view kRawTextNames[] = {"SCRIPT", "STYLE", "TITLE", "TEXTAREA"};

constexpr std::string_view kCDataOpen = "[CDATA[";

bool OpensTag(char next) {
  unsigned char c = static_cast<unsigned char>(next);
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x80 || c == '/' ||
         c == '!' || c == '?';
}

bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view start) {
  return text.size() >= start.size() && Internal::EqualsIgnoringAsciiCase(text.substr(0, start.size()), start);
}

template <size_t N>
bool IsListed(const std::string_view (&list)[N], std::string_view name) {
  for (std::string_view entry : list) {
    if (Internal::EqualsIgnoringAsciiCase(entry, name)) return true;
  }
  return false;
}

class CParser {
 public:
  CParser(CHTMLNode& root, int mode, std::string_view text)
      : m_mode(mode), m_begin(text.data()), m_p(text.data()), m_end(text.data() + text.size()), m_tag(text.data()),
        m_lineFrom(text.data()) {
    m_open.push_back(&root);
    if (root.IsDocument() && !static_cast<CHTMLDocumentNode&>(root).GetLinesOf().empty())
      m_linesFor = static_cast<CHTMLDocumentNode*>(&root);
    if (root.IsDocument()) m_markupOf = static_cast<CHTMLDocumentNode&>(root).GetMarkupOf();
  }

  RStatus Run() {
    for (;;) {
      CHTMLNode* node = m_open.back();
      const char* tag = FindTagStart();
      if (tag > m_p) node->InsertChild(CHTMLTextNode::Create(std::string_view(m_p, static_cast<size_t>(tag - m_p))));
      m_p = m_tag = tag;
      if (m_p >= m_end) break;

      bool marker = *m_p == '[';
      m_p += marker ? kMarker.size() : 1;
      const char close = marker ? ']' : '>';
      SkipSpace();
      if (m_p < m_end && *m_p == '/') {
        ++m_p;
        std::string_view name = ReadTagName(close);
        SkipSpace();
        if (name.empty() || m_p >= m_end || *m_p != close) return Fail(E_BadSyntax);
        ++m_p;
        m_pending.assign(name);
        RStatus status = EndTag();
        if (status.Failed()) return Fail(status);
        if (m_open.empty()) return Ok;  // the node parsed into was itself closed
        continue;
      }

      std::string_view name = ReadTagName(close);
      if (name.empty()) return Fail(E_BadSyntax);
      int kind = CHTMLElementNode::kCutOff;
      std::string_view raw = ReadTagRest(name, close, kind);
      auto* element = CHTMLElementNode::Create(kind, name, marker, raw);
      node->InsertChild(element);
      // Inside kept markup an element is no node of the tree.
      if (m_linesFor && m_keptAt == 0 && element->NameMatches(m_linesFor->GetLinesOf(), true)) NoteLine(*element);
      if (kind != CHTMLElementNode::kUnclosed) continue;
      if ((m_mode >= kParseXHTML && IsListed(kStartOnlyNames, name)) ||
          (m_mode == kParseHTML && IsListed(kFlatNames, name))) {
        element->SetElementKind(CHTMLElementNode::kStartOnly);
        continue;
      }
      m_open.push_back(element);
      if (m_keptAt == 0 && !m_markupOf.empty() && element->NameMatches(m_markupOf, true)) {
        m_keptAt = m_open.size() - 1;
        m_kept = element;
        // The content's nodes die when it becomes text: a slab of their own, used again for
        // the next element's, leaves none of the tree's slabs half empty.
        m_temporary.emplace();
      }
      if (m_mode == kParseHTML && IsListed(kRawTextNames, name)) ReadRawText(*element);
    }
    // Open elements stay unclosed; an end tag still waiting fails.
    if (m_keptAt != 0) KeepMarkup();
    return m_pending.empty() ? Ok : E_HTMLUnexpectedEndTag;
  }

  /// The failing element goes with every element open around it; completed top-level nodes stay.
  RStatus Fail(RStatus status) {
    m_temporary.reset();
    m_keptAt = 0;
    m_kept = nullptr;
    if (m_open.size() > 1) delete m_open[1];
    m_open.clear();
    return status;
  }

  /// The line (from 1) of the last tag the parse met: where a failed one failed.
  int32_t GetTagLine() const {
    return 1 + static_cast<int32_t>(std::count(m_begin, m_tag, '\n'));
  }

 private:
  // Counted on from the last noted tag, so that noting every element costs one pass. Columns
  // are UTF-16 units, as the MathML reader counts its own: a four-byte sequence is two, a
  // continuation byte none.
  void NoteLine(const CHTMLElementNode& element) {
    for (const char* p = m_lineFrom; p < m_tag; ++p) {
      const auto byte = static_cast<unsigned char>(*p);
      if (byte == '\n') {
        ++m_line;
        m_column = 1;
      } else if ((byte & 0xC0) != 0x80) {
        m_column += byte >= 0xF0 ? 2 : 1;
      }
    }
    m_lineFrom = m_tag;
    m_linesFor->NoteLine(element, m_line, m_column);
  }

  // The next "<" that opens a tag or complete marker, or the end. Characters that only begin
  // the marker are text, and so is a "<" before anything but a name, "/", "!" or "?" (as in
  // "x < y"): browsers read it as text, and it is written back as it was read.
  const char* FindTagStart() const {
    for (const char* p = m_p; p < m_end; ++p) {
      if (*p == '<' && p + 1 < m_end && OpensTag(p[1])) return p;
      if (*p == '[' && static_cast<size_t>(m_end - p) >= kMarker.size() &&
          std::memcmp(p, kMarker.data(), kMarker.size()) == 0)
        return p;
    }
    return m_end;
  }

  // The content of a script or style element, up to its end tag (any case), as one text.
  void ReadRawText(CHTMLElementNode& element) {
    std::string_view name = element.GetNameView();
    const char* p = m_p;
    for (;; ++p) {
      p = static_cast<const char*>(std::memchr(p, '<', static_cast<size_t>(m_end - p)));
      if (!p) {
        p = m_end;
        break;
      }
      std::string_view rest(p, static_cast<size_t>(m_end - p));
      if (rest.size() > name.size() + 2 && rest[1] == '/' &&
          Internal::EqualsIgnoringAsciiCase(rest.substr(2, name.size()), name)) {
        char after = rest[name.size() + 2];
        if (after == '>' || Internal::IsMarkupSpace(after)) break;
      }
    }
    if (p > m_p) element.InsertChild(CHTMLTextNode::Create(std::string_view(m_p, static_cast<size_t>(p - m_p))));
    m_p = p;
  }

  void SkipSpace() {
    while (m_p < m_end && Internal::IsMarkupSpace(*m_p)) ++m_p;
  }

  std::string_view ReadTagName(char close) {
    const char* start = m_p;
    while (m_p < m_end && !Internal::IsMarkupSpace(*m_p) && *m_p != close && *m_p != '/') {
      if (*m_p++ != '!') continue;
      // "!" ends a name ("!" of a declaration), and so do "!-" and "!--" (a comment).
      if (m_p < m_end && *m_p == '-') {
        ++m_p;
        if (m_p < m_end && *m_p == '-') ++m_p;
      }
      break;
    }
    return std::string_view(start, static_cast<size_t>(m_p - start));
  }

  // The attribute text and the end of a start tag named `name`; the kind says how it ended.
  std::string_view ReadTagRest(std::string_view name, char close, int& kind) {
    const bool marker = close == ']';
    const char* start = m_p;
    const char* rawEnd = nullptr;
    kind = CHTMLElementNode::kCutOff;
    if (name[0] != '?' && name[0] != '!') {
      while (m_p < m_end) {
        char c = *m_p;
        if (c == '"' || c == '\'') {
          const void* quote = std::memchr(m_p + 1, c, static_cast<size_t>(m_end - m_p - 1));
          m_p = quote ? static_cast<const char*>(quote) + 1 : m_end;
          continue;
        }
        if (c == '/') {
          if (m_p + 1 < m_end && m_p[1] == close) {
            rawEnd = m_p;
            m_p += 2;
            kind = CHTMLElementNode::kEmpty;
            break;
          }
          m_p += m_p + 1 < m_end ? 2 : 1;
          continue;
        }
        if (c == close) {
          rawEnd = m_p++;
          kind = CHTMLElementNode::kUnclosed;
          break;
        }
        ++m_p;
      }
    } else {
      bool instruction = name[0] == '?';
      bool comment = name == std::string_view("!--");
      std::string_view rest(start, static_cast<size_t>(m_end - start));
      // A CDATA section ends at "]]>" whatever it holds; a document type declaration's internal
      // subset holds declarations with ">" of their own.
      const bool declaration = !marker && name == std::string_view("!");
      bool cdata = declaration && rest.starts_with(kCDataOpen);
      if (declaration && StartsWithIgnoringAsciiCase(rest, "DOCTYPE")) {
        // Unbalanced quotes or brackets: it ends at the first close character, as any "!" tag.
        const size_t close = FindDocumentTypeEnds(rest, 0).close;
        if (close != SDocumentTypeEnds::npos) {
          rawEnd = start + close;
          m_p = rawEnd + 1;
          kind = CHTMLElementNode::kStartOnly;
        }
      }
      while (kind == CHTMLElementNode::kCutOff && m_p < m_end) {
        const void* found = std::memchr(m_p, close, static_cast<size_t>(m_end - m_p));
        if (!found) {
          m_p = m_end;
          break;
        }
        const char* at = static_cast<const char*>(found);
        std::string_view before(start, static_cast<size_t>(at - start));
        m_p = at + 1;
        bool ends = instruction ? before.ends_with('?')
                    : comment   ? before.ends_with("--")
                    : cdata     ? before.size() >= kCDataOpen.size() + 2 && before.ends_with("]]")
                                : true;
        if (ends) {
          rawEnd = at;
          kind = CHTMLElementNode::kStartOnly;
          break;
        }
      }
    }
    return std::string_view(start, static_cast<size_t>((rawEnd ? rawEnd : m_p) - start));
  }

  // An end tag whose name is pending, met while filling the innermost open node.
  RStatus EndTag() {
    CHTMLNode* node = m_open.back();
    CHTMLElementNode* element = node->AsElement();
    // HTML names match without regard to case; the end tag keeps its own spelling.
    if (element && (element->GetNameView() == m_pending ||
                    (m_mode == kParseHTML && Internal::EqualsIgnoringAsciiCase(element->GetNameView(), m_pending)))) {
      Close();
      return Ok;
    }
    if (m_mode != kParseHTML) return E_HTMLUnexpectedEndTag;
    // An open ancestor of that name: everything inside it stays unclosed.
    for (size_t i = m_open.size() - 1; i-- > 0;) {
      CHTMLElementNode* ancestor = m_open[i]->AsElement();
      if (!ancestor || ancestor->GetElementKind() != CHTMLElementNode::kUnclosed ||
          !Internal::EqualsIgnoringAsciiCase(ancestor->GetNameView(), m_pending))
        continue;
      m_open.resize(i + 1);
      if (m_keptAt > i) KeepMarkup();
      Close();
      return Ok;
    }
    // Any other end tag (a flat element's among them) is kept where it stands: one stray end
    // tag must not cost a page its conversion.
    node->InsertChild(CHTMLElementNode::Create(CHTMLElementNode::kEndOnly, m_pending));
    m_pending.clear();
    return Ok;
  }

  void Close() {
    CHTMLElementNode* element = m_open.back()->AsElement();
    const bool kept = m_keptAt != 0 && m_keptAt == m_open.size() - 1;
    // The element's own end tag spelling stays with it, out of the content's slab.
    if (kept) m_temporary.reset();
    element->SetElementKind(CHTMLElementNode::kClosed);
    if (element->GetNameView() != m_pending) element->SetEndTagName(m_pending);
    if (kept) KeepMarkup();
    m_open.pop_back();
    m_pending.clear();
  }

  // The kept element's content, complete, becomes one text of its markup.
  void KeepMarkup() {
    CHTMLNode* element = m_kept;
    m_keptAt = 0;
    m_kept = nullptr;
    m_temporary.reset();
    if (!element->GetFirstChild()) return;
    m_markup.clear();
    bool normal = true;
    for (const CHTMLNode* child = element->GetFirstChild(); child; child = child->GetNextSibling()) {
      child->AppendToText(m_markup);
      normal = normal && child->IsNormalized();
    }
    element->DeleteChildren();
    element->InsertChild(CHTMLTextNode::CreateMarkup(m_markup, m_mode, normal));
  }

  int m_mode;
  const char* m_begin;
  const char* m_p;
  const char* m_end;
  const char* m_tag;  // the start of the tag being read
  CHTMLDocumentNode* m_linesFor = nullptr;  // the document that notes the lines of some elements
  const char* m_lineFrom;
  int32_t m_line = 1;  // of m_lineFrom
  int32_t m_column = 1;  // of m_lineFrom
  std::vector<CHTMLNode*> m_open;  // the node parsed into, then the open elements inside it
  std::string m_pending;           // an end tag's name that no element has taken yet
  std::string m_markupOf;          // the name of the elements whose content is kept as markup
  size_t m_keptAt = 0;             // the open element of that name, as an index of m_open; 0: none
  CHTMLNode* m_kept = nullptr;     // that element
  std::optional<CTemporaryNodeScope> m_temporary;  // while it is open
  std::string m_markup;
};

// Parses, turning exceptions (allocation, a stream's throw flag) into their statuses.
template <class FRun>
RStatus Guarded(FRun run) {
  try {
    return run();
  } catch (RStatus status) {
    return status;
  } catch (...) {
    return Failure;
  }
}

RStatus ParseText(CHTMLNode& root, int mode, std::string_view text) {
  CParser parser(root, mode, text);
  RStatus status;
  try {
    status = parser.Run();
  } catch (...) {
    status = parser.Fail(Failure);
  }
  if (root.IsDocument()) static_cast<CHTMLDocumentNode&>(root).SetFailedLine(status.Failed() ? parser.GetTagLine() : 0);
  return status;
}

// CR LF and lone CR become LF; `first` receives the first line end met (CStream::ELineEnd).
void FoldLineEnds(std::string& text, int32_t& first) {
  size_t out = 0;
  for (size_t in = 0; in < text.size(); ++in) {
    char c = text[in];
    if (c == '\r') {
      bool pair = in + 1 < text.size() && text[in + 1] == '\n';
      if (first < 0) first = pair ? CStream::kCrLf : CStream::kCr;
      if (pair) ++in;
      c = '\n';
    } else if (c == '\n' && first < 0) {
      first = CStream::kLf;
    }
    text[out++] = c;
  }
  text.resize(out);
}

// The text layer's characters up to the end; E_Read when the stream failed on the way.
RStatus ReadCharacters(CStream& stream, std::string& text) {
  int status = 0;
  for (char c = stream.ReadChar(status); status == 0; c = stream.ReadChar(status)) text += c;
  return stream.IsFailed() ? E_Read : Ok;
}

// The file's bytes behind its byte-order mark (which `form` tells of): decoded by the mark, by
// the byte order a UTF-16 document without mark shows in its first "<", by the XML declaration
// or, without one, by an HTML meta element; line ends folded; the form kept by a document node;
// then parsed. An encoding the framework does not read refuses the document
// (E_HTMLUnknownEncoding, its name in the form).
// `owned`, when given, holds the same bytes and may be taken over, sparing a copy of UTF-8.
RStatus ParseBytes(CHTMLNode& node, int mode, std::string_view bytes, CHTMLDocumentNode::SFileForm form,
                   std::string* owned = nullptr) {
  EDocumentEncoding encoding = kDocUtf8;
  if (form.encoding == CStream::kUtf16) {
    encoding = form.bigEndian ? kDocUtf16BigEndian : kDocUtf16LittleEndian;
  } else if (form.encoding == CStream::kAnsi && bytes.size() >= 2 && (bytes[0] == '<') != (bytes[1] == '<') &&
             (bytes[0] == '\0' || bytes[1] == '\0')) {
    form.encoding = CStream::kUtf16;
    form.bigEndian = bytes[0] == '\0';
    encoding = form.bigEndian ? kDocUtf16BigEndian : kDocUtf16LittleEndian;
  } else if (form.encoding == CStream::kAnsi) {
    // A document without XML declaration may name its encoding in an HTML meta element.
    std::string_view name = FindDeclaredEncoding(bytes);
    if (name.empty() && !bytes.starts_with("<?xml")) name = FindMetaCharset(bytes);
    if (!name.empty()) {
      encoding = EncodingFromName(name);
      form.declaredEncoding.assign(name);
      // Bytes that read as ASCII are no UTF-16, whatever the declaration says.
      if (encoding == kDocUtf16LittleEndian || encoding == kDocUtf16BigEndian) encoding = kDocUtf8;
      if (encoding == kDocUnknown) {
        if (node.IsDocument()) static_cast<CHTMLDocumentNode&>(node).SetFileForm(form);
        return E_HTMLUnknownEncoding;
      }
      form.byteEncoding = encoding;
    }
  }
  // UTF-8 without a CR is parsed where it lies: the document is never copied.
  if (encoding == kDocUtf8 && bytes.find('\r') == std::string_view::npos) {
    if (form.lineEnd < 0 && bytes.find('\n') != std::string_view::npos) form.lineEnd = CStream::kLf;
    if (node.IsDocument()) static_cast<CHTMLDocumentNode&>(node).SetFileForm(form);
    return ParseText(node, mode, bytes);
  }
  std::string text;
  if (owned && encoding == kDocUtf8) text = std::move(*owned);
  else DecodeToUtf8(encoding, bytes, text);
  FoldLineEnds(text, form.lineEnd);
  if (node.IsDocument()) static_cast<CHTMLDocumentNode&>(node).SetFileForm(form);
  return ParseText(node, mode, text);
}

}  // namespace

RStatus CHTMLNode::ParseMemory(int mode, std::string_view text) { return ParseText(*this, mode, text); }

RStatus CHTMLNode::ParseStream(int mode, CStream& stream) {
  return Guarded([&] {
    std::string text;
    RStatus status = ReadCharacters(stream, text);
    if (status.Failed()) return status;
    return ParseText(*this, mode, text);
  });
}

RStatus CHTMLNode::ParseFile(int mode, const CFSPath& path, uint32_t maxBytes, std::string* kept) {
  // Line ends are folded here rather than by the stream, so that the reader sees which it were.
  CFileStream stream;
  RStatus status = stream.Open(path, CFileStream::kOpenExisting | CStream::kReadOnly);
  if (status.Failed()) return status;
  return Guarded([&] {
    std::string bytes;
    uint32_t length = 0;
    if (stream.GetLength(length)) {
      if (maxBytes && length > maxBytes) return E_TooMuchData;
      bytes.reserve(length);
    }
    char block[1 << 16];
    uint32_t got = 0;
    while (stream.Read(sizeof block, block, got)) {
      bytes.append(block, got);
      if (maxBytes && bytes.size() > maxBytes) return E_TooMuchData;
    }
    if (stream.IsFailed()) return E_Read;
    CHTMLDocumentNode::SFileForm form;
    form.encoding = stream.GetTextEncoding();
    form.bigEndian = stream.HasFlag(CStream::kUtf16BigEndian);
    form.hasMark = form.encoding != CStream::kAnsi;
    RStatus parsed = ParseBytes(*this, mode, bytes, form, kept ? nullptr : &bytes);
    if (kept) {
      // The mark that the stream took, so that the kept bytes are the whole file.
      const char* mark = form.encoding == CStream::kUtf8 ? "\xEF\xBB\xBF" : form.bigEndian ? "\xFE\xFF" : "\xFF\xFE";
      if (form.hasMark) bytes.insert(0, mark);
      *kept = std::move(bytes);
    }
    return parsed;
  });
}

RStatus CHTMLNode::ParseDocumentBytes(int mode, std::string_view bytes) {
  return Guarded([&] {
    CHTMLDocumentNode::SFileForm form;
    size_t skip = 0;
    if (bytes.starts_with("\xEF\xBB\xBF")) {
      form.encoding = CStream::kUtf8;
      skip = 3;
    } else if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
      form.encoding = CStream::kUtf16;
      form.bigEndian = bytes[0] == '\xFE';
      skip = 2;
    }
    form.hasMark = skip != 0;
    return ParseBytes(*this, mode, bytes.substr(skip), form);
  });
}
CHTMLDocumentNode::CHTMLDocumentNode(int mode, CStream& stream) : CHTMLDocumentNode() {
  (void)ParseStream(mode, stream);
}

CHTMLDocumentNode::CHTMLDocumentNode(int mode, std::string_view text) : CHTMLDocumentNode() {
  (void)ParseMemory(mode, text);
}

CHTMLDocumentNode::CHTMLDocumentNode(int mode, const CFSPath& path) : CHTMLDocumentNode() {
  (void)ParseFile(mode, path);
}

namespace {

// A fragment parsed on its own; null with the status when it failed.
std::unique_ptr<CHTMLDocumentNode> ParseFragment(int mode, std::string_view text, RStatus& status) {
  auto fragment = std::make_unique<CHTMLDocumentNode>();
  status = fragment->ParseMemory(mode, text);
  if (status.Failed()) fragment.reset();
  return fragment;
}

}  // namespace

std::unique_ptr<CHTMLDocumentNode> CHTMLTextNode::ParseMarkup() const {
  if (!HoldsMarkup()) return nullptr;
  RStatus status;
  return ParseFragment(MarkupMode(), GetView(), status);
}

RStatus CHTMLNode::InsertParsedAfter(int mode, std::string_view text, CHTMLNode* after) {
  if (after && after->GetParent() != this) return E_BadArgument;
  RStatus status;
  auto fragment = ParseFragment(mode, text, status);
  if (fragment) InsertChild(fragment.release(), after ? after->GetNextSibling() : GetFirstChild());
  return status;
}

RStatus CHTMLNode::InsertParsedBefore(int mode, std::string_view text, CHTMLNode* before) {
  if (before && before->GetParent() != this) return E_BadArgument;
  RStatus status;
  auto fragment = ParseFragment(mode, text, status);
  if (fragment) InsertChild(fragment.release(), before);
  return status;
}

RStatus CHTMLNode::ReplaceChildWithParsed(int mode, std::string_view text, CHTMLNode* oldChild,
                                          CHTMLNode*& removed) {
  removed = nullptr;
  if (!oldChild || oldChild->GetParent() != this) return E_BadArgument;
  RStatus status;
  auto fragment = ParseFragment(mode, text, status);
  if (!fragment) return status;
  InsertChild(fragment.release(), oldChild);
  removed = RemoveChild(oldChild);
  return status;
}

RStatus CHTMLNode::ReplaceWithParsed(int mode, std::string_view text) {
  if (!GetParent()) return E_BadArgument;
  RStatus status;
  auto fragment = ParseFragment(mode, text, status);
  if (!fragment) return status;
  GetParent()->InsertChild(fragment.release(), this);
  delete this;
  return status;
}

RStatus CHTMLNode::WrapInParsed(int mode, std::string_view text, const char* placeholder, bool localName) {
  if (!GetParent()) return E_BadArgument;
  RStatus status;
  auto fragment = ParseFragment(mode, text, status);
  if (!fragment) return status;
  CHTMLElementNode* slot = fragment->FindElement(true, placeholder, localName);
  if (!slot) return E_NotFound;
  GetParent()->InsertChild(fragment.release(), this);
  slot->ReplaceWith(this);
  Unwrap();
  return status;
}

}  // namespace Ulvo
