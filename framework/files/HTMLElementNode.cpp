// framework/files/HTMLElementNode.cpp: elements of the markup tree: names and attribute text in
// the element's block or in strings of their own, attribute records parsed from and serialised
// back into the attribute text, and normalisation.

#include "framework/files/HTMLElementNode.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>

#include "framework/internal/MarkupText.h"
#include "framework/text/String.h"

namespace Ulvo {
namespace {

// Room for the handle of the strings of a changed element.
constexpr size_t kLeastTrailing = sizeof(TNodeHandle);

// True when ParseAttributes finds every attribute of the text with a value in quotes that
// close, so that serializing its records gives the text back.
bool HasQuotedValues(std::string_view raw) {
  // The scan follows the same steps as ParseAttributes and has to change together with it.
  size_t p = 0;
  while (p < raw.size() && Internal::IsMarkupSpace(raw[p])) ++p;
  // Text that does not begin with a letter gives no records in ParseAttributes and stays as it is,
  // so there is nothing to requote.
  if (p >= raw.size() || !std::isalpha(static_cast<unsigned char>(raw[p]))) return true;
  while (p < raw.size()) {
    while (p < raw.size() && raw[p] != '=' && !Internal::IsMarkupSpace(raw[p])) ++p;
    // The length test comes first because two characters are read, the "=" and the opening quote.
    // A bare name such as checked, an unquoted a=1 and a final "=" all end here with false.
    if (p + 1 >= raw.size() || raw[p] != '=' || (raw[p + 1] != '"' && raw[p + 1] != '\'')) return false;
    const size_t close = raw.find(raw[p + 1], p + 2);
    if (close == std::string_view::npos) return false;
    p = close + 1;
    while (p < raw.size() && Internal::IsMarkupSpace(raw[p])) ++p;
  }
  return true;
}

}  // namespace

size_t CHTMLElementNode::BlockBytesFor(size_t textBytes) {
  // TakeStrings later writes a handle over the trailing bytes, so even an element with a
  // one-letter name needs room for it.
  return sizeof(CHTMLElementNode) + std::max(textBytes, kLeastTrailing);
}

CHTMLElementNode* CHTMLElementNode::Create(int kind, std::string_view name, bool markerForm,
                                           std::string_view rawAttributes) {
  // Names and attribute texts too long for a block take strings of their own at once.
  const bool inBlock = BlockBytesFor(name.size() + rawAttributes.size()) <= kLargestNodeBlock;
  const size_t bytes = inBlock ? BlockBytesFor(name.size() + rawAttributes.size()) : BlockBytesFor(0);
  void* block = AllocateNodeBlock(bytes);
  try {
    return new (block) CHTMLElementNode(kind, name, markerForm, rawAttributes, inBlock);
  } catch (...) {
    // When the constructor throws, no destructor of the element runs and nobody else knows the
    // block, so it is given back here with the size it was allocated with.
    FreeNodeBlock(block, bytes);
    throw;
  }
}

CHTMLElementNode::CHTMLElementNode(int kind, std::string_view name, bool markerForm, std::string_view raw,
                                   bool inBlock)
    : CHTMLNode(kElementNode) {
  m_kind = static_cast<uint8_t>(kind);
  m_flags = markerForm ? kMarker : 0;
  m_length = static_cast<uint32_t>(name.size());
  if (inBlock) {
    m_rawLength = static_cast<uint32_t>(raw.size());
    // Name and attribute text lie side by side without a terminator, and only the two lengths
    // separate them: "a" with the text ' href="x"' is stored as 'a href="x"' with lengths 1 and 9.
    // Empty views are skipped because their data pointer may be null.
    if (!name.empty()) std::memcpy(Trailing(), name.data(), name.size());
    if (!raw.empty()) std::memcpy(Trailing() + name.size(), raw.data(), raw.size());
    return;
  }
  // The size passed on must be the one Create allocated for this case, as BlockBytes reports it
  // from now on.
  TakeStrings(name, raw, BlockBytesFor(0));
}

void CHTMLElementNode::TakeStrings(std::string_view name, std::string_view raw, size_t blockBytes) const {
  // The views may point into the trailing bytes of this very element. Both texts are therefore
  // copied before the handle overwrites those bytes, and the flag is set last, so a throw on the
  // way leaves the element unchanged.
  auto* strings = new (AllocateNodeBlock(sizeof(SStrings), alignof(SStrings))) SStrings{};
  try {
    strings->blockBytes = blockBytes;
    strings->name.assign(name);
    strings->raw.assign(raw);
  } catch (...) {
    FreeStrings(strings);
    throw;
  }
  const TNodeHandle handle = NodeHandle(strings);
  // Copied bytewise because the trailing bytes need not be aligned for a handle.
  std::memcpy(Trailing(), &handle, sizeof handle);
  const_cast<CHTMLElementNode*>(this)->m_flags |= kOwnStrings;
}

void CHTMLElementNode::FreeStrings(SStrings* strings) {
  strings->~SStrings();
  FreeNodeBlock(strings, sizeof(SStrings));
}

CHTMLElementNode::~CHTMLElementNode() {
  if (SStrings* strings = Strings()) FreeStrings(strings);
}

CHTMLElementNode::SStrings* CHTMLElementNode::Strings() const {
  if (!(m_flags & kOwnStrings)) return nullptr;
  TNodeHandle handle;
  std::memcpy(&handle, Trailing(), sizeof handle);
  return static_cast<SStrings*>(NodeBlockAt(handle));
}

CHTMLElementNode::SStrings& CHTMLElementNode::OwnStrings() const {
  // The change happens once, on first need. Views of the name or attribute text taken before it
  // are no longer valid, because the handle now lies over the start of that text.
  if (!Strings()) TakeStrings(GetNameView(), RawView(), BlockBytes());
  return *Strings();
}

size_t CHTMLElementNode::BlockBytes() const {
  // Once the strings are separate, the lengths no longer tell how large the block is, so the size
  // recorded by TakeStrings is used.
  if (const SStrings* strings = Strings()) return strings->blockBytes;
  return BlockBytesFor(m_length + m_rawLength);
}

std::string_view CHTMLElementNode::GetNameView() const {
  // The string may also hold the spelling of the end tag behind the name, so it is cut to
  // m_length.
  if (const SStrings* strings = Strings()) return std::string_view(strings->name).substr(0, m_length);
  return std::string_view(Trailing(), m_length);
}

std::string_view CHTMLElementNode::RawView() const {
  if (const SStrings* strings = Strings()) return strings->raw;
  return std::string_view(Trailing() + m_length, m_rawLength);
}

void CHTMLElementNode::CRecords::clear() {
  // Gives the vector's memory back instead of only emptying it, so an element without records
  // keeps just a null pointer. Vector() makes a new one when it is needed again.
  if (!m_vector) return;
  m_vector->~TVector();
  FreeNodeMemory(m_vector, sizeof(TVector));
  m_vector = nullptr;
}

CHTMLElementNode::CRecords::TVector& CHTMLElementNode::CRecords::Vector() {
  if (!m_vector) m_vector = new (AllocateNodeMemory(sizeof(TVector))) TVector();
  return *m_vector;
}

std::string_view CHTMLElementNode::GetEndTagName() const {
  const SStrings* strings = Strings();
  if (!strings) return GetNameView();
  std::string_view all(strings->name);
  // A differing end tag is stored behind the name and a zero character: "DIV" closed by "div" is
  // "DIV", zero, "div" with m_length 3, and the spelling starts at 4. Without one the name itself
  // is the answer.
  return all.size() > m_length ? all.substr(m_length + 1) : all;
}

void CHTMLElementNode::SetEndTagName(std::string_view name) {
  // An unchanged spelling returns before OwnStrings, so the element can keep its text in the
  // block.
  if (name == GetEndTagName()) return;
  TNodeString& spelled = OwnStrings().name;
  // Drops any earlier spelling first. When the new one equals the start tag's name nothing more is
  // stored, and GetEndTagName falls back to the name.
  spelled.resize(m_length);
  if (name == GetNameView()) return;
  spelled += '\0';
  spelled.append(name);
}

std::string_view CHTMLElementNode::GetLocalNameView() const {
  std::string_view name = GetNameView();
  size_t colon = name.find(':');
  // Only the first colon divides: "svg:rect" gives "rect", and "a:b:c" gives "b:c".
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

bool CHTMLElementNode::GetLocalName(CString& name) const {
  std::string_view local = GetLocalNameView();
  name = CString(local);
  // True when a prefix was cut off, since only then is the local name shorter than the whole name.
  return local.size() != m_length;
}

bool CHTMLElementNode::GetPrefix(CString& prefix) const {
  std::string_view name = GetNameView();
  size_t colon = name.find(':');
  // Without a colon `prefix` keeps its old value.
  if (colon == std::string_view::npos) return false;
  prefix = CString(name.substr(0, colon));
  return true;
}

bool CHTMLElementNode::NameMatches(std::string_view name, bool localName) const {
  return Internal::EqualsIgnoringAsciiCase(localName ? GetLocalNameView() : GetNameView(), name);
}

// Moves the attribute text into records on first use. While kParsed is set, the raw string holds
// only what did not become a record, and the whole text is that string followed by the records.
void CHTMLElementNode::ParseAttributes() const {
  if (m_flags & kParsed) return;
  SStrings& strings = OwnStrings();
  const_cast<CHTMLElementNode*>(this)->m_flags |= kParsed;
  strings.attributes.clear();
  // The text of a declaration stays whole in the raw string, with no records, and still counts as
  // parsed.
  if (IsDeclaration()) return;
  const TNodeString& raw = strings.raw;
  size_t p = 0;
  while (p < raw.size() && Internal::IsMarkupSpace(raw[p])) ++p;
  size_t leading = p;
  if (p >= raw.size() || !std::isalpha(static_cast<unsigned char>(raw[p]))) return;

  // Every pass starts at a character that is not a space and consumes at least that one, so the
  // loop ends. The text 'a="1"  b' gives a with value 1, a double quote and two trailing spaces,
  // then b without a value.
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
        // A quote that never closes takes the rest of the text as the value.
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
    // The spaces behind an attribute are kept with it so that writing the records back restores
    // the spacing.
    record.trailing.assign(raw, start, p - start);
    strings.attributes.push_back(std::move(record));
  }
  // Cut to the leading spaces only now, because the loop reads from this same string.
  strings.raw.resize(leading);
}

void CHTMLElementNode::AppendAttributeText(std::string& out) const {
  // For an unparsed element this is already the whole text; for a parsed one it is the part in
  // front of the records.
  out += RawView();
  if (!(m_flags & kParsed)) return;
  for (const SAttribute& a : Strings()->attributes) {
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
  if (!(m_flags & kParsed)) return;
  // The text is built in a separate string because it is read from the raw string and the records
  // that are replaced below. Afterwards the element is unparsed, and pointers obtained from Find
  // are no longer valid.
  std::string text;
  AppendAttributeText(text);
  SStrings& strings = *Strings();
  strings.raw.assign(text);
  strings.attributes.clear();
  const_cast<CHTMLElementNode*>(this)->m_flags &= static_cast<uint8_t>(~kParsed);
}

CHTMLElementNode::SAttribute* CHTMLElementNode::Find(const char* name) const {
  if (!name) return nullptr;
  // Parsing also guarantees that the element has its own strings, which the loop relies on. With
  // duplicate names the first one is found, without regard to ASCII case.
  ParseAttributes();
  for (SAttribute& a : Strings()->attributes) {
    if (Internal::EqualsIgnoringAsciiCase(a.name, name)) return &a;
  }
  return nullptr;
}

bool CHTMLElementNode::GetAttribute(const char* name, CString& value) const {
  const SAttribute* a = Find(name);
  // An attribute without a value and a missing attribute both give an empty text; only the return
  // value tells them apart.
  value = a ? CString(std::string_view(a->value)) : CString();
  return a != nullptr;
}

void CHTMLElementNode::SetAttribute(const char* name, const char* value) {
  if (!name) return;
  SAttribute* record = Find(name);
  if (!record) {
    SStrings& strings = *Strings();
    // A new attribute needs a space in front of it. The first one gets it at the end of the raw
    // string, a later one in the trailing text of its predecessor, unless a space is there
    // already.
    if (strings.attributes.empty()) {
      strings.raw += ' ';
    } else {
      TNodeString& trailing = strings.attributes.back().trailing;
      if (trailing.empty() || !Internal::IsMarkupSpace(trailing[0])) trailing.insert(trailing.begin(), ' ');
    }
    strings.attributes.push_back(SAttribute{TNodeString(name), {}, false, 0, {}});
    record = &strings.attributes.back();
  }
  // Null leaves a bare attribute such as checked. A quote remembered in the record does no harm,
  // since it is written only together with a value.
  if (!value) {
    record->hasValue = false;
    record->value.clear();
    return;
  }
  record->hasValue = true;
  std::string_view text(value);
  // A value that begins with a quote brings its own: the first and last characters are cut off and
  // the first becomes the quote, so 'x' in single quotes is stored as x. Other values keep the
  // quote the record already has, and a new record has none until NormalizeSelf adds one.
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
  // The spaces behind the attribute go with it, while those in front belong to its predecessor and
  // stay. Of duplicate names only the first is removed.
  Strings()->attributes.erase(static_cast<size_t>(index));
  return true;
}

int CHTMLElementNode::GetAttributeCount() const {
  ParseAttributes();
  return static_cast<int>(Strings()->attributes.size());
}

bool CHTMLElementNode::GetAttributeAt(int index, CString& name, CString& value) const {
  // GetAttributeCount parses the text, which is why Strings() can be used without a test below.
  if (index < 0 || index >= GetAttributeCount()) return false;
  const SAttribute& a = Strings()->attributes[static_cast<size_t>(index)];
  name = CString(std::string_view(a.name));
  value = CString(std::string_view(a.value));
  return true;
}

int CHTMLElementNode::FindAttribute(const char* name) const {
  const SAttribute* a = Find(name);
  return a ? static_cast<int>(a - Strings()->attributes.data()) : -1;
}

bool CHTMLElementNode::AttributeEquals(const char* name, const char* value) const {
  const SAttribute* a = Find(name);
  // An attribute without a value has an empty one here and equals "". A null `value` never
  // matches.
  return a && value && std::string_view(a->value) == std::string_view(value);
}

bool CHTMLElementNode::AttributeEqualsNoCase(const char* name, const char* value) const {
  const SAttribute* a = Find(name);
  return a && value && Internal::EqualsIgnoringAsciiCase(a->value, value);
}

void CHTMLElementNode::GetRawAttributes(CString& text) const { text = CString(std::string_view(GetRawAttributeText())); }

std::string CHTMLElementNode::GetRawAttributeText() const {
  // Needed first because a parsed element's raw string lacks the attributes. It drops the records,
  // so the next lookup parses the text again.
  SerializeAttributes();
  return std::string(RawView());
}

void CHTMLElementNode::SetRawAttributes(std::string_view text) {
  SStrings& strings = OwnStrings();
  strings.attributes.clear();
  // Without clearing the flag the new text would be taken for the part in front of the records and
  // never be parsed.
  m_flags &= static_cast<uint8_t>(~kParsed);
  strings.raw.assign(text);
}

bool CHTMLElementNode::IsNormal() const {
  // An element with strings of its own never counts as normal, even when its text is, because its
  // end tag may be spelled differently.
  return IsSpecial() || (m_kind != kStartOnly && !Strings() && HasQuotedValues(RawView()));
}

void CHTMLElementNode::NormalizeSelf() {
  if (IsSpecial()) return;
  // Has to come before the test below, as IsNormal is false for kStartOnly. An element whose
  // attributes are all quoted then returns without leaving its block.
  if (m_kind == kStartOnly) m_kind = kEmpty;
  // Without end tag spelling and attributes to change there is nothing else to change: the
  // text written again would be the text as it is.
  if (IsNormal()) return;
  ParseAttributes();
  for (SAttribute& a : Strings()->attributes) {
    // A bare checked becomes checked="checked".
    if (!a.hasValue) {
      a.hasValue = true;
      a.value = a.name;
    }
    // Existing quotes are kept. A value without them gets double quotes, or single ones when it
    // contains a double quote.
    if (!a.quote) a.quote = a.value.find('"') == TNodeString::npos ? '"' : '\'';
  }
  SerializeAttributes();
  // Cuts off the separate end tag spelling, so that GetEndTagName gives the start tag's name.
  Strings()->name.resize(m_length);
}

}  // namespace Ulvo
