// framework/app/ArgList.cpp: the argument list and its option helpers.

#include "framework/app/ArgList.h"

#include <cstring>

#include "framework/text/StringUtils.h"
#include "framework/text/WideChar.h"

namespace Ulvo {
namespace {

// The length test guards the access to arg[0]. A lone "-" or "/" counts as an option with an empty
// name.
bool StartsOption(const CString& arg) { return arg.GetLength() > 0 && (arg[0] == '-' || arg[0] == '/'); }

}  // namespace

// A null text becomes an empty argument, so later arguments keep their positions.
void CArgList::Append(const char* text) { m_args.emplace_back(text ? text : ""); }

// A quote matters only at the start of an argument: a "b c" gives a and b c, while x"y z" splits
// at the blank into x"y and z".
void CArgList::AppendCommandLine(const char* text) {
  if (!text) return;
  const char* p = text;
  for (;;) {
    while (*p && IsSpaceAscii(*p)) ++p;
    if (!*p) break;
    const char* start;
    const char* end;
    if (*p == '"') {
      start = ++p;
      while (*p && *p != '"') ++p;
      end = p;
      // Steps over the closing quote. Text directly after it starts a new argument, so "a"b gives
      // a and b.
      if (*p == '"') ++p;
    } else {
      start = p;
      while (*p && !IsSpaceAscii(*p)) ++p;
      end = p;
    }
    m_args.emplace_back(CString(start, static_cast<int>(end - start)));
  }
}

bool CArgList::GetArg(int index, CString& text) const {
  if (index < 0 || index >= GetCount()) {
    text.Clear();
    return false;
  }
  text = m_args[static_cast<size_t>(index)];
  return true;
}

void CArgList::RemoveAt(int index) {
  if (index < 0 || index >= GetCount()) return;
  m_args.erase(m_args.begin() + index);
}

bool CArgList::IsOptionAt(int index, const char* name) const {
  if (index < 0 || index >= GetCount() || !name) return false;
  const CString& arg = m_args[static_cast<size_t>(index)];
  // The comparison respects case, unlike FindOption: an index found there for "-Out" under the
  // name "out" is not matched here, nor by RemoveOptionAt or TakeOptionValue.
  return StartsOption(arg) && std::strcmp(arg.GetText() + 1, name) == 0;
}

bool CArgList::FindOption(const char* name, int& index) const {
  index = -1;
  if (!name) return false;
  for (int i = 0; i < GetCount(); ++i) {
    const CString& arg = m_args[static_cast<size_t>(i)];
    if (StartsOption(arg) && StrICmpAscii(arg.GetText() + 1, name) == 0) {
      index = i;
      return true;
    }
  }
  return false;
}

bool CArgList::RemoveOptionAt(int index, const char* name) {
  if (!IsOptionAt(index, name)) return false;
  RemoveAt(index);
  return true;
}

bool CArgList::TakeOptionValue(const char* name, CString& value, int index) {
  if (!RemoveOptionAt(index, name)) return false;
  // Removing the option has moved its value to the same index. From tool, -o, out with index 1,
  // "out" is now at 1, and taking it leaves only tool.
  if (index >= GetCount()) return false;
  const CString& next = m_args[static_cast<size_t>(index)];
  // A value may be an absolute path, so only a leading '-' marks the next option.
  if (next.GetLength() > 0 && next[0] == '-') return false;
  // `next` refers into the list, so it must be copied before RemoveAt shifts or destroys the
  // element.
  value = next;
  RemoveAt(index);
  return true;
}

void CArgList::GetCommandLine(CString& text) const {
  text.Clear();
  for (size_t i = 0; i < m_args.size(); ++i) {
    if (i > 0) text += " ";
    text += "\"";
    text += m_args[i];
    text += "\"";
  }
}

}  // namespace Ulvo
