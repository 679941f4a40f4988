// framework/files/PreferenceManager.h: Ulvo::CPreferenceManager, named preferences kept in
// ordered levels (built-in defaults, the user's settings, a document's settings...). Each level
// has an ordinary half, searched with the higher levels first, and an important half (entered
// with a leading "!" in a preference string) kept in the mirrored order, so that among
// important values the lower levels win. Names compare exactly.
#pragma once

#include <cstdint>
#include <list>

#include "framework/config/VarList.h"
#include "framework/text/String.h"

namespace Ulvo {

class CPreferenceManager {
 public:
  class CLevel {
   public:
    explicit CLevel(const char* name) : m_name(name) {}
    const CString& GetName() const { return m_name; }
    CVarList& GetValues() { return m_values; }
    const CVarList& GetValues() const { return m_values; }

   private:
    CString m_name;
    CVarList m_values;
  };

  CPreferenceManager() = default;
  virtual ~CPreferenceManager() = default;
  CPreferenceManager(const CPreferenceManager&) = delete;
  CPreferenceManager& operator=(const CPreferenceManager&) = delete;

  /// Adds a level. Ordinary order: behind `reference` (or last), or with `atFront` before it
  /// (or first); the important order mirrors that. False, adding nothing, when a reference is
  /// given and absent.
  bool AddGroup(const char* name, bool atFront, const char* reference = nullptr);
  /// The level's record in the ordinary (false) or important (true) half; null when absent.
  CLevel* FindGroup(const char* name, bool important);
  const CLevel* FindGroup(const char* name, bool important) const;

  /// Stores into the level's half, fixed in the important half. False for an absent level.
  bool SetValue(const char* level, const char* name, const char* value, bool important = false);
  bool SetBool(const char* level, const char* name, bool value, bool important = false);
  bool SetInt(const char* level, const char* name, int32_t value, bool important = false);
  bool AddValues(const char* level, const CVarList& values, bool important = false);

  /// The level's own value, or null.
  const char* GetValue(const char* level, const char* name, bool important = false) const;
  bool GetLevelString(const char* level, const char* name, CString& value, bool important = false) const;
  bool GetLevelBool(const char* level, const char* name, bool& value, bool important = false) const;
  bool GetLevelInt(const char* level, const char* name, int32_t& value, bool important = false) const;

  /// The first value in the important order, then in the ordinary order; null when none.
  const char* FindValue(const char* name) const;
  /// From the first level in the ordinary order that has the preference; false when none
  /// (the string is then emptied). Important values are not seen here.
  bool GetString(const char* name, CString& value) const;
  /// True once a level has the preference; "True", "Yes", "1" and "False", "No", "0" set the
  /// flag, other words leave it.
  bool GetBool(const char* name, bool& value) const;
  bool GetInt(const char* name, int32_t& value) const;

  /// True when `first` comes before `second` in the ordinary order.
  bool IsGroupBefore(const char* first, const char* second) const;

  /// Parses "name=value; !name2=\"quoted value\";" into the level. Names and unquoted values
  /// are letters, digits and '_'; blanks may stand around '=' and after a closing quote. False at
  /// the first error (entries before it stay); a last unquoted entry without ';' is dropped.
  bool ParsePreferences(const char* level, const char16_t* text);

 private:
  std::list<CLevel> m_ordinary;
  std::list<CLevel> m_important;
};

}  // namespace Ulvo
