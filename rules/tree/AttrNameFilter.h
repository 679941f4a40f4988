// rules/tree/AttrNameFilter.h: CAttrNameFilter, a list of attribute names that lets names pass
// or keeps them out, made for one call (check, delete or copy attributes) from a text such as
// "a, b c".
#pragma once

#include <string_view>
#include <vector>

#include "framework/text/String.h"

namespace Ulvo {

class CAttrNameFilter {
 public:
  enum EMode : int { kNoFilter = 0, kInclude = 1, kExclude = 2 };

  /// Null names: no filter. Otherwise the text is split at every "," and blank (runs of them
  /// and empty names are skipped); the listed names pass when `include` is set and are kept
  /// out otherwise. Any length and any number of names. The filter reads the text where it is
  /// (a filter lives for one call, and copying the names cost more than the call's tests), so
  /// the text must outlive it.
  CAttrNameFilter(const char16_t* names, bool include);
  /// The same names, letting them pass (`include`) or keeping them out.
  CAttrNameFilter WithInclude(bool include) const;

  /// Exact comparison with the listed names.
  bool Passes(const char16_t* name) const;
  bool Passes(std::u16string_view name) const;
  /// Finds the shared copies (SharedNames.h) of the held names, for PassesRecordName; worth it
  /// for a filter kept for many calls.
  void ShareHeldNames();
  /// Passes for an attribute record's name, `shared` when it is a shared copy: compared by
  /// address once the held names are shared (a name with no shared copy is none of them).
  bool PassesRecordName(const CWString& name, bool shared) const;

  int GetMode() const { return m_mode; }
  std::vector<CWString> GetNames() const;

 private:
  /// Calls `visit` with each listed name until it returns true; whether one did.
  template <typename F>
  bool AnyName(F&& visit) const;

  int m_mode = kNoFilter;
  const char16_t* m_names = nullptr;
  // A short list is split once, where a copy tests every record of a node against it.
  static constexpr int kHeldNames = 8;
  std::u16string_view m_held[kHeldNames];
  /// -1: too many names to hold; the text is read again on every test.
  int m_heldCount = 0;
  /// The shared copies of the held names, when ShareHeldNames found one for each.
  const CWString* m_heldShared[kHeldNames] = {};
  bool m_byAddress = false;
};

}  // namespace Ulvo
