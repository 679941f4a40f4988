// framework/config/LanguageTag.h: Ulvo::CLanguageTag, a language tag such as "en-US" with its
// separator positions, its parts and checks, the mapping between tags and Windows locale
// identifiers (LCIDs), and the user's preferred UI language from the locale environment.
#pragma once

#include <cstdint>

#include "framework/text/String.h"

namespace Ulvo {

class CLanguageTag {
 public:
  /// Part numbers.
  enum EPart : int32_t {
    kWhole = 101,
    /// The first two subtags ("zh-Hans" of "zh-Hans-CN").
    kLanguageRegion = 201,
    kLanguage = 202,
    /// The second subtag; empty without a separator.
    kRegion = 203,
  };

  /// The default tag "invalid language tag", which is never valid.
  CLanguageTag();
  explicit CLanguageTag(const char* text);
  /// The table's tag of the identifier, else the default tag.
  explicit CLanguageTag(uint32_t lcid);

  const CString& GetText() const { return m_text; }
  /// A first subtag of 2 or 3 characters and, after a separator, a second one of 2 or 3.
  bool IsValid() const;
  /// The primary languages are equal, ASCII case ignored.
  bool SameLanguage(const CLanguageTag& other) const;
  bool SameLanguageAndRegion(const CLanguageTag& other) const;
  /// The text of a part (101, 201, 202, 203); empty for another number.
  void GetPart(int32_t part, CString& out) const;
  /// A tag of part 101, 201 or 202; another number leaves `out` unchanged.
  void GetTag(int32_t part, CLanguageTag& out) const;
  /// Part 101 only: takes the text when it makes a valid tag.
  bool Set(int32_t part, const char* text);
  bool Set(int32_t part, const CLanguageTag& tag);
  /// Cuts the tag to its primary language.
  void LanguageOnly();
  /// The primary language, '-' and `region`.
  void SetRegion(const char* region);
  bool HasSecondSeparator() const { return m_second >= 0; }
  /// The table's tag of the identifier; nothing when it is not in the table.
  void SetFromLocale(uint32_t lcid);
  /// The identifier of the first two subtags (with a second separator) or of the whole text;
  /// 0 when not in the table.
  uint32_t GetLocale() const;
  /// With a separator: the tag's one identifier. A primary language alone: the identifiers of
  /// its regional forms in the table ("ms": ms-BN, ms-MY), at most `capacity`; 0 when the
  /// language is not in the table.
  int GetLocales(uint32_t* out, int capacity) const;

 private:
  void SetText(const char* text, int length = -1);
  /// Where the first subtag ends: the first separator, or the end of the text.
  int LanguageEnd() const { return m_first >= 0 ? m_first : m_text.GetLength(); }
  /// Where the second subtag ends: the second separator, or the end of the text.
  int RegionEnd() const { return m_second >= 0 ? m_second : m_text.GetLength(); }

  CString m_text;
  int32_t m_first = -1;
  int32_t m_second = -1;
};

bool IsValidLanguageTag(const char* text);
bool LocaleToTagText(uint32_t lcid, CString& text);
/// 0 when the text is not in the table (ASCII case ignored).
uint32_t GetLocaleOfTagText(const char* text);

/// The preferred UI language: the first entry of LANGUAGE, else LC_ALL, LC_MESSAGES or LANG, as
/// a tag ("de_DE.UTF-8@euro" gives "de-DE"); "C" and "POSIX" name no language. Without one the
/// tag is "-" (not valid). `kind` 1 asks for the system's language, any other the user's; both
/// come from the same environment here.
CLanguageTag GetPreferredUILanguage(int kind);

}  // namespace Ulvo
