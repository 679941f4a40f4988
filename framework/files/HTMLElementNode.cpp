// framework/files/HTMLElementNode.cpp: elements of the markup tree: names, attribute records
// parsed from and serialised back into the attribute text, and normalisation.

#include "framework/files/HTMLElementNode.h"

#include <cctype>
#include <new>

#include "framework/internal/MarkupText.h"
#include "framework/text/String.h"

namespace Ulvo {

CHTMLElementNode::CHTMLElementNode(int kind, std::string_view name, bool markerForm)
    : CHTMLNode(kElementNode),
      m_kind(static_cast<uint8_t>(kind)),
      m_marker(markerForm),
      m_nameLength(static_cast<uint32_t>(name.size())),
      m_name(name) {}

void CHTMLElementNode::CRecords::clear() {
  if (!m_vector) return;
  m_vector->~TVector();
  FreeNodeMemory(m_vector, sizeof(TVector));
  m_vector = nullptr;
}

CHTMLElementNode::CRecords::TVector& CHTMLElementNode::CRecords::Vector() {
  if (!m_vector) m_vector = new (AllocateNodeMemory(sizeof(TVector))) TVector();
  return *m_vector;
}

CHTMLNode* CHTMLElementNode::Clone() const {
  auto* copy = new CHTMLElementNode(m_kind, GetNameView(), m_marker);
  copy->m_name = m_name;
  return copy;
}

std::string_view CHTMLElementNode::GetEndTagName() const {
  std::string_view all(m_name);
  return all.size() > m_nameLength ? all.substr(m_nameLength + 1) : all;
}

void CHTMLElementNode::SetEndTagName(std::string_view name) {
  m_name.resize(m_nameLength);
  if (name == GetNameView()) return;
  m_name += '\0';
  m_name.append(name);
}

std::string_view CHTMLElementNode::GetLocalNameView() const {
  std::string_view name = GetNameView();
  size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

bool CHTMLElementNode::GetLocalName(CString& name) const {
  std::string_view local = GetLocalNameView();
  name = CString(local);
  return local.size() != m_nameLength;
}

bool CHTMLElementNode::GetPrefix(CString& prefix) const {
  std::string_view name = GetNameView();
  size_t colon = name.find(':');
  if (colon == std::string_view::npos) return false;
  prefix = CString(name.substr(0, colon));
  return true;
}

bool CHTMLElementNode::NameMatches(std::string_view name, bool localName) const {
  return Internal::EqualsIgnoringAsciiCase(localName ? GetLocalNameView() : GetNameView(), name);
}

void CHTMLElementNode::ParseAttributes() const {
  if (m_parsed) return;
  m_parsed = true;
  m_attributes.clear();
  if (!m_name.empty() && m_name[0] == '!') return;
  const TNodeString& raw = m_raw;
  size_t p = 0;
  while (p < raw.size() && Internal::IsMarkupSpace(raw[p])) ++p;
  size_t leading = p;
  if (p >= raw.size() || !std::isalpha(static_cast<unsigned char>(raw[p]))) return;

  while (p < raw.size()) {
    SAttribute record;
    size_t start = p;
    while (p < raw.size() && raw[p] != '=' && !Internal::IsMarkupSpace(raw[p])) ++p;
    record.name.assign(raw, start, p - start);
    if (p < raw.size() && raw[p] == '=') {
      ++p;
      record.hasValue = true;
      if (p < raw.size() && (raw[p] == '"' || raw[p] == '\'')) {
        record.quote = raw[p++];
        size_t close = raw.find(record.quote, p);
        if (close == TNodeString::npos) close = raw.size();
        record.value.assign(raw, p, close - p);
        p = close < raw.size() ? close + 1 : close;
      } else {
        start = p;
        while (p < raw.size() && !Internal::IsMarkupSpace(raw[p])) ++p;
        record.value.assign(raw, start, p - start);
      }
    }
    start = p;
    while (p < raw.size() && Internal::IsMarkupSpace(raw[p])) ++p;
    record.trailing.assign(raw, start, p - start);
    m_attributes.push_back(std::move(record));
  }
  m_raw.resize(leading);
}

void CHTMLElementNode::AppendAttributeText(std::string& out) const {
  out += m_raw;
  if (!m_parsed) return;
  for (const SAttribute& a : m_attributes) {
    out += a.name;
    if (a.hasValue) {
      out += '=';
      if (a.quote) out += a.quote;
      out += a.value;
      if (a.quote) out += a.quote;
    }
    out += a.trailing;
  }
}

void CHTMLElementNode::SerializeAttributes() const {
  if (!m_parsed) return;
  std::string text;
  AppendAttributeText(text);
  m_raw.assign(text);
  m_attributes.clear();
  m_parsed = false;
}

CHTMLElementNode::SAttribute* CHTMLElementNode::Find(const char* name) const {
  if (!name) return nullptr;
  ParseAttributes();
  for (SAttribute& a : m_attributes) {
    if (Internal::EqualsIgnoringAsciiCase(a.name, name)) return &a;
  }
  return nullptr;
}

bool CHTMLElementNode::GetAttribute(const char* name, CString& value) const {
  const SAttribute* a = Find(name);
  value = a ? CString(std::string_view(a->value)) : CString();
  return a != nullptr;
}

void CHTMLElementNode::SetAttribute(const char* name, const char* value) {
  if (!name) return;
  SAttribute* record = Find(name);
  if (!record) {
    if (m_attributes.empty()) {
      m_raw += ' ';
    } else {
      TNodeString& trailing = m_attributes.back().trailing;
      if (trailing.empty() || !Internal::IsMarkupSpace(trailing[0])) trailing.insert(trailing.begin(), ' ');
    }
    m_attributes.push_back(SAttribute{TNodeString(name), {}, false, 0, {}});
    record = &m_attributes.back();
  }
  if (!value) {
    record->hasValue = false;
    record->value.clear();
    return;
  }
  record->hasValue = true;
  std::string_view text(value);
  if (!text.empty() && (text[0] == '"' || text[0] == '\'')) {
    record->quote = text[0];
    record->value.assign(text.size() >= 2 ? text.substr(1, text.size() - 2) : std::string_view());
  } else {
    record->value.assign(text);
  }
}

bool CHTMLElementNode::RemoveAttribute(const char* name) {
  int index = FindAttribute(name);
  if (index < 0) return false;
  m_attributes.erase(static_cast<size_t>(index));
  return true;
}

int CHTMLElementNode::GetAttributeCount() const {
  ParseAttributes();
  return static_cast<int>(m_attributes.size());
}

bool CHTMLElementNode::GetAttributeAt(int index, CString& name, CString& value) const {
  if (index < 0 || index >= GetAttributeCount()) return false;
  name = CString(std::string_view(m_attributes[static_cast<size_t>(index)].name));
  value = CString(std::string_view(m_attributes[static_cast<size_t>(index)].value));
  return true;
}

int CHTMLElementNode::FindAttribute(const char* name) const {
  const SAttribute* a = Find(name);
  return a ? static_cast<int>(a - m_attributes.data()) : -1;
}

bool CHTMLElementNode::AttributeEquals(const char* name, const char* value) const {
  const SAttribute* a = Find(name);
  return a && value && std::string_view(a->value) == std::string_view(value);
}

bool CHTMLElementNode::AttributeEqualsNoCase(const char* name, const char* value) const {
  const SAttribute* a = Find(name);
  return a && value && Internal::EqualsIgnoringAsciiCase(a->value, value);
}

void CHTMLElementNode::GetRawAttributes(CString& text) const { text = CString(std::string_view(GetRawAttributeText())); }

std::string CHTMLElementNode::GetRawAttributeText() const {
  SerializeAttributes();
  return std::string(std::string_view(m_raw));
}

void CHTMLElementNode::SetRawAttributes(std::string_view text) {
  m_attributes.clear();
  m_parsed = false;
  m_raw.assign(text);
}

void CHTMLElementNode::NormalizeSelf() {
  if (IsSpecial()) return;
  ParseAttributes();
  for (SAttribute& a : m_attributes) {
    if (!a.hasValue) {
      a.hasValue = true;
      a.value = a.name;
    }
    if (!a.quote) a.quote = a.value.find('"') == TNodeString::npos ? '"' : '\'';
  }
  SerializeAttributes();
  m_name.resize(m_nameLength);
  if (m_kind == kStartOnly) m_kind = kEmpty;
}

}  // namespace Ulvo
