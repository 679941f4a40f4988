// rules/values/RuleValue.cpp: kinds, setters, conversions and printing of rule values. The
// operators live in RuleValueOps.cpp.

#include "rules/values/RuleValue.h"

#include <utility>

#include "rules/tree/AttrTreeNode.h"
#include "rules/values/ErrorWording.h"

#include "framework/text/ErrorMessage.h"
#include "framework/text/Stream.h"

namespace Ulvo {

namespace {

// Stored attribute references may point at further references; a cycle must not hang.
constexpr int kMaxReferenceHops = 1000;

// A null node gets -1, so an empty node reference can still be printed and named in an error
// message.
int32_t SerialOf(const CAttrTreeNode* node) { return node ? static_cast<int32_t>(node->GetSerial()) : -1; }

}  // namespace

const char16_t* GetValueKindName(uint32_t kind) {
  switch (kind) {
    case CRuleValue::kNone: return u"(none)";
    case CRuleValue::kString: return u"string";
    case CRuleValue::kBoolean: return u"boolean";
    case CRuleValue::kNumber: return u"number";
    case CRuleValue::kNodeRef: return u"node reference";
    default: return u"(unknown)";
  }
}

// Digits are gathered in unsigned arithmetic, where overflow wraps by definition: "4294967297"
// gives 1. `number` is written only on success, so a caller's value survives a text that is
// refused.
bool ParseRuleNumber(const char16_t* text, int32_t& number) {
  if (!text || !*text) return false;
  bool negative = *text == u'-';
  if (negative) ++text;
  uint32_t n = 0;
  for (; *text; ++text) {
    if (*text < u'0' || *text > u'9') return false;
    n = n * 10u + static_cast<uint32_t>(*text - u'0');
  }
  // The sign is applied in unsigned too: "-12" becomes 0xFFFFFFF4, which reads back as -12, and
  // "-2147483648" needs no case of its own.
  if (negative) n = 0u - n;
  number = static_cast<int32_t>(n);
  return true;
}

CRuleValue& CRuleValue::operator=(const CRuleValue& other) {
  if (this == &other) return *this;
  m_kind = other.m_kind;
  m_integer = other.m_integer;
  m_text = other.m_text;
  m_node = other.m_node;
  return *this;
}

// Only the text is handed over; the source keeps its kind, integer and node, so set or assign a
// moved-from value before reading it again.
CRuleValue& CRuleValue::operator=(CRuleValue&& other) noexcept {
  if (this == &other) return *this;
  m_kind = other.m_kind;
  m_integer = other.m_integer;
  m_text = std::move(other.m_text);
  m_node = other.m_node;
  return *this;
}

void CRuleValue::SetNone() {
  m_kind = kNone;
  m_integer = 0;
  if (!m_text.IsEmpty()) m_text.Clear();
  m_node = nullptr;
}

void CRuleValue::SetString(const char16_t* text) {
  // The text may be this value's own: assigning keeps what it points at until it is copied,
  // and the buffer is kept for the next text.
  m_text = text ? text : u"";
  m_kind = kString;
  m_integer = 0;
  m_node = nullptr;
}

void CRuleValue::SetString(const CWString& text) { SetString(text.GetText()); }

void CRuleValue::SetString(const char16_t* text, int32_t length) {
  // This empties m_text before Assign reads `text`, which is why `text` must lie outside this
  // value.
  SetNone();
  m_kind = kString;
  m_text.Assign(text, length);
}

void CRuleValue::SetBoolean(bool flag) {
  SetNone();
  m_kind = kBoolean;
  m_integer = flag ? 1 : 0;
}

void CRuleValue::SetNumber(int32_t n) {
  SetNone();
  m_kind = kNumber;
  m_integer = n;
}

void CRuleValue::SetNode(CAttrTreeNode* node) {
  SetNone();
  m_kind = kNodeRef;
  m_node = node;
}

// Like SetString, this goes without SetNone: `name` may point into m_text, and clearing first
// would lose it before it was copied.
void CRuleValue::SetAttributeReference(CAttrTreeNode* node, const char16_t* name) {
  m_text = name ? name : u"";
  m_kind = kAttrRef;
  m_integer = 0;
  m_node = node;
}

// The message prints the value as it stands, so call this before changing anything. The string abc
// asked for as a number gives: can't convert string value "abc" to number.
void CRuleValue::ThrowConversion(uint32_t target) const {
  CWString printed;
  Print(printed, kAnnotated);
  throw CErrorMessage(u"can't convert %S value %S to %S", GetValueKindName(m_kind), printed.GetText(),
                      GetValueKindName(target));
}

// Each branch settles whether the conversion exists before a setter runs, so a throw leaves the
// value untouched. Pairs without a branch, such as boolean to number or a node reference to
// string, end at ThrowConversion.
void CRuleValue::ConvertTo(uint32_t target) {
  if (target == m_kind) return;
  if (target == kNone) {
    SetNone();
    return;
  }
  if (m_kind == kAttrRef) {
    // The chain is followed on a copy, so that a missing attribute or a failed conversion leaves
    // this value a reference.
    CRuleValue value = *this;
    for (int hops = 0; value.m_kind == kAttrRef; ++hops) {
      // Reading into a separate value keeps `value` naming the attribute that failed, which the
      // message below prints.
      CRuleValue read;
      if (!value.m_node || !value.m_node->GetAttributeValue(value.m_text.GetText(), read)) {
        CWString printed;
        value.Print(printed, kAnnotated);
        throw CErrorMessage(u"attribute %S not defined on node #%d (value = %S)", value.m_text.GetText(),
                            static_cast<int>(SerialOf(value.m_node)), printed.GetText());
      }
      // The test comes after the read: hops 0 to 999 allow a thousand reads, and the next one
      // throws even if it found a plain value.
      if (hops >= kMaxReferenceHops) throw CErrorMessage(u"attribute reference chain too long");
      value = read;
    }
    // The loop ended on a kind other than kAttrRef, so this call can't come back here. Its error
    // shows the value that was read, not the reference.
    value.ConvertTo(target);
    *this = value;
    return;
  }
  switch (m_kind) {
    case kString:
      if (target == kBoolean) {
        // Just four texts convert to a boolean. "2" or an empty string throws, although the number
        // 2 converts to true.
        if (m_text == u"true" || m_text == u"1") {
          SetBoolean(true);
          return;
        }
        if (m_text == u"false" || m_text == u"0") {
          SetBoolean(false);
          return;
        }
      } else if (target == kNumber) {
        int32_t n = 0;
        // Parsing stops at the first zero character, so anything a string holds after it is
        // ignored here.
        if (ParseRuleNumber(m_text.GetText(), n)) {
          SetNumber(n);
          return;
        }
      }
      break;
    case kBoolean:
      if (target == kString) {
        SetString(m_integer ? u"true" : u"false");
        return;
      }
      break;
    case kNumber:
      if (target == kString) {
        CWString text;
        text.Format(u"%d", static_cast<int>(m_integer));
        SetString(text);
        return;
      }
      if (target == kBoolean) {
        SetBoolean(m_integer != 0);
        return;
      }
      break;
    default:
      break;
  }
  ThrowConversion(target);
}

void CRuleValue::Print(CWString& text, int mode) const {
  switch (m_kind) {
    case kNone:
      text = u"(none)";
      return;
    case kString: {
      // Built by appending: a format would cut long strings.
      CWString quoted;
      quoted.AppendChar(u'"');
      // Quotes and control characters inside the text are not escaped.
      quoted.Append(m_text);
      quoted.AppendChar(u'"');
      text = std::move(quoted);
      return;
    }
    case kBoolean:
      text = m_integer ? u"true" : u"false";
      return;
    case kNumber: {
      int n = m_integer;
      if (mode != kAnnotated || (n >= 0 && n <= 9)) {
        text.Format(u"%d", n);
      } else if ((n >= 32 && n <= 126) || (n >= 161 && n <= 255)) {
        text.Format(u"%d /* 0x%04x, '%C' */", n, static_cast<unsigned>(n), static_cast<unsigned>(n));
      } else {
        text.Format(u"%d /* 0x%04x */", n, static_cast<unsigned>(n));
      }
      return;
    }
    case kNodeRef:
      text.Format(u"(node #%d)", static_cast<int>(SerialOf(m_node)));
      return;
    case kAttrRef:
      // The attribute is named and not read, so ConvertTo can print a reference whose attribute is
      // undefined.
      text.Format(u"(node #%d).%S", static_cast<int>(SerialOf(m_node)), m_text.GetText());
      return;
    default:
      text = u"(unknown)";
      return;
  }
}

void CRuleValue::Print(CStream& stream, int mode) const {
  if (m_kind == kString) {
    // Strings go out whole, whatever their length.
    stream.WriteWChar(u'"');
    stream.WriteWString(m_text.GetText(), m_text.GetLength());
    stream.WriteWChar(u'"');
    return;
  }
  CWString text;
  Print(text, mode);
  stream.WriteWString(text.GetText(), text.GetLength());
}

}  // namespace Ulvo
