// platform/RegistryText.cpp: reading and writing the "!QXREG 1.0" registry text.

#include "platform/RegistryText.h"

namespace Platform::RegText {
namespace {

// Parses the registry text in one forward pass, handing each item to a CSink, and builds the same
// format through CWriter. The names and texts a sink receives are views into the caller's text, so
// a sink must copy what it keeps beyond that text's life. The writer checks nothing: names should
// pass IsValidName and values IsWritableText, or the result will not read back the same. Its
// constructor opens the root and Finish closes it, so Finish comes last.
bool IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

class CReader {
 public:
  CReader(std::string_view text, CSink& sink) : m_text(text), m_sink(sink) {}

  SReadResult Run() {
    if (m_text.substr(0, kHeader.size()) != kHeader) return {EResult::kNoHeader, 1};
    m_pos = kHeader.size();
    RestOfLine();
    // The header already contains the root's "{", so the root counts as one open directory.
    int depth = 1;
    for (;;) {
      SkipBlanks();
      if (m_pos >= m_text.size()) return Fail(EResult::kSyntaxError);
      unsigned char c = static_cast<unsigned char>(m_text[m_pos]);
      // A refused item is reported at the line it began on.
      m_itemLine = m_line;
      if (c == ';') {
        ++m_pos;
        if (!m_sink.Comment(RestOfLine())) return Fail(EResult::kRefused);
      } else if (c == '}') {
        ++m_pos;
        // The root's own "}" ends the reading without a CloseDirectory call, just as the sink got
        // no OpenDirectory for it.
        if (--depth == 0) return {EResult::kOk, 0};
        if (!m_sink.CloseDirectory()) return Fail(EResult::kRefused);
      } else if (IsLetter(c)) {
        size_t start = m_pos;
        while (m_pos < m_text.size() && IsNameChar(static_cast<unsigned char>(m_text[m_pos]))) ++m_pos;
        std::string_view name = m_text.substr(start, m_pos - start);
        if (name.size() > static_cast<size_t>(kMaxNameLength)) return Fail(EResult::kSyntaxError);
        // This passes line ends too, so "=" or "{" may stand on a later line than the name.
        SkipBlanks();
        if (m_pos >= m_text.size()) return Fail(EResult::kSyntaxError);
        if (m_text[m_pos] == '=') {
          ++m_pos;
          // Nothing is trimmed or interpreted: "a= }" gives the value " }" and closes no
          // directory.
          if (!m_sink.Value(name, RestOfLine())) return Fail(EResult::kRefused);
        } else if (m_text[m_pos] == '{') {
          ++m_pos;
          // The 512th nested directory opens at depth 512 and passes; the next one, at 513, fails
          // before the sink hears of it.
          if (depth > kMaxNesting) return Fail(EResult::kSyntaxError);
          if (!m_sink.OpenDirectory(name)) return Fail(EResult::kRefused);
          ++depth;
        } else {
          return Fail(EResult::kSyntaxError);
        }
      } else {
        return Fail(EResult::kSyntaxError);
      }
    }
  }

 private:
  SReadResult Fail(EResult result) const { return {result, result == EResult::kRefused ? m_itemLine : m_line}; }

  // Passes one line end (CR, LF or CR LF), counting it.
  void LineEnd() {
    if (m_text[m_pos] == '\r' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '\n') ++m_pos;
    ++m_pos;
    ++m_line;
  }

  void SkipBlanks() {
    while (m_pos < m_text.size()) {
      char c = m_text[m_pos];
      if (c == ' ' || c == '\t') {
        ++m_pos;
      } else if (IsLineEnd(c)) {
        LineEnd();
      } else {
        break;
      }
    }
  }

  // The rest of the current line, without its line end, which is passed.
  std::string_view RestOfLine() {
    size_t start = m_pos;
    while (m_pos < m_text.size() && !IsLineEnd(m_text[m_pos])) ++m_pos;
    std::string_view rest = m_text.substr(start, m_pos - start);
    if (m_pos < m_text.size()) LineEnd();
    return rest;
  }

  std::string_view m_text;
  CSink& m_sink;
  size_t m_pos = 0;
  int m_line = 1;
  int m_itemLine = 1;
};

}  // namespace

bool IsNameChar(unsigned char c) {
  switch (c) {
    case 0: case '\t': case '\n': case '\r': case ' ': case ';': case '=': case '\\': case '{': case '}':
      return false;
    default:
      return true;
  }
}

bool IsValidName(std::string_view name) {
  if (name.empty() || name.size() > static_cast<size_t>(kMaxNameLength)) return false;
  if (!IsLetter(static_cast<unsigned char>(name[0]))) return false;
  for (char c : name) {
    if (!IsNameChar(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// "9 x" becomes "X_x". Different names can end up the same, as "8x" and "9x" both give "Xx".
std::string SanitizeName(std::string_view name) {
  std::string out(name.substr(0, kMaxNameLength));
  if (out.empty()) return "X";
  if (!IsLetter(static_cast<unsigned char>(out[0]))) out[0] = 'X';
  for (size_t i = 1; i < out.size(); ++i) {
    if (!IsNameChar(static_cast<unsigned char>(out[i]))) out[i] = '_';
  }
  return out;
}

SReadResult Read(std::string_view text, CSink& sink) { return CReader(text, sink).Run(); }

CWriter::CWriter() {
  m_text = kHeader;
  m_text += '\n';
}

void CWriter::Indent() { m_text.append(static_cast<size_t>(m_depth), '\t'); }

void CWriter::OpenDirectory(std::string_view name) {
  Indent();
  m_text += name;
  m_text += " {\n";
  ++m_depth;
}

void CWriter::CloseDirectory() {
  // Steps out before indenting, so the brace lines up with the line that opened the directory.
  if (m_depth > 1) --m_depth;
  Indent();
  m_text += "}\n";
}

void CWriter::Value(std::string_view name, std::string_view text) {
  Indent();
  m_text += name;
  m_text += '=';
  m_text += text;
  m_text += '\n';
}

void CWriter::Comment(std::string_view text) {
  Indent();
  m_text += ';';
  m_text += text;
  m_text += '\n';
}

std::string CWriter::Finish() {
  m_text += "}\n";
  // Moves the text out, so the writer is not to be used afterwards.
  return std::move(m_text);
}

bool IsWritableText(std::string_view text) {
  // A lone CR counts as well, since the reader ends a line there: "a\rb" would come back as "a",
  // with "b" read as a new item.
  return text.find_first_of("\r\n") == std::string_view::npos;
}

}  // namespace Platform::RegText
