// framework/app/Version.h: version numbers and their text forms: Ulvo::CVersion, the display
// form "5.20b beta 3" and the four-number forms "1,2,3,4" and "1.2.3.4", version comparisons
// and the build number in parentheses of a version text; Ulvo::CModuleVersionInfo, a module's
// file and product versions (filled by the file system from the executable).
#pragma once

#include <cstdint>

#include "framework/app/Status.h"
#include "framework/text/String.h"

namespace Ulvo {

/// Four parts: major, minor, third (in the display form a letter such as 'b', else a number)
/// and fourth (in the display form the stage: 1-99 alpha n, 100 + n beta n, 0 a release; else
/// a build number).
class CVersion {
 public:
  /// An invalid version, all parts 0.
  CVersion() = default;
  /// A valid version.
  CVersion(int32_t major, int32_t minor, int32_t third, int32_t fourth)
      : m_valid(true), m_major(major), m_minor(minor), m_third(third), m_fourth(fourth) {}

  /// Invalid, all parts 0.
  void Clear() { *this = CVersion(); }

  bool IsValid() const { return m_valid; }
  int32_t GetMajor() const { return m_major; }
  int32_t GetMinor() const { return m_minor; }
  int32_t GetThird() const { return m_third; }
  int32_t GetFourth() const { return m_fourth; }
  /// True for a display-form version without alpha or beta stage.
  bool IsRelease() const { return m_fourth == 0; }

  friend bool operator==(const CVersion&, const CVersion&) = default;

 private:
  bool m_valid = false;
  int32_t m_major = 0;
  int32_t m_minor = 0;
  int32_t m_third = 0;
  int32_t m_fourth = 0;
};

/// Text forms of ParseVersion and FormatVersion.
enum : int { kVersionDisplay = 0, kVersionCommas = 1, kVersionDots = 2 };

/// Reads a version text (up to a ";" when there is one; 100 characters or more fail with
/// E_BadSyntax, as does any malformed text). Display form: "5.2b beta 3" gives 5, 20 (a minor
/// number of one digit counts tens), 'b', 103. Forms 1 and 2: four numbers separated by "," or
/// ".". Any other form gives a valid version of zeros. The version is cleared first and valid
/// on success.
RStatus ParseVersion(CVersion& version, const char* text, int form);
/// Writes a version in a text form; any other form leaves the text unchanged.
void FormatVersion(const CVersion& version, CString& text, int form);
/// Major, minor and third parts decide; at equal parts a release is newer than a pre-release,
/// and a later stage is newer than an earlier one.
bool IsNewerVersion(const CVersion& a, const CVersion& b);
/// True when a and b have the same major, minor and third parts and a is of a later stage.
bool IsLaterStageOf(const CVersion& a, const CVersion& b);
/// A build number of eight characters in parentheses, as in "5.2 (20040712)": the number,
/// with the text cut before the "("; -1 (text unchanged) without such parentheses; -2 (text
/// unchanged) when the number reads as 0.
int32_t ExtractBuildNumber(CString& text);

/// A module's file version and product version with their texts.
class CModuleVersionInfo {
 public:
  /// Both versions invalid, both texts empty.
  void Clear();

  CVersion fileVersion;
  CString fileVersionText;
  CVersion productVersion;
  CString productVersionText;
};

}  // namespace Ulvo
