// platform/RegistryText.h: the "!QXREG 1.0" registry text format, in one place: its name
// rules, a reader that hands the items to a sink, and a writer. The framework's registry tree
// (framework/config/RegDir.h) and the registry stand-in (platform/Registry.h) both use it.
//
// Format: a first line beginning "!QXREG 1.0 {" (the rest of that line is ignored), then the
// root directory's items and its closing "}". Items: "; comment" (the rest of the line),
// "name=value" (the rest of the line, verbatim) and "name {" ... "}" for a directory. Names are
// 1 to 64 characters, begin with a letter and hold no NUL, tab, line feed, blank, ';', '=',
// '\', '{' or '}'. CR and CR LF end lines like LF; text after the root's "}" is not read.
// Directories nest at most kMaxNesting deep below the root.
#pragma once

#include <string>
#include <string_view>

namespace Platform::RegText {

inline constexpr std::string_view kHeader = "!QXREG 1.0 {";
inline constexpr int kMaxNameLength = 64;
/// As deep as a Windows registry tree may be. Deeper nesting is a syntax error, so that no walk
/// over a tree read from a file (clearing its marks, destroying or writing it) can run out of
/// stack.
inline constexpr int kMaxNesting = 512;

/// Any byte but NUL, tab, line feed, carriage return, blank, ';', '=', '\', '{' and '}'.
bool IsNameChar(unsigned char c);
/// 1 to 64 name characters, the first an ASCII letter.
bool IsValidName(std::string_view name);
/// Cuts to 64 characters, puts 'X' for a first character that is not a letter (an empty name
/// becomes "X") and '_' for every other character that is not a name character.
std::string SanitizeName(std::string_view name);

/// Receives the items of a text in order; a false answer stops the reading.
class CSink {
 public:
  virtual ~CSink() = default;
  virtual bool Comment(std::string_view text) = 0;
  virtual bool Value(std::string_view name, std::string_view text) = 0;
  /// Opens (or creates) the directory of that name inside the current one.
  virtual bool OpenDirectory(std::string_view name) = 0;
  virtual bool CloseDirectory() = 0;
};

enum class EResult {
  kOk,
  /// The first line does not begin with the header.
  kNoHeader,
  /// A malformed item, a name too long, nesting too deep, or the end before a directory's "}".
  kSyntaxError,
  /// The sink refused an item.
  kRefused,
};

struct SReadResult {
  EResult result = EResult::kOk;
  /// The line of the error (from 1); 0 on success.
  int line = 0;
};

/// Reads a whole text; items before an error have reached the sink.
SReadResult Read(std::string_view text, CSink& sink);

/// Builds a text item by item: one item per line, indented one tab per open directory (the
/// root's items at one tab), lines ended by LF.
class CWriter {
 public:
  CWriter();
  void OpenDirectory(std::string_view name);
  void CloseDirectory();
  void Value(std::string_view name, std::string_view text);
  void Comment(std::string_view text);
  /// Closes the root and returns the text.
  std::string Finish();

 private:
  void Indent();
  std::string m_text;
  int m_depth = 1;
};

/// True when a value's text can be written so that it reads back the same (no line end).
bool IsWritableText(std::string_view text);

}  // namespace Platform::RegText
