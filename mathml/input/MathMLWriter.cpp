// mathml/input/MathMLWriter.cpp: writing a MathML tree as MathML text, and counting its
// repaired errors.

#include "mathml/input/MathMLWriter.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "framework/text/Stream.h"
#include "graphics/fonts/CharTables.h"
#include "mathml/dictionaries/AttrKeywords.h"
#include "mathml/dictionaries/TagDictionary.h"
#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/tree/ContentNodes.h"
#include "mathml/tree/ErrorNode.h"
#include "mathml/values/EnumAttrVal.h"
#include "mathml/values/ScalarAttrVal.h"

using Ulvo::CWString;
namespace AttrKw = Ulvo::AttrKw;

namespace {

constexpr const char16_t* kMathMLNamespace = u"http://www.w3.org/1998/Math/MathML";
// Tokens with shorter text keep their end tag on the line.
constexpr int kShortTokenText = 40;

constexpr bool IsPlain(uint32_t c) { return (c <= 0x5D && c != u'&' && c != u'@') || (c >= 0x61 && c <= 0x7E); }

bool IsPrivateUse(uint32_t c) { return c >= 0xE000 && c <= 0xF8FF; }

// The ASCII characters that WriteCharacter writes as they are: no table maps them to others,
// and they need no reference in any style. Bit 0: in text; bit 1: in an attribute value.
constexpr std::array<uint8_t, 128> kWrittenAsIs = [] {
  std::array<uint8_t, 128> table{};
  for (char16_t c = 0; c < 128; ++c) {
    if (!IsPlain(c) || c == u'<' || c == u'>') continue;
    table[c] = c == u'"' || c == u'\t' || c == u'\n' || c == u'\r' ? 1 : 3;
  }
  return table;
}();

bool IsWrittenAsIs(char16_t c, bool inAttribute) { return c < 128 && (kWrittenAsIs[c] & (inAttribute ? 2 : 1)) != 0; }

// The number types whose cn text has a separator.
bool HasSeparatedText(const CMathMLNode* node) {
  const Ulvo::TEnumAttrVal<Ulvo::CNumType>* type = nullptr;
  if (!node->FindOwnAttributeAs(&AttrKw::TypeCn, type)) return false;
  const uint32_t value = type->GetValue();
  return value == Ulvo::CNumType::kENotation || value == Ulvo::CNumType::kRational ||
         value == Ulvo::CNumType::kComplexPolar || value == Ulvo::CNumType::kComplexCartesian;
}

// A content element standing in the tree itself: one its conversion left alone.
bool IsUnconvertedContent(const CMathMLNode* node) {
  return node->GetOrigin() != CMathMLNode::kFromConversion && dynamic_cast<const CContentNode*>(node) != nullptr;
}

// Reading infers the node again only under a parent that gathers its children into one row or
// takes any number of them; under one of a fixed child count (msup, mfrac) leaving the node out
// would change the count, which the next read repairs.
bool IsInferredAgain(const CMathMLNode* node) {
  const CMathMLNode* parent = node->GetParent();
  const CTagKeyword* tag = parent != nullptr ? parent->GetTag() : nullptr;
  return tag == nullptr || tag->HasInferredRow() || tag->maxChildren < 0;
}

}  // namespace

CMathMLNode::COutputVisitor::COutputVisitor(Ulvo::CStream& stream, const MMLOutputOptions& options)
    : MMLOutputOptions(options), m_stream(stream) {}

CMathMLNode::COutputVisitor::EForm CMathMLNode::COutputVisitor::GetForm(const CMathMLNode* node) const {
  if (node->GetTag() == nullptr) return kNothing;
  switch (node->GetOrigin()) {
    case kInferred:
      return IsInferredAgain(node) ? kNothing : kElement;
    case kFromConversion:
      if (dynamic_cast<const CContentProxyNode*>(node) != nullptr) return kFollowLink;
      if (dynamic_cast<const CContentPlaceholder*>(node) != nullptr && node->GetContentLink() == nullptr) {
        return kNothing;
      }
      if (contentMode == kPresentationOnly) return kElement;
      // Without a link there is nothing else to write; the element keeps the output balanced.
      return node->GetContentLink() != nullptr ? kFollowLink : kElement;
    case kFromRepair:
      if (node->GetTag() == &TagKw::Merror) return kRepairComment;
      return kElement;
    default:
      return kElement;
  }
}

bool CMathMLNode::COutputVisitor::VisitEnter(CMathMLNode* node) {
  const bool enter = Enter(node);
  if (enter) {
    ++m_depth;
  } else if (m_depth == 0) {
    Flush();
  }
  return enter;
}

bool CMathMLNode::COutputVisitor::Enter(CMathMLNode* node) {
  // No presentation was made of it; written with the presentation of its converted children it
  // would be content holding presentation, which the next read repairs.
  if (contentMode == kPresentationOnly && m_unconverted == nullptr && IsUnconvertedContent(node)) {
    m_unconverted = node;
    contentMode = kContentAsRead;
  }
  // What a placeholder holds is never shown, so presentation gives none of it.
  if (contentMode == kPresentationOnly && dynamic_cast<const CContentPlaceholder*>(node) != nullptr) return false;
  switch (GetForm(node)) {
    case kNothing:
      return true;
    case kFollowLink: {
      const auto* proxy = dynamic_cast<const CContentProxyNode*>(node);
      Follow(proxy != nullptr ? proxy->GetRepresentedNode() : node->GetContentLink());
      return false;
    }
    case kRepairComment:
      WriteRepairComment(node);
      return true;
    case kElement:
      WriteStartTag(node);
      return true;
  }
  return true;
}

bool CMathMLNode::COutputVisitor::VisitLeave(CMathMLNode* node) {
  if (GetForm(node) == kElement && !node->GetTag()->IsEmpty()) WriteEndTag(node);
  if (node == m_unconverted) {
    m_unconverted = nullptr;
    contentMode = kPresentationOnly;
  }
  if (--m_depth == 0) Flush();
  return true;
}

void CMathMLNode::COutputVisitor::Follow(CMathMLNode* node) {
  if (node == nullptr || std::find(m_following.begin(), m_following.end(), node) != m_following.end()) return;
  m_following.push_back(node);
  node->Accept(*this);
  m_following.pop_back();
}

void CMathMLNode::COutputVisitor::WriteRepairComment(const CMathMLNode* node) {
  Write("<!-- Error encountered and repaired: ");
  LineBreak();
  if (const auto* merror = dynamic_cast<const CMerrorNode*>(node)) {
    for (const CMathMLError& error : merror->GetErrors()) {
      CWString message;
      error.FormatMessage(message);
      Flush();
      m_stream.Indent();
      bool written = true;
      char16_t previous = 0;
      for (int i = 0; i < message.GetLength(); ++i) {
        const char16_t c = message[i];
        // A comment may not hold "--".
        if (c == u'-' && previous == u'-') written &= m_stream.WriteWChar(u' ');
        written &= m_stream.WriteWChar(c);
        previous = c;
      }
      if (!written) m_writeFailed = true;
      if (written) LineBreak();
      Flush();
      m_stream.Unindent();
    }
  }
  Write(" -->");
  LineBreak();
}

void CMathMLNode::COutputVisitor::WriteTagName(const CTagKeyword* tag) {
  if (usePrefix != 0) {
    Write(prefix != nullptr ? prefix : u"m");
    Write(u':');
  }
  Write(tag->name);
}

void CMathMLNode::COutputVisitor::WriteStartTag(CMathMLNode* node) {
  const CTagKeyword* tag = node->GetTag();
  Write(u'<');
  WriteTagName(tag);
  if (tag == &TagKw::Math && namespaceDeclaration != 0) {
    Write(" xmlns");
    if (usePrefix != 0) {
      Write(u':');
      Write(prefix != nullptr ? prefix : u"m");
    }
    Write("=\"");
    Write(kMathMLNamespace);
    Write(u'"');
  }
  int missing = 0;
  for (const Ulvo::CAttributeEntry& entry : node->GetOwnAttributes().GetEntries()) {
    if (entry.keyword == &AttrKw::Error) {
      if (static_cast<const Ulvo::CErrorAttrVal*>(entry.value.get())->GetCode() ==
          Ulvo::CErrorAttrVal::kMissingAttribute) {
        ++missing;
      }
      continue;
    }
    entry.value->ToText(m_value);
    Write(u' ');
    Write(entry.keyword->GetName());
    Write("=\"");
    WriteEscaped(m_value, true, false, -1);
    Write(u'"');
  }
  if (tag->IsEmpty()) Write(" /");
  Write(u'>');
  // After the start tag, where a comment cannot break the markup.
  for (int i = 0; i < missing; ++i) Write("<!-- missing required attribute-->");

  const CWString& text = node->GetText();
  int separator = -1;
  if (tag == &TagKw::Cn && HasSeparatedText(node)) {
    if (const auto* content = dynamic_cast<const CContentNode*>(node)) separator = content->GetSeparatorPosition();
  }
  if (tag == &TagKw::AnnotationXml) {
    // Its text is markup of another language, kept as it stands: a line break in it is not
    // indented, or every reading and writing would add to the text.
    Flush();
    const int32_t level = m_stream.GetIndentLevel();
    m_stream.SetIndentLevel(0);
    WriteEscaped(text, false, true, separator);
    Flush();
    m_stream.SetIndentLevel(level);
  } else {
    WriteEscaped(text, false, false, separator);
  }
  if (compact == 0 && (tag->IsEmpty() || !tag->IsToken() || text.GetLength() >= kShortTokenText)) LineBreak();
  if (compact == 0 && !tag->IsEmpty()) {
    Flush();
    m_stream.Indent();
  }
}

void CMathMLNode::COutputVisitor::WriteEndTag(const CMathMLNode* node) {
  if (compact == 0) {
    Flush();
    m_stream.Unindent();
  }
  Write("</");
  WriteTagName(node->GetTag());
  Write(u'>');
  if (compact == 0) LineBreak();
}

void CMathMLNode::COutputVisitor::WriteEscaped(const CWString& text, bool inAttribute, bool verbatim,
                                               int separator) {
  const int length = text.GetLength();
  for (int i = 0; i < length; ++i) {
    if (i == separator) {
      Write(u'<');
      WriteTagName(&TagKw::Sep);
      Write(" />");
    }
    const char16_t stored = text[i];
    if (verbatim || IsWrittenAsIs(stored, inAttribute)) {
      // With the characters after it that need no work either, up to the separator.
      const int stop = separator > i && separator < length ? separator : length;
      int end = i + 1;
      while (end < stop && (verbatim || IsWrittenAsIs(text[end], inAttribute))) ++end;
      Write(text.GetText() + i, end - i);
      i = end - 1;
      continue;
    }
    if (i + 1 < length && Ulvo::IsSurrogatePair(stored, text[i + 1])) {
      WriteCharacter(Ulvo::SurrogatePairToCodePoint(stored, text[i + 1]), 0, inAttribute);
      ++i;
      continue;
    }
    WriteCharacter(Ulvo::MapPUAToUnicode(stored), stored, inAttribute);
  }
  if (separator >= length && separator >= 0) {
    Write(u'<');
    WriteTagName(&TagKw::Sep);
    Write(" />");
  }
}

void CMathMLNode::COutputVisitor::WriteCharacter(uint32_t code, char16_t stored, bool inAttribute) {
  // Markup characters are escaped in every style, and white space in values, so that the
  // value reads back unchanged.
  const bool markup = code == u'&' || code == u'<' || code == u'>' || (inAttribute && code == u'"');
  const bool spaceInValue = inAttribute && (code == u'\t' || code == u'\n' || code == u'\r');
  if (IsPlain(code) && !markup && !spaceInValue) {
    Write(static_cast<char16_t>(code));
    return;
  }
  char reference[16];
  uint32_t style = entityStyle;
  if (style == kUnchanged && spaceInValue) style = kHexadecimal;
  if ((style == kDecimal || style == kHexadecimal) && !IsPrivateUse(code)) {
    std::snprintf(reference, sizeof reference, style == kDecimal ? "&#%u;" : "&#x%x;", static_cast<unsigned>(code));
    Write(reference);
    return;
  }
  if (style == kUnchanged && !markup) {
    if (code > 0xFFFF) {
      Write(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
      Write(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
    } else {
      Write(static_cast<char16_t>(code));
    }
    return;
  }
  // The named form.
  switch (code) {
    case u'&':
      Write("&amp;");
      return;
    case u'<':
      Write("&lt;");
      return;
    case u'>':
      Write("&gt;");
      return;
    case u'"':
      Write("&quot;");
      return;
    default:
      break;
  }
  const char* name = stored != 0 ? Ulvo::FindEntityNameForChar(stored) : nullptr;
  if (name != nullptr) {
    Write(u'&');
    Write(name);
    Write(u';');
  } else if (code > 0xFFFF) {
    Write(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
    Write(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
  } else {
    Write(static_cast<char16_t>(code));
  }
}

void CMathMLNode::COutputVisitor::Write(const char16_t* text) {
  for (; *text != 0; ++text) Write(*text);
}

void CMathMLNode::COutputVisitor::Write(const char16_t* text, int n) {
  while (n > 0) {
    if (m_buffered == kBufferSize) Flush();
    const int part = std::min(n, kBufferSize - m_buffered);
    std::copy(text, text + part, m_buffer + m_buffered);
    m_buffered += part;
    text += part;
    n -= part;
  }
}

void CMathMLNode::COutputVisitor::Write(char16_t c) {
  if (m_buffered == kBufferSize) Flush();
  m_buffer[m_buffered++] = c;
}

// The narrow texts are ASCII: markup, references and entity names.
void CMathMLNode::COutputVisitor::Write(const char* text) {
  for (; *text != 0; ++text) Write(static_cast<char16_t>(static_cast<unsigned char>(*text)));
}

void CMathMLNode::COutputVisitor::Flush() {
  if (m_buffered == 0) return;
  const int count = m_buffered;
  m_buffered = 0;
  if (!m_stream.WriteWString(m_buffer, count)) m_writeFailed = true;
}

void CMathMLNode::COutputVisitor::LineBreak() { Write(u'\n'); }

bool CMathMLNode::CErrorVisitor::VisitEnter(CMathMLNode* node) {
  if (node->GetEffectiveTag(false) == &TagKw::Merror && node->GetOrigin() == kFromRepair) ++m_count;
  return true;
}

bool WriteMathML(CMathMLNode& math, Ulvo::CStream& stream, const MMLOutputOptions& options) {
  CMathMLNode::COutputVisitor writer(stream, options);
  math.Accept(writer);
  return !writer.HasWriteFailed();
}
