// framework/app/ArgList.h: Ulvo::CArgList, the application's arguments in command-line order.
// In a console application element 0 is the program path; the arguments proper begin at 1.
//
// An option is an argument that begins with '-' or '/' and is matched against a known name;
// an option's value may begin with '/' (an absolute path), but not with '-'.
#pragma once

#include <vector>

#include "framework/text/String.h"

namespace Ulvo {

class CArgList {
 public:
  int GetCount() const { return static_cast<int>(m_args.size()); }
  bool IsEmpty() const { return m_args.empty(); }

  void Append(const char* text);
  /// Splits a command-line text at white space; an argument that begins with '"' runs to the
  /// next '"' (quotes dropped, no escape; a missing closing quote takes the rest).
  void AppendCommandLine(const char* text);
  /// Assigns the argument at `index`; an index outside the list empties `text` and answers false.
  bool GetArg(int index, CString& text) const;
  const CString& operator[](int index) const { return m_args[static_cast<size_t>(index)]; }
  void RemoveAt(int index);
  void Clear() { m_args.clear(); }

  /// The argument at `index` is '-' or '/' followed by exactly `name` (case-sensitive).
  bool IsOptionAt(int index, const char* name) const;
  /// The first option whose name equals `name` ignoring ASCII case; -1 when none.
  bool FindOption(const char* name, int& index) const;
  /// Removes the option at `index` when it is `name`.
  bool RemoveOptionAt(int index, const char* name);
  /// Removes the option at `index` and, when a value follows that does not begin with '-',
  /// copies and removes that too. False when the option did not match or had no value (a
  /// matched option stays removed).
  bool TakeOptionValue(const char* name, CString& value, int index);
  /// Every argument in double quotes, separated by one blank.
  void GetCommandLine(CString& text) const;

 private:
  std::vector<CString> m_args;
};

}  // namespace Ulvo
