// docprogram/DocumentEntities.cpp: reading a document's entity declarations and expanding them.

#include "docprogram/DocumentEntities.h"

#include "framework/files/HTMLElementNode.h"
#include "framework/files/HTMLNode.h"
#include "framework/text/CodePage.h"
#include "framework/text/StringUtils.h"

#include <algorithm>

namespace {

// As the XML reader bounds them: nesting of references and the bytes one reference yields.
constexpr int kMaxDepth = 16;
constexpr size_t kMaxExpansion = 64 * 1024;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsNameChar(char c) {
  // Taken as unsigned so that the bytes of a multi-byte UTF-8 character, all 0x80 or above, count
  // as part of a name whether or not plain char is signed.
  unsigned char u = static_cast<unsigned char>(c);
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == ':' ||
         u == '-' || u == '.' || u >= 0x80;
}

void SkipSpace(std::string_view text, size_t& p) {
  while (p < text.size() && IsSpace(text[p])) ++p;
}

// Returns a view into `text`, empty with `p` unmoved when no name character stands there; callers
// test for that. A leading digit is accepted.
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
    // Testing the value before the next digit is added keeps it from wrapping: at most 0x10FFFF *
    // 16 + 15 is computed, which fits 32 bits. `p` and `out` are untouched on each failing return.
    if (digit < 0 || value > 0x10FFFF) return false;
    value = value * (hex ? 16 : 10) + static_cast<uint32_t>(digit);
  }
  // Refuses a reference without its semicolon, one without digits ("&#;", "&#x;"), and character
  // zero.
  if (q >= text.size() || digits == 0 || value == 0 || value > 0x10FFFF) return false;
  char bytes[4];
  out.append(bytes, static_cast<size_t>(Ulvo::EncodeUtf8(value, bytes)));
  p = q + 1;
  return true;
}

const char* Predefined(std::string_view name) {
  if (name == "lt") return "<";
  if (name == "gt") return ">";
  if (name == "amp") return "&";
  if (name == "quot") return "\"";
  if (name == "apos") return "'";
  return nullptr;
}

}  // namespace

// The larger of the document's size and the floor: 100 KiB gives 256 KiB, 1 MiB gives 1 MiB.
size_t CDocumentEntities::ElementBound(size_t documentBytes) {
  // A formula written once in an entity and used a few times stays well inside.
  constexpr size_t kFloor = 256 * 1024;
  return documentBytes > kFloor ? documentBytes : kFloor;
}

// Four times the document's size, but at least 1 MiB: 200 KiB gives 1 MiB, 300 KiB gives 1200 KiB.
size_t CDocumentEntities::DocumentBound(size_t documentBytes) {
  constexpr size_t kFloor = 1024 * 1024;
  return documentBytes > kFloor / 4 ? documentBytes * 4 : kFloor;
}

void CDocumentEntities::Read(const Ulvo::CHTMLDocumentNode& document, size_t documentBytes) {
  m_entities.clear();
  m_expanded.clear();
  m_documentBytes = documentBytes;
  m_documentExpanded = 0;
  for (const Ulvo::CHTMLNode* node = document.GetFirstChild(); node; node = node->GetNextSibling()) {
    const Ulvo::CHTMLElementNode* element = node->AsElement();
    // The document type declaration is in the tree as an element named "!", its text kept as raw
    // attributes. Only top-level nodes are looked at, and the first DOCTYPE ends the search even
    // if it has no subset.
    if (!element || element->GetNameView() != std::string_view("!")) continue;
    std::string raw = element->GetRawAttributeText();
    if (raw.size() < 7 || Ulvo::StrICmpAscii(raw.substr(0, 7).c_str(), "DOCTYPE") != 0) continue;
    size_t open = raw.find('[');
    // The last bracket, since an entity's value may itself contain "]".
    size_t close = raw.rfind(']');
    if (open != std::string::npos && close != std::string::npos && close > open)
      ReadSubset(std::string_view(raw).substr(open + 1, close - open - 1));
    return;
  }
}

void CDocumentEntities::ReadSubset(std::string_view subset) {
  // Cached results, failures included, may change once more names are declared. The declarations
  // themselves stay, so this call adds to them.
  m_expanded.clear();
  size_t p = 0;
  while (p < subset.size()) {
    size_t at = subset.find('<', p);
    if (at == std::string_view::npos) return;
    std::string_view rest = subset.substr(at);
    // Skipped whole, so that a declaration inside a comment is not taken for a real one.
    if (rest.starts_with("<!--")) {
      size_t end = subset.find("-->", at + 4);
      if (end == std::string_view::npos) return;
      p = end + 3;
      continue;
    }
    p = at + 1;
    if (!rest.starts_with("<!ENTITY")) continue;
    p = at + 8;
    SkipSpace(subset, p);
    // Parameter entities belong to the DTD, not to the text.
    if (p < subset.size() && subset[p] == '%') continue;
    std::string name(ReadName(subset, p));
    SkipSpace(subset, p);
    if (name.empty() || p >= subset.size()) continue;
    SEntity entity;
    char quote = subset[p];
    if (quote == '"' || quote == '\'') {
      size_t end = subset.find(quote, p + 1);
      if (end == std::string_view::npos) return;
      std::string_view value = subset.substr(p + 1, end - p - 1);
      // Character references are expanded here, once, while named ones wait for Expand and so may
      // point to later declarations. The order matters: "&#60;" is stored as "<", which Expand
      // refuses as markup, but "&#38;#60;" is stored as "&#60;", which Expand turns into a "<"
      // character.
      for (size_t i = 0; i < value.size();) {
        if (value.substr(i).starts_with("&#") && AppendCharacterReference(value, i, entity.literal)) continue;
        entity.literal += value[i++];
      }
      p = end + 1;
    } else {
      // No quoted value follows the name. The entry is still stored, so that a reference to it is
      // reported as unusable instead of passing as undeclared.
      entity.external = true;
    }
    // The first declaration of a name is the one that counts.
    m_entities.emplace(std::move(name), std::move(entity));
  }
}

// Appends to `out`, which all levels of the recursion share, so the size limit holds for the whole
// result. An entity that refers to itself ends at the depth limit. After a false return `out` may
// hold part of the text and must be dropped.
bool CDocumentEntities::Expand(const std::string& name, std::string& out, int depth) const {
  auto found = m_entities.find(name);
  if (found == m_entities.end() || found->second.external || depth > kMaxDepth) return false;
  const std::string& text = found->second.literal;
  for (size_t i = 0; i < text.size();) {
    char c = text[i];
    if (c == '<') return false;
    if (c == '&') {
      if (text.compare(i, 2, "&#") == 0) {
        if (!AppendCharacterReference(text, i, out)) return false;
        continue;
      }
      size_t p = i + 1;
      std::string_view reference = ReadName(text, p);
      if (reference.empty() || p >= text.size() || text[p] != ';') return false;
      // Predefined names come before declared ones, so a document's own declaration of "lt" does
      // not alter what it yields here. The character goes straight to `out` and is not scanned
      // again as markup.
      if (const char* character = Predefined(reference)) out += character;
      else if (!Expand(std::string(reference), out, depth + 1)) return false;
      i = p + 1;
    } else {
      out += c;
      ++i;
    }
    if (out.size() > kMaxExpansion) return false;
  }
  return true;
}

// Failures are cached too, as an empty optional; an entity with an empty value gives a pointer to
// an empty string, not null. The pointer holds until Read or ReadSubset clears the cache, as
// adding to a map does not move its entries.
const std::string* CDocumentEntities::Expanded(const std::string& name) const {
  auto known = m_expanded.find(name);
  if (known == m_expanded.end()) {
    std::string text;
    std::optional<std::string> value;
    if (Expand(name, text, 0)) value = std::move(text);
    known = m_expanded.emplace(name, std::move(value)).first;
  }
  return known->second ? &*known->second : nullptr;
}

CDocumentEntities::EReferences CDocumentEntities::CheckReferences(std::string_view text, Ulvo::CString& name) {
  if (m_entities.empty()) return kUsable;
  const size_t elementBound = GetElementBound();
  // The min keeps the unsigned subtraction from wrapping below zero.
  const size_t documentLeft = GetDocumentBound() - std::min(m_documentExpanded, GetDocumentBound());
  size_t expanded = 0;
  for (size_t at = text.find('&'); at != std::string_view::npos; at = text.find('&', at + 1)) {
    size_t p = at + 1;
    std::string reference(ReadName(text, p));
    // Character references (their "#" gives an empty name) and undeclared names are passed over:
    // they add nothing to the count and are no failure here.
    if (reference.empty() || p >= text.size() || text[p] != ';' || !m_entities.contains(reference)) continue;
    // Every occurrence counts: an entity of 1,000 bytes referred to three times adds 3,000.
    const std::string* value = Expanded(reference);
    EReferences failure = kUsable;
    if (!value) failure = kUnusable;
    else if ((expanded += value->size()) > elementBound) failure = kElementTooLong;
    else if (expanded > documentLeft) failure = kDocumentTooLong;
    if (failure != kUsable) {
      name = Ulvo::CString(std::string_view(reference));
      return failure;
    }
  }
  // Reached only when every reference passed, so a refused element uses up none of the document's
  // allowance.
  m_documentExpanded += expanded;
  return kUsable;
}

HRESULT CDocumentEntities::GetHostText(const char* name, bool* found, Ulvo::CString* text) {
  if (name == nullptr) return E_POINTER;
  // Checking for the declaration first keeps undeclared names out of the cache. An undeclared or
  // unusable name is still S_OK, with `found` false and the text empty; either output pointer may
  // be null.
  const std::string* expanded = m_entities.contains(std::string_view(name)) ? Expanded(name) : nullptr;
  if (found != nullptr) *found = expanded != nullptr;
  if (text != nullptr) *text = expanded ? Ulvo::CString(std::string_view(*expanded)) : Ulvo::CString();
  return S_OK;
}

HRESULT CDocumentEntities::GetHostValue(int32_t* value) {
  if (value == nullptr) return E_POINTER;
  *value = 0;
  return S_OK;
}
