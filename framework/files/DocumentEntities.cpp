// framework/files/DocumentEntities.cpp: reading a document's entity declarations and expanding them.

#include "framework/files/DocumentEntities.h"

#include "framework/files/DocumentType.h"
#include "framework/files/HTMLElementNode.h"
#include "framework/files/HTMLNode.h"
#include "framework/text/CodePage.h"
#include "framework/text/StringUtils.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace Ulvo {

namespace {

// As the XML reader bounds them: nesting of references and the bytes one reference yields.
constexpr int kMaxDepth = 16;
constexpr size_t kMaxExpansion = 64 * 1024;

constexpr const char* kSubsetWithoutEnd = "its internal subset has no end (\"]\")";

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsNameChar(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == ':' ||
         u == '-' || u == '.' || u >= 0x80;
}

void SkipSpace(std::string_view text, size_t& p) {
  while (p < text.size() && IsSpace(text[p])) ++p;
}

std::string_view ReadName(std::string_view text, size_t& p) {
  size_t start = p;
  while (p < text.size() && IsNameChar(text[p])) ++p;
  return text.substr(start, p - start);
}

// "&#N;" and "&#xH;" at `p` (which is at "&#"): appends the character and moves past; false
// when it is no character reference.
bool AppendCharacterReference(std::string_view text, size_t& p, std::string& out) {
  size_t q = p + 2;
  bool hex = q < text.size() && (text[q] == 'x' || text[q] == 'X');
  if (hex) ++q;
  uint32_t value = 0;
  size_t digits = 0;
  for (; q < text.size() && text[q] != ';'; ++q, ++digits) {
    char c = text[q];
    int digit = c >= '0' && c <= '9' ? c - '0'
                : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                              : -1;
    if (digit < 0 || value > 0x10FFFF) return false;
    value = value * (hex ? 16 : 10) + static_cast<uint32_t>(digit);
  }
  if (q >= text.size() || digits == 0 || value == 0 || value > 0x10FFFF) return false;
  char bytes[4];
  out.append(bytes, static_cast<size_t>(EncodeUtf8(value, bytes)));
  p = q + 1;
  return true;
}

// What ends the comment, CDATA section or processing instruction that `rest` begins with; empty
// for anything else. They hold no tags and no references.
std::string_view SectionEnd(std::string_view rest) {
  return rest.starts_with("<!--")        ? "-->"
         : rest.starts_with("<![CDATA[") ? "]]>"
         : rest.starts_with("<?")        ? "?>"
                                         : "";
}

// Markup that stands as content on its own, as an entity's replacement text must: every element
// it opens it closes, it closes none it did not open, and each "<" begins a tag, a comment, a
// CDATA section or a processing instruction.
bool IsWholeContent(std::string_view text) {
  std::vector<std::string_view> open;
  for (size_t i = text.find('<'); i != std::string_view::npos; i = text.find('<', i)) {
    const std::string_view rest = text.substr(i);
    const std::string_view close = SectionEnd(rest);
    if (!close.empty()) {
      const size_t end = text.find(close, i + 2);
      if (end == std::string_view::npos) return false;
      i = end + close.size();
      continue;
    }
    const bool endTag = rest.starts_with("</");
    size_t p = i + (endTag ? 2 : 1);
    const std::string_view name = ReadName(text, p);
    if (name.empty()) return false;
    bool empty = false;
    for (char quote = 0; p < text.size() && (quote || text[p] != '>'); ++p) {
      if (quote) quote = text[p] == quote ? 0 : quote;
      else if (text[p] == '"' || text[p] == '\'') quote = text[p];
      empty = !quote && text[p] == '/';
    }
    if (p >= text.size()) return false;
    i = p + 1;
    if (endTag) {
      if (open.empty() || open.back() != name) return false;
      open.pop_back();
    } else if (!empty) {
      open.push_back(name);
    }
  }
  return open.empty();
}

// Why an entity met again before it is done, or met too deep, has no replacement.
std::string NestingReason(const std::string& entity = "it") {
  return entity + " refers to itself, or its references nest more than " + std::to_string(kMaxDepth) + " deep";
}

// Said of a declaration that holds a parameter entity reference.
constexpr const char* kReferenceInside =
    " holds a parameter entity reference, which an internal subset allows only between declarations";

// The quoted text at `p`, `p` moved past its closing quote; false when `p` is at no quote or the
// text ends before the quote closes.
bool ReadQuoted(std::string_view text, size_t& p, std::string_view& value) {
  if (p >= text.size() || (text[p] != '"' && text[p] != '\'')) return false;
  const size_t end = text.find(text[p], p + 1);
  if (end == std::string_view::npos) return false;
  value = text.substr(p + 1, end - p - 1);
  p = end + 1;
  return true;
}

// A value as its declaration is read: its character references expanded.
std::string DeclaredLiteral(std::string_view value) {
  std::string literal;
  for (size_t i = 0; i < value.size();) {
    if (value.substr(i).starts_with("&#") && AppendCharacterReference(value, i, literal)) continue;
    literal += value[i++];
  }
  return literal;
}

// Said of text in a subset where a declaration, a comment, an instruction or a reference to a
// parameter entity should stand.
std::string NoDeclarationReason(std::string_view rest) {
  size_t shownBytes = std::min<size_t>(rest.size(), 24);
  // Never inside a character.
  while (shownBytes < rest.size() && shownBytes > 0 && (static_cast<unsigned char>(rest[shownBytes]) & 0xC0) == 0x80)
    --shownBytes;
  std::string shown(rest.substr(0, shownBytes));
  if (rest.size() > shownBytes) shown += "...";
  return "its internal subset holds text that is no declaration: \"" + shown + "\"";
}

const char* Predefined(std::string_view name) {
  constexpr std::pair<std::string_view, const char*> kPredefined[] = {
      {"lt", "<"}, {"gt", ">"}, {"amp", "&"}, {"quot", "\""}, {"apos", "'"}};
  for (const auto& [entity, text] : kPredefined)
    if (name == entity) return text;
  return nullptr;
}

}  // namespace

size_t CDocumentEntities::ElementBound(size_t documentBytes) {
  // A formula written once in an entity and used a few times stays well inside.
  constexpr size_t kFloor = 256 * 1024;
  return documentBytes > kFloor ? documentBytes : kFloor;
}

size_t CDocumentEntities::DocumentBound(size_t documentBytes) {
  constexpr size_t kFloor = 1024 * 1024;
  return documentBytes > kFloor / 4 ? documentBytes * 4 : kFloor;
}

void CDocumentEntities::Reset(size_t documentBytes) {
  m_entities.clear();
  m_parameters.clear();
  m_declarationsStopped = false;
  m_externalSubset = false;
  m_problem.clear();
  m_replacements.clear();
  m_documentBytes = documentBytes;
  m_documentExpanded = 0;
}

void CDocumentEntities::Read(const CHTMLDocumentNode& document, size_t documentBytes) {
  Reset(documentBytes);
  for (const CHTMLNode* node = document.GetFirstChild(); node; node = node->GetNextSibling()) {
    const CHTMLElementNode* element = node->AsElement();
    if (!element || element->GetNameView() != std::string_view("!")) continue;
    const std::string raw = element->GetRawAttributeText();
    if (raw.size() < 7 || StrICmpAscii(raw.substr(0, 7).c_str(), "DOCTYPE") != 0) continue;
    const SDocumentTypeEnds ends = FindDocumentTypeEnds(std::string_view(raw), 7);
    // "SYSTEM" or "PUBLIC" before the internal subset names a DTD of its own.
    const std::string_view head = std::string_view(raw).substr(7, std::min(ends.subsetOpen, ends.close) - 7);
    m_externalSubset = head.find("SYSTEM") != std::string_view::npos || head.find("PUBLIC") != std::string_view::npos;
    if (ends.subsetOpen != ends.npos && ends.subsetClose == ends.npos) m_problem = kSubsetWithoutEnd;
    else if (ends.subsetOpen != ends.npos)
      ReadSubset(std::string_view(raw).substr(ends.subsetOpen + 1, ends.subsetClose - ends.subsetOpen - 1));
    return;
  }
}

bool CDocumentEntities::ResolvesReference(std::string_view name) const {
  if (m_externalSubset || m_entities.contains(name)) return true;
  for (std::string_view predefined : {"amp", "lt", "gt", "quot", "apos"})
    if (name == predefined) return true;
  return false;
}

size_t CDocumentEntities::ReadProlog(std::string_view text) {
  Reset(text.size());
  size_t p = 0;
  while (p < text.size()) {
    if (IsSpace(text[p])) {
      ++p;
      continue;
    }
    const std::string_view rest = text.substr(p);
    const std::string_view close = rest.starts_with("<?") || rest.starts_with("<!--") ? SectionEnd(rest) : "";
    if (!close.empty()) {
      const size_t end = text.find(close, p + 2);
      if (end == std::string_view::npos) return 0;
      p = end + close.size();
      continue;
    }
    if (!rest.starts_with("<!DOCTYPE")) return 0;
    const SDocumentTypeEnds ends = FindDocumentTypeEnds(text, p + 9);
    if (ends.subsetOpen != ends.npos && ends.subsetClose == ends.npos) m_problem = kSubsetWithoutEnd;
    if (ends.close == ends.npos) return 0;
    if (ends.subsetOpen != ends.npos && ends.subsetClose != ends.npos)
      ReadSubset(text.substr(ends.subsetOpen + 1, ends.subsetClose - ends.subsetOpen - 1));
    return ends.close + 1;
  }
  return 0;
}

void CDocumentEntities::ReadSubset(std::string_view subset) {
  m_replacements.clear();
  m_parameterText = 0;
  (void)ReadDeclarations(subset, 0);
}

bool CDocumentEntities::ReadDeclarations(std::string_view subset, int depth) {
  auto refuse = [this](std::string reason) {
    m_problem = std::move(reason);
    return false;
  };
  size_t p = 0;
  for (;;) {
    SkipSpace(subset, p);
    if (p >= subset.size()) return true;
    const std::string_view rest = subset.substr(p);
    if (rest.starts_with("<!--") || rest.starts_with("<?")) {
      const std::string_view close = SectionEnd(rest);
      const size_t end = subset.find(close, p + 2);
      if (end == std::string_view::npos) return refuse(NoDeclarationReason(rest));
      p = end + close.size();
      continue;
    }
    if (rest[0] == '%') {
      // A parameter entity's text is read as declarations in the reference's place.
      size_t q = p + 1;
      const std::string name(ReadName(subset, q));
      if (name.empty() || q >= subset.size() || subset[q] != ';') return refuse(NoDeclarationReason(rest));
      p = q + 1;
      const auto found = m_parameters.find(name);
      if (m_declarationsStopped) continue;
      if (found == m_parameters.end()) {
        m_declarationsStopped = true;
        continue;
      }
      if (found->second.external)
        return refuse("it refers to the external parameter entity %" + name + ";, which is never read");
      if (depth >= kMaxDepth)
        return refuse(NestingReason("the parameter entity %" + name + ";"));
      if ((m_parameterText += found->second.literal.size()) > kMaxExpansion)
        return refuse("the text of its parameter entities grows past " + std::to_string(kMaxExpansion / 1024) + " KiB");
      // The map may grow while its text is read.
      const std::string text = found->second.literal;
      if (!ReadDeclarations(text, depth + 1)) return false;
      continue;
    }
    if (!rest.starts_with("<!")) return refuse(NoDeclarationReason(rest));
    size_t q = p + 2;
    const std::string_view keyword = ReadName(subset, q);
    if (keyword != std::string_view("ENTITY")) {
      if (keyword != std::string_view("ELEMENT") && keyword != std::string_view("ATTLIST") && keyword != std::string_view("NOTATION")) return refuse(NoDeclarationReason(rest));
      // Quoted texts (default values, identifiers) may hold "%" and ">".
      for (char quote = 0; q < subset.size() && (quote || subset[q] != '>'); ++q) {
        if (quote) quote = subset[q] == quote ? 0 : quote;
        else if (subset[q] == '"' || subset[q] == '\'') quote = subset[q];
        else if (subset[q] == '%')
          return refuse(std::string("a declaration of its internal subset") + kReferenceInside);
      }
      if (q >= subset.size()) return refuse(NoDeclarationReason(rest));
      p = q + 1;
      continue;
    }
    SkipSpace(subset, q);
    const bool parameter = q < subset.size() && subset[q] == '%';
    if (parameter) {
      ++q;
      SkipSpace(subset, q);
    }
    const std::string name(ReadName(subset, q));
    SkipSpace(subset, q);
    if (name.empty()) return refuse(NoDeclarationReason(rest));
    SEntity entity;
    std::string_view value;
    if (ReadQuoted(subset, q, value)) {
      if (value.find('%') != std::string_view::npos)
        return refuse("the declaration of " + std::string(parameter ? "%" : "") + name + kReferenceInside);
      entity.literal = DeclaredLiteral(value);
    } else {
      // SYSTEM "uri" or PUBLIC "id" "uri", perhaps with a notation: never read.
      const std::string_view kind = ReadName(subset, q);
      std::string_view identifier;
      SkipSpace(subset, q);
      if ((kind != std::string_view("SYSTEM") && kind != std::string_view("PUBLIC")) || !ReadQuoted(subset, q, identifier))
        return refuse(NoDeclarationReason(rest));
      SkipSpace(subset, q);
      if (kind == std::string_view("PUBLIC") && !ReadQuoted(subset, q, identifier)) return refuse(NoDeclarationReason(rest));
      SkipSpace(subset, q);
      if (!parameter && subset.substr(q).starts_with("NDATA")) {
        q += 5;
        SkipSpace(subset, q);
        (void)ReadName(subset, q);
      }
      entity.external = true;
    }
    SkipSpace(subset, q);
    if (q >= subset.size() || subset[q] != '>') return refuse(NoDeclarationReason(rest));
    p = q + 1;
    // The first declaration of a name is the one that counts.
    if (!m_declarationsStopped) (parameter ? m_parameters : m_entities).emplace(name, std::move(entity));
  }
}

const CDocumentEntities::SReplacement& CDocumentEntities::Replacement(const std::string& name, int depth) const {
  if (auto known = m_replacements.find(name); known != m_replacements.end()) return known->second;
  if (depth > kMaxDepth) {
    // Said of the reference in the text, whose nesting it is; kept for no name, since from
    // elsewhere the same entity may nest less deep.
    m_tooDeep = SReplacement();
    m_tooDeep.reason = NestingReason();
    return m_tooDeep;
  }
  // Met again before it is done, the entity refers to itself.
  SReplacement& replacement = m_replacements[name];
  replacement.culprit = name;
  replacement.reason = NestingReason();
  std::string text;
  SReplacement result;
  const SEntity& entity = m_entities.find(name)->second;
  auto fail = [&](std::string culprit, std::string reason) {
    result.culprit = std::move(culprit);
    result.reason = std::move(reason);
  };
  if (entity.external) fail(name, "it is an external entity, which is never read");
  const std::string& literal = entity.literal;
  for (size_t i = 0; i < literal.size() && result.reason.empty();) {
    if (literal[i] != '&') {
      text += literal[i++];
    } else {
      const size_t semicolon = literal.find(';', i);
      size_t p = i + 1;
      const std::string_view reference = ReadName(literal, p);
      const bool character = literal.compare(i, 2, "&#") == 0;
      if (semicolon == std::string::npos || (!character && (reference.empty() || p != semicolon))) {
        fail(name, "its value holds an \"&\" that begins no reference");
        break;
      }
      // The MathML reader resolves what the document does not declare, as it would in a file.
      if (!character && !Predefined(reference) && m_entities.contains(reference)) {
        const SReplacement& inner = Replacement(std::string(reference), depth + 1);
        if (!inner.reason.empty()) fail(inner.culprit, inner.reason);
        text += inner.text;
      } else {
        text.append(literal, i, semicolon + 1 - i);
      }
      i = semicolon + 1;
    }
    if (result.reason.empty() && text.size() > kMaxExpansion)
      fail(name, "its text grows past " + std::to_string(kMaxExpansion / 1024) + " KiB");
  }
  result.markup = text.find('<') != std::string::npos;
  if (result.reason.empty() && result.markup && !IsWholeContent(text))
    fail(name, "its markup is not whole: it closes an element it did not open, or leaves one open, or a \"<\" in it "
               "begins no tag");
  if (result.reason.empty()) result.text = std::move(text);
  // A failure that came of the depth alone is the outer reference's.
  if (!result.reason.empty() && result.culprit.empty()) {
    m_replacements.erase(name);
    m_tooDeep = std::move(result);
    return m_tooDeep;
  }
  replacement = std::move(result);
  return replacement;
}

size_t UnexpandedOffset(const std::vector<STextExpansion>& expansions, size_t offset) {
  size_t shifted = offset;
  for (const STextExpansion& expansion : expansions) {
    if (offset < expansion.at) break;
    if (offset < expansion.at + expansion.length) return expansion.from;
    shifted = offset - (expansion.at + expansion.length) + expansion.from + expansion.fromLength;
  }
  return shifted;
}

CDocumentEntities::EReferences CDocumentEntities::Expand(std::string_view text, std::string& expanded,
                                                         CString& name, CString& why,
                                                         std::vector<STextExpansion>* expansions) {
  expanded.clear();
  if (expansions) expansions->clear();
  if (!m_problem.empty()) {
    name.Clear();
    why = CString(std::string_view(m_problem));
    return kDeclarationsUnusable;
  }
  if (m_entities.empty()) return kUsable;
  const size_t elementBound = GetElementBound();
  const size_t documentLeft = GetDocumentBound() - std::min(m_documentExpanded, GetDocumentBound());
  size_t added = 0;
  size_t copied = 0;  // of `text`, into `expanded`
  char quote = 0;     // the delimiter of the attribute value the scan is in
  bool inTag = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (!inTag && c == '<') {
      // Comments, CDATA sections and processing instructions hold no references.
      const std::string_view close = SectionEnd(text.substr(i));
      if (close.empty()) {
        inTag = true;
        continue;
      }
      const size_t end = text.find(close, i + 2);
      if (end == std::string_view::npos) break;
      i = end + close.size() - 1;
      continue;
    }
    if (inTag && quote == 0) {
      if (c == '"' || c == '\'') quote = c;
      else if (c == '>') inTag = false;
      continue;
    }
    if (inTag && c == quote) {
      quote = 0;
      continue;
    }
    if (c != '&') continue;
    size_t p = i + 1;
    const std::string reference(ReadName(text, p));
    if (reference.empty() || p >= text.size() || text[p] != ';' || Predefined(reference) ||
        !m_entities.contains(reference))
      continue;
    const SReplacement& replacement = Replacement(reference, 0);
    EReferences failure = kUsable;
    if (!replacement.reason.empty()) {
      failure = kUnusable;
      const std::string problem = replacement.culprit.empty() || replacement.culprit == reference
                                      ? replacement.reason
                                      : "&" + replacement.culprit + "; in its value cannot be used: " + replacement.reason;
      why = CString(std::string_view(problem));
    } else if (inTag && replacement.markup) {
      failure = kUnusable;
      why = "its value holds markup, which an attribute value cannot hold";
    } else if ((added += replacement.text.size()) > elementBound) {
      failure = kElementTooLong;
    } else if (added > documentLeft) {
      failure = kDocumentTooLong;
    }
    if (failure != kUsable) {
      name = CString(std::string_view(reference));
      expanded.clear();
      if (expansions) expansions->clear();
      return failure;
    }
    expanded.append(text.substr(copied, i - copied));
    const size_t at = expanded.size();
    if (inTag) {
      // The value's own delimiter ends it: in there it is a character of the value.
      for (char v : replacement.text) {
        if (v == quote) expanded += quote == '"' ? "&quot;" : "&apos;";
        else expanded += v;
      }
    } else {
      expanded += replacement.text;
    }
    if (expansions) expansions->push_back({i, p + 1 - i, at, expanded.size() - at});
    copied = p + 1;
    i = p;
  }
  if (copied > 0) expanded.append(text.substr(copied));
  m_documentExpanded += added;
  return kUsable;
}

}  // namespace Ulvo
