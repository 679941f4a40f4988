// framework/config/VarList.cpp: the variable list, placeholder substitution, the query form and
// the global variable list. The configuration files are read and written in ConfigFile.cpp.

#include "framework/config/VarList.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "framework/app/ResString.h"
#include "framework/text/StringUtils.h"

namespace Ulvo {
namespace {

// One substitution run over narrow or wide text. `nameOf(v)` and `valueOf(v)` give the list's
// `count` variables in the text's width.
template <class Str, class Ch, class FName, class FValue>
int SubstituteIn(Str& text, size_t count, FName nameOf, FValue valueOf, Ch open, Ch close) {
  int total = 0;
  // Measured once, before the first pass, so the limit covers the growth of all passes together.
  const int64_t longest = int64_t{text.GetLength()} + CVarList::kMaxSubstitutedGrowth;
  // Passes repeat because a value put in late may name a variable tried earlier. A text without
  // either delimiter needs no pass at all.
  while (total < CVarList::kMaxSubstitutions &&
         (text.FindChar(open) >= 0 || text.FindChar(close) >= 0)) {
    int replacedInPass = 0;
    for (size_t v = 0; v < count && total < CVarList::kMaxSubstitutions; ++v) {
      const Str& name = nameOf(v);
      const Str& value = valueOf(v);
      // Set can store an empty name (from "%" alone). It is never substituted, so "<>" stays in
      // the text.
      if (name.IsEmpty()) continue;
      int start = 0;
      for (;;) {
        int i = text.Find(name.GetText(), start);
        if (i < 0) break;
        int after = i + name.GetLength();
        // The name counts only directly between the delimiters: "Err" is passed over in
        // "<ErrFile>", and the search goes on one character later.
        if (i > 0 && text[i - 1] == open && after < text.GetLength() && text[after] == close) {
          // A value that holds its own placeholder twice doubles the text with every pass.
          if (int64_t{text.GetLength()} - name.GetLength() - 2 + value.GetLength() > longest) return total;
          // Takes out the name and both delimiters. With x = "1", "a<x>b" has i = 2: three
          // characters go from position 1, the value is inserted there, and the result is "a1b".
          text.Delete(i - 1, name.GetLength() + 2);
          text.Insert(value.GetText(), i - 1);
          ++replacedInPass;
          // Searching on from the value's second character finds placeholders the value holds.
          start = i;
          if (++total >= CVarList::kMaxSubstitutions) break;
        } else {
          start = i + 1;
        }
      }
    }
    // Delimiters may remain as plain text. Without this exit they would keep the outer loop
    // running for ever.
    if (replacedInPass == 0) break;
  }
  return total;
}

bool EqualsNoCase(const char* a, const char* b) { return StrICmpAscii(a, b) == 0; }

}  // namespace

CVarList& CVarList::operator=(const CVarList& other) {
  // Assigning a list to itself would otherwise clear the source before it is copied. Clear also
  // removes fixed variables, which would refuse the new values.
  if (this != &other) {
    Clear();
    AddAll(other);
  }
  return *this;
}

const CVarList::SVariable* CVarList::Find(const char* name) const {
  if (!name) return nullptr;
  for (const SVariable& var : m_vars) {
    if (var.name == name) return &var;
  }
  return nullptr;
}

CVarList::SVariable* CVarList::Find(const char* name) {
  return const_cast<SVariable*>(static_cast<const CVarList*>(this)->Find(name));
}

void CVarList::Set(const char* name, const char* value, bool fixed) {
  if (!name) return;
  // The mark is taken off before the lookup, so "%Path" and "Path" are the same variable.
  if (*name == '%') {
    ++name;
    fixed = true;
  }
  SVariable* var = Find(name);
  if (!var) {
    // Adding may move the stored variables, so pointers from an earlier Find or GetValueText must
    // not be used afterwards.
    m_vars.push_back(SVariable{name, value ? value : "", false});
    var = &m_vars.back();
  } else if (!var->fixed) {
    var->value = value ? value : "";
  }
  // Done after the value is stored, so a new fixed variable still gets its value. The flag is only
  // ever raised here: a later Set without it does not make the variable writable again.
  if (fixed) var->fixed = true;
}

void CVarList::SetBool(const char* name, bool value, bool fixed) { Set(name, value ? "1" : "0", fixed); }

void CVarList::SetInt(const char* name, int32_t value, bool fixed) {
  // The longest text, "-2147483648", needs 12 bytes with its terminator.
  char text[16];
  IntToString(value, text, 10);
  Set(name, text, fixed);
}

const char* CVarList::GetValueText(const char* name) const {
  const SVariable* var = Find(name);
  return var ? var->value.GetText() : nullptr;
}

bool CVarList::GetString(const char* name, CString& value, bool* fixed) const {
  const SVariable* var = Find(name);
  if (!var) {
    value.Clear();
    return false;
  }
  // The caller's fixed flag is written only from here on; for an absent variable it keeps what it
  // held.
  value = var->value;
  if (fixed) *fixed = var->fixed;
  return true;
}

bool CVarList::GetBool(const char* name, bool& value, bool* fixed) const {
  const SVariable* var = Find(name);
  if (!var) return false;
  const char* text = var->value.GetText();
  if (EqualsNoCase(text, "True") || EqualsNoCase(text, "Yes") || std::strcmp(text, "1") == 0) {
    value = true;
  } else if (EqualsNoCase(text, "False") || EqualsNoCase(text, "No") || std::strcmp(text, "0") == 0) {
    value = false;
  }
  if (fixed) *fixed = var->fixed;
  return true;
}

bool CVarList::GetInt(const char* name, int32_t& value, bool* fixed) const {
  const SVariable* var = Find(name);
  if (!var) return false;
  // Text without leading digits gives 0 and still counts as found.
  value = static_cast<int32_t>(std::strtol(var->value.GetText(), nullptr, 10));
  if (fixed) *fixed = var->fixed;
  return true;
}

bool CVarList::Remove(const char* name) {
  for (auto it = m_vars.begin(); it != m_vars.end(); ++it) {
    // Set looks a name up before adding it, so a name occurs once and the walk can end here, where
    // the erase has made the iterator invalid.
    if (it->name == name) {
      m_vars.erase(it);
      return true;
    }
  }
  return false;
}

bool CVarList::Visit(CVisitor& visitor) const {
  for (const SVariable& var : m_vars) {
    if (!visitor.Visit(var.name.GetText(), var.value.GetText(), var.fixed)) return false;
  }
  return true;
}

void CVarList::AddAll(const CVarList& other) {
  if (&other == this) return;
  // Goes through Set, so a variable already fixed in this list keeps its value, and one that is
  // fixed in the other list becomes fixed here.
  for (const SVariable& var : other.m_vars) Set(var.name.GetText(), var.value.GetText(), var.fixed);
}

int CVarList::Substitute(CString& text, const char* delimiters) const {
  if (m_vars.empty()) return 0;
  // Both characters are needed. Testing them in order keeps the second from being read past the
  // end of an empty text.
  const char* pair = delimiters && delimiters[0] && delimiters[1] ? delimiters : "<>";
  return SubstituteIn(
      text, m_vars.size(), [this](size_t v) -> const CString& { return m_vars[v].name; },
      [this](size_t v) -> const CString& { return m_vars[v].value; }, pair[0], pair[1]);
}

int CVarList::SubstituteWide(CWString& text, const char16_t* delimiters) const {
  if (m_vars.empty()) return 0;
  // Converted once up front, since the passes ask for the same names and values repeatedly. The
  // lambdas return references into these vectors, which must outlive the run.
  std::vector<CWString> names, values;
  names.reserve(m_vars.size());
  values.reserve(m_vars.size());
  for (const SVariable& var : m_vars) {
    names.emplace_back(ToWString(var.name.GetText()));
    values.emplace_back(ToWString(var.value.GetText()));
  }
  const char16_t* pair = delimiters && delimiters[0] && delimiters[1] ? delimiters : u"<>";
  return SubstituteIn(
      text, names.size(), [&names](size_t v) -> const CWString& { return names[v]; },
      [&values](size_t v) -> const CWString& { return values[v]; }, pair[0], pair[1]);
}

int CVarList::ParseQuery(const char* text, bool form) {
  if (!text) return 0;
  const char separator = form ? '&' : ' ';
  int count = 0;
  CString name, value;
  bool inValue = false;
  for (const char* p = text;; ++p) {
    // The terminator is treated as a separator, so the last pair is stored like the others before
    // the loop ends.
    if (*p == separator || *p == 0) {
      // Drops the gaps left by doubled separators: "a=1&&b" sets a to "1" and b to an empty value,
      // and counts 2.
      if (!name.IsEmpty()) {
        if (form) {
          CString decodedName, decodedValue;
          // Decoded only after the split, so an encoded separator stays part of its text:
          // "a=1%262" sets a to "1&2".
          decodedName.AssignUrlDecoded(name.GetText(), 1u);
          decodedValue.AssignUrlDecoded(value.GetText(), 1u);
          Set(decodedName.GetText(), decodedValue.GetText());
        } else {
          // The name reaches Set as written, so "%a=1" makes a fixed variable a.
          Set(name.GetText(), value.GetText());
        }
        ++count;
      }
      name.Clear();
      value.Clear();
      inValue = false;
      if (*p == 0) break;
    } else if (*p == '=') {
      inValue = true;
    } else {
      (inValue ? value : name).AppendChar(*p);
    }
  }
  return count;
}

int CVarList::FormatQuery(CString& out) const {
  out.Clear();
  CString encoded;
  for (const SVariable& var : m_vars) {
    // The '=' is written even for an empty name and value, so the text is empty only before the
    // first pair.
    if (!out.IsEmpty()) out.AppendChar('&');
    encoded.AssignUrlEncoded(var.name.GetText(), true, 1u);
    out.Append(encoded);
    out.AppendChar('=');
    encoded.AssignUrlEncoded(var.value.GetText(), true, 1u);
    out.Append(encoded);
  }
  return GetCount();
}

int CVarList::ParseQueryResource(int32_t resourceNumber) {
  CResStringBase table(resourceNumber, 1, nullptr);
  CString text;
  // A result of 0 ends here, with the list unchanged.
  if (table.GetString(0, text, 0) == 0) return 0;
  return ParseQuery(text.GetText(), true);
}

CVarList& GetGlobalVariables() {
  // Built on the first call, so code that runs before main can use it too.
  static CVarList globals;
  return globals;
}

bool GetGlobalVariable(const char* name, CString& value) {
  const CVarList& globals = GetGlobalVariables();
  if (!globals.GetString(name, value)) return false;
  // Works on the caller's copy. The stored value keeps its placeholders and is expanded anew on
  // each call, so it follows later changes: with Root = "/srv", a value "<Root>/log" gives
  // "/srv/log".
  globals.Substitute(value);
  return true;
}

bool IsGlobalVariableTrue(const char* name) {
  CString value;
  // Stricter than GetBool: "True" and "Yes" do not count here.
  return GetGlobalVariable(name, value) && value == "1";
}

int64_t DaysFromToday(int n) {
  // The division drops the time of day. At second 1000000 today is day 11, and n = 1 gives 12 *
  // 86400 = 1036800. A negative n gives earlier days.
  int64_t today = static_cast<int64_t>(std::time(nullptr)) / 86400;
  return (today + n) * 86400;
}

}  // namespace Ulvo
