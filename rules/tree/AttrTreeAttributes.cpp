// rules/tree/AttrTreeAttributes.cpp: attribute records of attributed-tree nodes: the untyped
// stored form, the inference on reading, typed access, filters and copying.

#include "rules/tree/AttrTreeNode.h"

#include <utility>

#include "rules/tree/AttrNameFilter.h"
#include "rules/tree/SharedNames.h"
#include "rules/values/ErrorWording.h"
#include "rules/values/RuleValue.h"

#include "framework/text/ErrorMessage.h"
#include "framework/text/StringUtils.h"

namespace Ulvo {

// ---- Records -------------------------------------------------------------------------------

namespace {

// Keeps a node's attributes as untyped text plus an optional node pointer and works out their type
// when they are read. Setters go through FindOrAddAttribute or its shared-name variant, which
// notes the write and hands back the record to fill; a read finds the record, takes its inferred
// kind and, in the typed readers, converts it. The record's text pointer leads either to a shared
// string or to its own buffer, so code that edits the text must take its own copy first. Deleting,
// checking and copying by a list of names go through CAttrNameFilter.
const CWString& TrueText() {
  static const CWString* text = new CWString(u"true");
  return *text;
}

// Allocated once and never freed, so a record can keep pointing at it for as long as the process
// runs. SetBoolean relies on this, since it stores the address and not a copy.
const CWString& FalseText() {
  static const CWString* text = new CWString(u"false");
  return *text;
}

constexpr size_t kLongestSharedText = 16;
constexpr uint32_t kNumberSlots = 1024;

// Numbers repeat (indexes, character codes): the shared texts of the latest ones are kept per
// thread by value. Null when the table keeps no copy.
const CWString* SharedNumberText(int32_t number) {
  struct SSlot {
    int32_t number;
    const CWString* text;
  };
  thread_local SSlot cache[kNumberSlots];
  // The cast makes negative numbers wrap before the remainder, so the index stays within 0 to
  // 1023: -1 becomes 4294967295 and lands in slot 1023. Numbers 1024 apart, such as 5 and 1029,
  // share a slot, and the later one replaces the earlier.
  SSlot& slot = cache[static_cast<uint32_t>(number) % kNumberSlots];
  if (slot.text && slot.number == number) return slot.text;
  // Twelve units hold the longest case, -2147483648, which is eleven characters and a terminator.
  char16_t digits[12];
  const CWString* shared = FindSharedValue(IntToWString(number, digits, 10));
  if (shared) slot = {number, shared};
  return shared;
}

}  // namespace

// The name pointer leads to the shared copy if there is one, else to a string the record owns.
// FindSharedAttribute compares these addresses, so a name found in the table must not be kept as a
// private copy.
CAttrTreeAttribute::CAttrTreeAttribute(const char16_t* name) : m_name(FindSharedName(name ? name : u"")) {
  if (!m_name) {
    m_ownName = std::make_unique<CWString>(name);
    m_name = m_ownName.get();
  }
}

// Copy on write: the text may be a shared string that other records also point to, so it is copied
// into m_ownText before it can be changed. The kind is forgotten because the caller is about to
// alter the text.
CWString& CAttrTreeAttribute::OwnText() {
  m_kind = kKindUnknown;
  if (m_text != &m_ownText) {
    m_ownText = *m_text;
    m_text = &m_ownText;
  }
  return m_ownText;
}

// Leaves m_node alone. Callers that store a plain value clear it themselves, as otherwise Infer
// would take the text for the name of an attribute on that node.
void CAttrTreeAttribute::StoreText(std::u16string_view text) {
  m_kind = kKindUnknown;
  // Short values (numbers, tags, single words) repeat across nodes and passes: one copy.
  if (text.size() <= kLongestSharedText) {
    if (const CWString* shared = FindSharedValue(text)) {
      m_text = shared;
      return;
    }
  }
  m_ownText.Assign(text.data(), static_cast<int>(text.size()));
  m_text = &m_ownText;
}

void CAttrTreeAttribute::SetText(const char16_t* text) {
  StoreText(text ? text : u"");
  m_node = nullptr;
}

// Unlike SetText, this keeps m_node. Appending "x" to a record that held a bare node therefore
// makes it read back as a reference to attribute "x" of that node.
void CAttrTreeAttribute::AppendText(const char16_t* text) { OwnText().Append(text ? text : u""); }

void CAttrTreeAttribute::SetBoolean(bool flag) {
  // The marks of every run land here: no value on the way, nor a copy of the text.
  m_text = flag ? &TrueText() : &FalseText();
  m_node = nullptr;
  m_kind = kKindUnknown;
}

void CAttrTreeAttribute::SetNumber(int32_t number) {
  m_node = nullptr;
  if (const CWString* shared = SharedNumberText(number)) {
    m_text = shared;
    m_kind = kKindUnknown;
    return;
  }
  char16_t digits[12];
  StoreText(IntToWString(number, digits, 10));
}

void CAttrTreeAttribute::SetValue(const CRuleValue& value) {
  switch (value.GetKind()) {
    case CRuleValue::kNone:
      // A value of no kind leaves the record's content as it was. When the call comes through
      // SetAttributeValue, a missing record has already been created by then.
      return;
    case CRuleValue::kNodeRef:
      m_kind = kKindUnknown;
      // An empty text beside a node is what marks a node reference for Infer, so any earlier text
      // has to go.
      m_ownText.Clear();
      m_text = &m_ownText;
      m_node = value.GetNode();
      return;
    case CRuleValue::kAttrRef:
      m_kind = kKindUnknown;
      m_ownText = value.GetText();
      m_text = &m_ownText;
      m_node = value.GetNode();
      return;
    case CRuleValue::kBoolean:
      SetBoolean(value.GetInteger() != 0);
      return;
    case CRuleValue::kNumber:
      SetNumber(value.GetInteger());
      return;
    default:
      // The text up to its first zero character, as a conversion to text gives it.
      StoreText(value.GetText().GetText());
      m_node = nullptr;
      return;
  }
}

// The argument is written just for the boolean and number kinds. This const method fills a cache,
// so every method that changes m_text or m_node must set m_kind back to kKindUnknown, or later
// reads would return the old kind.
uint32_t CAttrTreeAttribute::InferKind(int32_t& number) const {
  // Records are read far more often than written: the inference is kept until the next write.
  if (m_kind == kKindUnknown) {
    m_number = 0;
    m_kind = Infer(m_number);
  }
  if (m_kind == CRuleValue::kBoolean || m_kind == CRuleValue::kNumber) number = m_number;
  return m_kind;
}

// The order decides: a node wins over the text, then come the exact words true and false, then
// whatever ParseRuleNumber accepts, and the rest is a string. Since no type is stored, "12" set as
// a string reads back as the number 12.
uint32_t CAttrTreeAttribute::Infer(int32_t& number) const {
  if (m_node) return m_text->IsEmpty() ? CRuleValue::kNodeRef : CRuleValue::kAttrRef;
  // Most reads are of the marks of every run: only a text of four or five units is compared.
  switch (m_text->GetLength()) {
    case 4:
      if (m_text->View() == std::u16string_view(u"true")) {
        number = 1;
        return CRuleValue::kBoolean;
      }
      break;
    case 5:
      if (m_text->View() == std::u16string_view(u"false")) {
        number = 0;
        return CRuleValue::kBoolean;
      }
      break;
    default:
      break;
  }
  if (ParseRuleNumber(m_text->GetText(), number)) return CRuleValue::kNumber;
  return CRuleValue::kString;
}

void CAttrTreeAttribute::GetValue(CRuleValue& value) const {
  int32_t number = 0;
  switch (InferKind(number)) {
    case CRuleValue::kNodeRef: value.SetNode(m_node); return;
    case CRuleValue::kAttrRef: value.SetAttributeReference(m_node, m_text->GetText()); return;
    case CRuleValue::kBoolean: value.SetBoolean(number != 0); return;
    case CRuleValue::kNumber: value.SetNumber(number); return;
    default: value.SetString(*m_text); return;
  }
}

// A shared text is passed on by address, while a text in the other record's buffer has to be
// copied, because that buffer goes when its record does.
void CAttrTreeAttribute::CopyFrom(const CAttrTreeAttribute& other) {
  if (this == &other) return;
  m_kind = kKindUnknown;
  if (other.m_text == &other.m_ownText) {
    m_ownText = other.m_ownText;
    m_text = &m_ownText;
  } else {
    m_text = other.m_text;
  }
  m_node = other.m_node;
}

constexpr size_t kFirstAttributeRoom = 8;

// ---- Finding -------------------------------------------------------------------------------

CAttrTreeAttribute* CAttrTreeNode::FindAttribute(const char16_t* name) const {
  std::u16string_view wanted(name ? name : u"");
  for (const auto& attribute : m_attributes) {
    if (attribute->GetName().View() == wanted) return attribute.get();
  }
  return nullptr;
}

// Compares addresses and not characters, so sharedName must be the table's own string. A record
// that holds a private copy of an equal name is not matched.
CAttrTreeAttribute* CAttrTreeNode::FindSharedAttribute(const CWString& sharedName) const {
  for (const auto& attribute : m_attributes) {
    if (&attribute->GetName() == &sharedName) return attribute.get();
  }
  return nullptr;
}

namespace {

// Takes the search and the construction as callables, so that look-up by text and by address share
// one path. The returned pointer stays valid when the list grows, since the list holds owning
// pointers to separately allocated records.
template <class CList, class FFind, class FMake>
CAttrTreeAttribute* FindOrAdd(CList& attributes, FFind find, FMake make) {
  if (CAttrTreeAttribute* found = find()) return found;
  // Most nodes get a few attributes: one allocation of room instead of three.
  if (attributes.empty()) attributes.reserve(kFirstAttributeRoom);
  attributes.push_back(make());
  return attributes.back().get();
}

}  // namespace

CAttrTreeAttribute* CAttrTreeNode::FindOrAddAttribute(const char16_t* name) {
  // Every write finds its record here; a name the table holds is found by where it lies.
  if (const CWString* shared = FindSharedName(name)) return FindOrAddSharedAttribute(*shared);
  NoteAttributeWrite();
  return FindOrAdd(
      m_attributes, [&] { return FindAttribute(name); },
      [&] { return std::make_unique<CAttrTreeAttribute>(name ? name : u""); });
}

CAttrTreeAttribute* CAttrTreeNode::FindOrAddSharedAttribute(const CWString& sharedName) {
  NoteAttributeWrite();
  return FindOrAdd(
      m_attributes, [&] { return FindSharedAttribute(sharedName); },
      [&] { return std::make_unique<CAttrTreeAttribute>(sharedName); });
}

const char16_t* CAttrTreeNode::GetAttributeName(int index) const {
  CAttrTreeAttribute* attribute = GetAttribute(index);
  return attribute ? attribute->GetName().GetText() : nullptr;
}

// ---- Typed reads -----------------------------------------------------------------------------

bool CAttrTreeNode::GetAttributeValue(const char16_t* name, CRuleValue& value) const {
  return GetAttributeValue(name, nullptr, value);
}

// A non-null sharedName takes over and name is then not looked at, so the two must stand for the
// same name. An absent attribute resets value to none instead of leaving its earlier content.
bool CAttrTreeNode::GetAttributeValue(const char16_t* name, const CWString* sharedName, CRuleValue& value) const {
  CAttrTreeAttribute* attribute = sharedName ? FindSharedAttribute(*sharedName) : FindAttribute(name);
  if (!attribute) {
    value.SetNone();
    return false;
  }
  attribute->GetValue(value);
  return true;
}

bool CAttrTreeNode::GetStringAttribute(const char16_t* name, CWString& text) const {
  CAttrTreeAttribute* attribute = FindAttribute(name);
  if (!attribute) {
    text.Clear();
    return false;
  }
  text = attribute->GetText();
  return true;
}

bool CAttrTreeNode::GetAnsiStringAttribute(const char16_t* name, CString& text) const {
  CAttrTreeAttribute* attribute = FindAttribute(name);
  if (!attribute) {
    text.Clear();
    return false;
  }
  text.AssignWide(attribute->GetText().GetText(), attribute->GetText().GetLength());
  return true;
}

namespace {

// The attribute's value converted to `kind`; false when absent.
bool ReadAs(const CAttrTreeNode& node, const char16_t* name, uint32_t kind, CRuleValue& value) {
  if (!node.GetAttributeValue(name, value)) return false;
  // A value that cannot take the wanted kind makes this throw CErrorMessage. The typed readers
  // below pass a local value, so their own output argument is still unchanged then.
  value.ConvertTo(kind);
  return true;
}

void AddAccessContext(CErrorMessage& error, const char16_t* name, const CAttrTreeNode* node) {
  error.AppendListItemFormat(u"while accessing attribute '%S'", name ? name : u"");
  FormatNodeDescription(error, u"on", node);
}

}  // namespace

// An absent attribute returns false and leaves number as it was. GetNumberAttributeOr depends on
// this: it puts the default there first and ignores the returned flag.
bool CAttrTreeNode::GetNumberAttribute(const char16_t* name, int32_t& number) const {
  CRuleValue value;
  if (!ReadAs(*this, name, CRuleValue::kNumber, value)) return false;
  number = value.GetInteger();
  return true;
}

bool CAttrTreeNode::GetBooleanAttribute(const char16_t* name, bool& flag) const {
  CRuleValue value;
  if (!ReadAs(*this, name, CRuleValue::kBoolean, value)) return false;
  flag = value.GetInteger() != 0;
  return true;
}

bool CAttrTreeNode::GetNodeAttribute(const char16_t* name, CAttrTreeNode*& node) const {
  CRuleValue value;
  if (!ReadAs(*this, name, CRuleValue::kNodeRef, value)) return false;
  node = value.GetNode();
  return true;
}

int32_t CAttrTreeNode::GetNumberAttributeOr(const char16_t* name, int32_t defaultValue) const {
  try {
    int32_t number = defaultValue;
    GetNumberAttribute(name, number);
    return number;
  } catch (CErrorMessage& error) {
    AddAccessContext(error, name, this);
    throw;
  }
}

bool CAttrTreeNode::GetBooleanAttributeOr(const char16_t* name, bool defaultValue) const {
  try {
    bool flag = defaultValue;
    GetBooleanAttribute(name, flag);
    return flag;
  } catch (CErrorMessage& error) {
    AddAccessContext(error, name, this);
    throw;
  }
}

// The table ends at the first entry whose text is null. Texts are compared exactly and the first
// match wins; with a table of "a" and "b", a stored "c" throws an error that lists the allowed
// values as "a, b".
int32_t CAttrTreeNode::GetEnumAttribute(const char16_t* name, int32_t defaultValue,
                                        const SAttrEnumEntry* table) const {
  CAttrTreeAttribute* attribute = FindAttribute(name);
  if (!attribute) return defaultValue;
  CWString allowed;
  for (const SAttrEnumEntry* entry = table; entry && entry->text; ++entry) {
    if (attribute->GetText() == entry->text) return entry->number;
    if (!allowed.IsEmpty()) allowed.Append(u", ");
    allowed.Append(entry->text);
  }
  CErrorMessage error(u"while accessing attribute '%S'", name ? name : u"");
  FormatNodeDescription(error, u"on", this);
  error.AppendListItemFormat(u"allowed values = %S", allowed.GetText());
  throw error;
}

// An absent attribute counts as empty text and so does a null argument, so those two compare as
// equal.
bool CAttrTreeNode::StringAttributeEquals(const char16_t* name, const char16_t* text) const {
  CAttrTreeAttribute* attribute = FindAttribute(name);
  std::u16string_view stored = attribute ? attribute->GetText().View() : std::u16string_view();
  return stored == std::u16string_view(text ? text : u"");
}

// Unlike GetNumberAttribute, this treats a value that cannot become a number as a mismatch and
// does not throw.
bool CAttrTreeNode::NumberAttributeEquals(const char16_t* name, int32_t number) const {
  CRuleValue value;
  if (!GetAttributeValue(name, value)) return false;
  try {
    value.ConvertTo(CRuleValue::kNumber);
  } catch (const CErrorMessage&) {
    return false;
  }
  return value.GetInteger() == number;
}

// ---- Writes ----------------------------------------------------------------------------------

void CAttrTreeNode::SetAttributeValue(const char16_t* name, const CRuleValue& value) {
  FindOrAddAttribute(name)->SetValue(value);
}

void CAttrTreeNode::SetStringAttribute(const char16_t* name, const char16_t* text) {
  FindOrAddAttribute(name)->SetText(text);
}

void CAttrTreeNode::SetAnsiStringAttribute(const char16_t* name, const char* text) {
  FindOrAddAttribute(name)->SetText(ToWString(text ? text : "").GetText());
}

void CAttrTreeNode::SetNumberAttribute(const char16_t* name, int32_t number) {
  FindOrAddAttribute(name)->SetNumber(number);
}

// Stored as 1 or 0 and not as true or false, so an untyped read gives a number, not a boolean.
void CAttrTreeNode::SetFlagAttribute(const char16_t* name, bool flag) { SetNumberAttribute(name, flag ? 1 : 0); }

void CAttrTreeNode::SetNodeAttribute(const char16_t* name, CAttrTreeNode* node) {
  CRuleValue value;
  value.SetNode(node);
  SetAttributeValue(name, value);
}

CAttrTreeAttribute* CAttrTreeNode::FindOrAddAttributeNamedAs(const CAttrTreeAttribute& record) {
  // A shared name is held by every record of that name: found by where it lies, not compared.
  return record.HasSharedName() ? FindOrAddSharedAttribute(record.GetName())
                                : FindOrAddAttribute(record.GetName().GetText());
}

void CAttrTreeNode::SetAttributeFromRecord(const CAttrTreeAttribute& record) {
  FindOrAddAttributeNamedAs(record)->CopyFrom(record);
}

void CAttrTreeNode::AppendStringAttribute(const char16_t* name, const char16_t* text) {
  FindOrAddAttribute(name)->AppendText(text);
}

void CAttrTreeNode::AppendAnsiStringAttribute(const char16_t* name, const char* text) {
  FindOrAddAttribute(name)->AppendText(ToWString(text ? text : "").GetText());
}

void CAttrTreeNode::AppendCharAttribute(const char16_t* name, char16_t c) {
  const char16_t text[2] = {c, 0};
  // A zero character has no text to append, but the record is still made.
  FindOrAddAttribute(name)->AppendText(text);
}

// ---- Filters ---------------------------------------------------------------------------------

bool CAttrTreeNode::DeleteAttribute(const char16_t* name) {
  std::u16string_view wanted(name ? name : u"");
  for (auto it = m_attributes.begin(); it != m_attributes.end(); ++it) {
    if ((*it)->GetName().View() == wanted) {
      NoteAttributeWrite();
      m_attributes.erase(it);
      return true;
    }
  }
  return false;
}

void CAttrTreeNode::DeleteAllAttributes() {
  if (!m_attributes.empty()) NoteAttributeWrite();
  m_attributes.clear();
}

bool CAttrTreeNode::DeleteAttributes(const CAttrNameFilter* filter) {
  size_t before = m_attributes.size();
  std::erase_if(m_attributes, [filter](const auto& attribute) {
    return !filter || filter->Passes(attribute->GetName().View());
  });
  if (m_attributes.size() == before) return false;
  NoteAttributeWrite();
  return true;
}

// Null names make a filter that passes every name, so the call then deletes all attributes,
// whatever include says.
bool CAttrTreeNode::DeleteAttributesNamed(const char16_t* names, bool include) {
  CAttrNameFilter filter(names, include);
  return DeleteAttributes(&filter);
}

bool CAttrTreeNode::AnyAttributePasses(const CAttrNameFilter* filter) const {
  if (m_attributes.empty()) return false;
  if (!filter) return true;
  for (const auto& attribute : m_attributes) {
    if (filter->Passes(attribute->GetName().View())) return true;
  }
  return false;
}

bool CAttrTreeNode::CheckAttributes(const char16_t* names, bool include) const {
  CAttrNameFilter filter(names, include);
  return AnyAttributePasses(&filter);
}

// Attributes of the same name are overwritten and the others stay. The result tells whether a
// record passed the filter, not whether a value changed. When source is this node, each record
// finds itself and CopyFrom leaves it alone.
bool CAttrTreeNode::CopyAttributes(const CAttrTreeNode& source, const CAttrNameFilter* filter) {
  bool copied = false;
  // By index: copying from this node itself must not walk records that are being added.
  int count = source.GetAttributeCount();
  for (int i = 0; i < count; ++i) {
    const CAttrTreeAttribute& attribute = *source.m_attributes[static_cast<size_t>(i)];
    if (filter && !filter->PassesRecordName(attribute.GetName(), attribute.HasSharedName())) continue;
    SetAttributeFromRecord(attribute);
    copied = true;
  }
  return copied;
}

bool CAttrTreeNode::CopyAttributesNamed(const CAttrTreeNode& source, const char16_t* names, bool include) {
  if (!names) return CopyAttributes(source, nullptr);
  CAttrNameFilter filter(names, include);
  return CopyAttributes(source, &filter);
}

// The node's own attribute is left out, and the texts are joined without a separator. With
// recursion, children a and b where a has a child c give the order a, c, b; without it, just a and
// b.
void CAttrTreeNode::ConcatChildAttributes(const char16_t* name, CWString& text, bool recursive) const {
  // Pre-order over the descendants with an explicit stack of (node, next child).
  std::vector<std::pair<const CAttrTreeNode*, int>> stack{{this, 0}};
  while (!stack.empty()) {
    auto& [node, next] = stack.back();
    if (next >= node->GetChildCount()) {
      stack.pop_back();
      continue;
    }
    // The index has to advance before the push below: adding to the vector may move its elements,
    // after which node and next would no longer be valid.
    const CAttrTreeNode* child = node->m_children[next++];
    if (CAttrTreeAttribute* attribute = child->FindAttribute(name)) text.Append(attribute->GetText());
    if (recursive && !child->m_children.IsEmpty()) stack.emplace_back(child, 0);
  }
}

}  // namespace Ulvo
