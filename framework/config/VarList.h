// framework/config/VarList.h: Ulvo::CVarList, an ordered list of named text values that may be
// fixed (read-only), and the process-wide global variable list that templates and messages
// fill their "<name>" placeholders from. Configuration files ("Corvanta Configuration File
// 1.0", in source and compiled ".qxc" form) load into such lists.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/app/Status.h"
#include "framework/text/String.h"

namespace Ulvo {

class CErrorHandler;
class CFSPath;
class CProfile;
class CStream;

class CVarList {
 public:
  class CVisitor {
   public:
    virtual ~CVisitor() = default;
    /// False ends the walk.
    virtual bool Visit(const char* name, const char* value, bool fixed) = 0;
  };

  CVarList() = default;
  CVarList(const CVarList& other) { AddAll(other); }
  CVarList(CVarList&&) noexcept = default;
  CVarList& operator=(const CVarList& other);
  CVarList& operator=(CVarList&&) noexcept = default;

  /// A leading '%' in `name` marks the variable fixed and is not stored. A fixed variable keeps
  /// its value: setting it again changes nothing and reports nothing.
  void Set(const char* name, const char* value, bool fixed = false);
  /// "1" or "0".
  void SetBool(const char* name, bool value, bool fixed = false);
  /// Decimal text.
  void SetInt(const char* name, int32_t value, bool fixed = false);

  /// The value, or null when absent; valid until the variable changes.
  const char* GetValueText(const char* name) const;
  /// False and an empty string when absent.
  bool GetString(const char* name, CString& value, bool* fixed = nullptr) const;
  /// "True"/"Yes" (any case) or "1" give true, "False"/"No" or "0" false; other text leaves
  /// `value` unchanged. False only when the variable is absent.
  bool GetBool(const char* name, bool& value, bool* fixed = nullptr) const;
  /// The value read as a decimal number (strtol rules: trailing text is ignored).
  bool GetInt(const char* name, int32_t& value, bool* fixed = nullptr) const;

  bool Remove(const char* name);
  void Clear() { m_vars.clear(); }
  int GetCount() const { return static_cast<int>(m_vars.size()); }
  bool IsEmpty() const { return m_vars.empty(); }
  /// Calls the visitor for every variable in order; false as soon as a visit answers false.
  bool Visit(CVisitor& visitor) const;
  /// Sets every variable of `other`, in order, with its own fixed flag.
  void AddAll(const CVarList& other);

  /// Replaces "<name>" placeholders (or the two characters of `delimiters`) by the values, in
  /// repeated passes, so that values may hold placeholders themselves; returns the number of
  /// replacements. Bounded: a value that leads back to its own placeholder stops after
  /// kMaxSubstitutions replacements, or before a replacement that would make the text longer
  /// than it was by kMaxSubstitutedGrowth characters, instead of growing without end.
  int Substitute(CString& text, const char* delimiters = nullptr) const;
  int SubstituteWide(CWString& text, const char16_t* delimiters = nullptr) const;
  static constexpr int kMaxSubstitutions = 1000;
  static constexpr int kMaxSubstitutedGrowth = 65536;

  /// Sets the pairs of a query text: name=value separated by '&' (form: names and values
  /// URL-form decoded) or by blanks. Pairs with an empty name are dropped; returns the number set.
  int ParseQuery(const char* text, bool form);
  /// The variables as a URL-form encoded query "a=1&b=x"; returns the number written.
  int FormatQuery(CString& out) const;
  /// ParseQuery (form) of a string resource's text; returns the number set.
  int ParseQueryResource(int32_t resourceNumber);

  /// "name (READ-ONLY)\t=\t\"value\"\n" per variable (the marker only for fixed ones).
  void WriteReadable(CStream& stream) const;
  /// Reads the source form line by line; every bad line is reported to `errors` with its number
  /// and skipped. Ok once the stream could be read.
  RStatus ReadSource(CStream& stream, CErrorHandler& errors);
  /// Opens the file (read only, line-end translation) and reads its source form; the status of
  /// the open on failure, else Ok.
  RStatus ReadSourceFile(const CFSPath& path, CErrorHandler& errors);
  /// Reads the compiled form. E_BadData for a wrong header or checksum; after a wrong checksum
  /// the variables read stay in the list (callers that need trusted values test the status).
  RStatus ReadCompiled(const CFSPath& path);
  /// Writes the compiled form through a temporary file that replaces `path` when complete.
  RStatus WriteCompiled(const CFSPath& path) const;
  /// ReadCompiled for the extension "qxc" (any case), ReadSourceFile otherwise.
  RStatus LoadConfigFile(const CFSPath& path, CErrorHandler& errors);

 private:
  struct SVariable {
    CString name;
    CString value;
    bool fixed = false;
  };
  const SVariable* Find(const char* name) const;
  SVariable* Find(const char* name);

  std::vector<SVariable> m_vars;
};

/// The process-wide variable list; empty at start, emptied when the process ends.
CVarList& GetGlobalVariables();
/// The global variable's value with the global placeholders substituted; false when absent.
bool GetGlobalVariable(const char* name, CString& value);
/// True when the global variable exists and its substituted value is exactly "1".
bool IsGlobalVariableTrue(const char* name);
/// Sets every non-empty key of a profile section into the global list (not fixed); E_NotFound
/// when the section cannot be opened.
RStatus LoadGlobalVariablesFromProfile(CProfile& profile, const char* section);
/// Seconds since 1970 of 00:00 UTC on the day `n` days after today (UTC).
int64_t DaysFromToday(int n);

}  // namespace Ulvo
