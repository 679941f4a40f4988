// framework/app/ResString.h: string tables over a range of string resources, and the framework's
// own message tables. A table reads entry n from resource first + n, counts its entries up to
// the end marker "!END!", picks parts out of "!"-separated entries and can fill in the global
// variables (framework/config/VarList.h).
//
// Entry parts: "!a!b!c" has the parts a, b and c; without a leading "!" the first part is
// empty, so "0041!Latin capital letter A" has the second part "0041" and the third part the
// name; an entry without "!" is a third part alone.
#pragma once

#include <cstdint>

#include "framework/text/String.h"

namespace Ulvo {

class CResSource;

/// Flags of GetString.
enum : uint32_t {
  kResFillGlobals = 1,
  kResFirstPart = 4,
  kResSecondPart = 8,
  kResThirdPart = 16,
  kResPartMask = 28,
};

class CResStringBase {
 public:
  /// `maximumCount` 0 means no maximum; a null source is the default source at each lookup.
  CResStringBase(int32_t firstNumber, int32_t maximumCount, CResSource* source);
  virtual ~CResStringBase() = default;

  /// Resource first + index into `buffer` as it stands (cut to size - 1); its length, 0 when
  /// absent. The module is chosen by the table's first number, so a dual source picks by table.
  int LoadRaw(int32_t index, char* buffer, int size) const;
  /// LoadRaw, then the part the flags select (exactly one of 4, 8, 16; another combination gives
  /// empty text) and, with kResFillGlobals, the global variables. Returns the final length.
  int GetString(int32_t index, char* buffer, int size, uint32_t flags) const;
  /// The same into a string (emptied first; left empty when nothing was loaded), without the
  /// buffer's length limit.
  int GetString(int32_t index, CString& text, uint32_t flags) const;
  /// Entries before the marker "!END!"; remembered once found. With a maximum, a table without
  /// a marker counts the maximum; without one, 0 after 65536 entries.
  int32_t CountStrings();
  /// Index of the first counted entry whose first part is `text` exactly; -1 when none.
  int32_t FindString(const char* text);

  int32_t GetFirstNumber() const { return m_first; }
  int32_t GetMaximumCount() const { return m_maximum; }

 private:
  int32_t m_first;
  CResSource* m_source;
  int32_t m_count = -1;
  int32_t m_maximum;
};

/// The class of every string-table object.
class CResStringArray : public CResStringBase {
 public:
  using CResStringBase::CResStringBase;
};

/// A string table owned through a pointer (the character names).
class CResStringList : public CResStringBase {
 public:
  using CResStringBase::CResStringBase;
};

/// Picks a part of an entry in place (see the file comment); returns the new length.
int SelectResStringPart(char* text, uint32_t flags);

/// Framework messages: numbers 0-799 from resource 1000 on, 800-999 from resource 1800 on; any
/// other number loads nothing and returns 0.
int LoadFrameworkString(int32_t number, char* buffer, int size, uint32_t flags);
int LoadFrameworkString(int32_t number, CString& text, uint32_t flags);
int LoadFrameworkStringW(int32_t number, CWString& text, uint32_t flags);

/// The rule compiler's message table: resources 19080 on, at most 20.
CResStringArray& GetRuleCompilerStrings();

}  // namespace Ulvo
