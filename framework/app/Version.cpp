// framework/app/Version.cpp: parsing, printing and comparing version numbers.

#include "framework/app/Version.h"

#include <string_view>

namespace Ulvo {
namespace {

constexpr size_t kMaxVersionText = 100;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The leading decimal digits of a part; false when it has none. Overflow saturates: no version
// part is that large, and wrapping would turn it into nonsense.
bool ReadNumber(std::string_view part, int32_t& value) {
  // Only the start must be a digit: "12abc" reads as 12, while a sign or a leading blank fails and
  // leaves `value` untouched.
  if (part.empty() || !IsDigit(part[0])) return false;
  int64_t n = 0;
  for (char c : part) {
    if (!IsDigit(c)) break;
    // Once n has reached INT32_MAX further digits are skipped, so the 64-bit sum cannot overflow:
    // "99999999999" stops at 9999999999 and is stored as 2147483647.
    if (n < INT32_MAX) n = n * 10 + (c - '0');
  }
  value = static_cast<int32_t>(n > INT32_MAX ? INT32_MAX : n);
  return true;
}

// Cuts the next word off the front of `rest`, which is left at the blank after it. An empty result
// means that nothing but blanks remained.
std::string_view NextWord(std::string_view& rest) {
  size_t start = rest.find_first_not_of(' ');
  if (start == std::string_view::npos) {
    rest = {};
    return {};
  }
  rest.remove_prefix(start);
  size_t end = rest.find(' ');
  std::string_view word = rest.substr(0, end);
  rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
  return word;
}

// Fills only the parts it finds, so the caller must pass zeros. "5.2b beta 3" splits into "5",
// "2b" and " beta 3"; a lone "5" is accepted as 5.0.
bool ParseDisplayForm(std::string_view text, int32_t parts[4]) {
  size_t dot = text.find('.');
  std::string_view majorText = text.substr(0, dot);
  if (!ReadNumber(majorText, parts[0])) return false;
  if (dot == std::string_view::npos) return true;
  std::string_view rest = text.substr(dot + 1);
  size_t blank = rest.find(' ');
  std::string_view minorText = rest.substr(0, blank);
  rest.remove_prefix(blank == std::string_view::npos ? rest.size() : blank);
  // The letter has to come off before the length test below, or "2b" would count as two characters
  // and stay 2 instead of becoming 20.
  if (!minorText.empty() && minorText.back() >= 'a' && minorText.back() <= 'z') {
    parts[2] = minorText.back();
    minorText.remove_suffix(1);
  }
  if (!ReadNumber(minorText, parts[1])) return false;
  // Matches the two-digit output of FormatVersion: "5.2" and "5.20" both give 20, whereas "5.02"
  // gives 2.
  if (minorText.size() == 1) parts[1] *= 10;
  std::string_view stage = NextWord(rest);
  if (stage.empty()) return true;
  int32_t n = 0;
  // A stage needs its number, so "5.20 beta" fails; words after the number are not looked at.
  if (!ReadNumber(NextWord(rest), n)) return false;
  if (stage.compare("alpha") == 0) {
    parts[3] = n;
  } else if (stage.compare("beta") == 0) {
    // The offset ranks betas above alphas 1 to 99 in a plain comparison: beta 1 is 101.
    parts[3] = 100 + n;
  } else {
    return false;
  }
  return true;
}

bool ParseFourNumbers(std::string_view text, char separator, int32_t parts[4]) {
  for (int i = 0; i < 4; ++i) {
    size_t end = text.find(separator);
    // The first three numbers must be followed by a separator. The fourth may end the text or be
    // followed by one, and what comes after it is ignored: "1,2,3,4,5" gives 1, 2, 3, 4.
    if (i < 3 && end == std::string_view::npos) return false;
    if (!ReadNumber(text.substr(0, end), parts[i])) return false;
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return true;
}

// The tie rule at equal major, minor and third parts.
bool IsLaterStage(const CVersion& a, const CVersion& b) {
  // This test comes first so that two releases are not later than each other; after it, b is known
  // to be a pre-release.
  if (b.IsRelease()) return false;
  if (a.IsRelease()) return true;
  return a.GetFourth() > b.GetFourth();
}

}  // namespace

RStatus ParseVersion(CVersion& version, const char* text, int form) {
  version.Clear();
  std::string_view view = text ? std::string_view(text) : std::string_view();
  // Without a ";" find gives npos, and substr then keeps the whole text. The length limit below
  // therefore applies only to the part before the ";".
  view = view.substr(0, view.find(';'));
  if (view.size() >= kMaxVersionText) return E_BadSyntax;
  int32_t parts[4] = {};
  bool ok = true;
  switch (form) {
    case kVersionDisplay:
      ok = ParseDisplayForm(view, parts);
      break;
    case kVersionCommas:
      ok = ParseFourNumbers(view, ',', parts);
      break;
    case kVersionDots:
      ok = ParseFourNumbers(view, '.', parts);
      break;
    default:
      break;
  }
  if (!ok) return E_BadSyntax;
  version = CVersion(parts[0], parts[1], parts[2], parts[3]);
  return Ok;
}

void FormatVersion(const CVersion& version, CString& text, int form) {
  switch (form) {
    case kVersionDisplay:
      text.Format("%d.%02d", version.GetMajor(), version.GetMinor());
      // The third part is taken as a character code, so 98 prints as "b".
      if (version.GetThird() != 0) text.AppendChar(static_cast<char>(version.GetThird()));
      if (version.GetFourth() >= 100) {
        text.AppendFormat(" beta %d", version.GetFourth() - 100);
      } else if (version.GetFourth() >= 1) {
        text.AppendFormat(" alpha %d", version.GetFourth());
      }
      break;
    case kVersionCommas:
      text.Format("%d,%d,%d,%d", version.GetMajor(), version.GetMinor(), version.GetThird(), version.GetFourth());
      break;
    case kVersionDots:
      text.Format("%d.%d.%d.%d", version.GetMajor(), version.GetMinor(), version.GetThird(), version.GetFourth());
      break;
    default:
      break;
  }
}

bool IsNewerVersion(const CVersion& a, const CVersion& b) {
  // The first part that differs decides and lower ones are not consulted: 5.03 is newer than 4.20.
  if (a.GetMajor() != b.GetMajor()) return a.GetMajor() > b.GetMajor();
  if (a.GetMinor() != b.GetMinor()) return a.GetMinor() > b.GetMinor();
  if (a.GetThird() != b.GetThird()) return a.GetThird() > b.GetThird();
  return IsLaterStage(a, b);
}

bool IsLaterStageOf(const CVersion& a, const CVersion& b) {
  if (a.GetMajor() != b.GetMajor() || a.GetMinor() != b.GetMinor() || a.GetThird() != b.GetThird()) return false;
  return IsLaterStage(a, b);
}

int32_t ExtractBuildNumber(CString& text) {
  int open = text.FindChar('(');
  if (open < 0) return -1;
  int close = text.FindChar(')', open + 1);
  // Exactly eight characters must lie between the parentheses: in "5.2 (20040712)" they are at 4
  // and 13. A missing ")" also fails here, as -1 never equals open + 9.
  if (close != open + 9) return -1;
  int32_t number = 0;
  // The result can be ignored: without a leading digit `number` stays 0, which leads to -2 just as
  // "00000000" does.
  ReadNumber(std::string_view(text.GetText() + open + 1, 8), number);
  if (number == 0) return -2;
  // The prefix is read out of the buffer of `text`, so it is built in a second string before
  // `text` is replaced. A blank before the "(" stays in the text.
  CString before;
  before.AssignMid(text.GetText(), 0, open);
  text = before;
  return number;
}

void CModuleVersionInfo::Clear() {
  fileVersion.Clear();
  fileVersionText.Clear();
  productVersion.Clear();
  productVersionText.Clear();
}

}  // namespace Ulvo
