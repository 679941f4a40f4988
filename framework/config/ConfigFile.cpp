// framework/config/ConfigFile.cpp: configuration files of the variable list. The source form
// is text, a header line and then "name : TYPE = value" lines; the compiled form (".qxc") is
// the same variables as terminated texts in a scrambled, checksummed file.

#include "framework/config/VarList.h"

#include <cstdlib>
#include <cstring>

#include "framework/app/ErrorHandler.h"
#include "framework/app/ResString.h"
#include "framework/app/SystemUtils.h"
#include "framework/config/TextTemplate.h"
#include "framework/files/FSPath.h"
#include "framework/internal/ReplacingWrite.h"
#include "framework/internal/TextAppend.h"
#include "framework/text/FileStream.h"
#include "framework/text/Stream.h"
#include "framework/text/StringUtils.h"

namespace Ulvo {
namespace {

// Moves the variables of a CVarList between memory and files. LoadConfigFile picks the reader by
// extension: source text goes line by line through type check, conversion and environment
// expansion before it reaches Set, while compiled texts go to Set as stored. CSourceReporter
// carries the current line number, so the helpers below ReadSource can report without knowing
// where they are. WriteCompiled and ReadCompiled mirror each other step by step, so a change to
// the order of texts or to the checksum span in one must be made in the other.
constexpr char kHeader[] = "Corvanta Configuration File 1.0";
// Shared by the writer and the reader, because a file opens correctly only with the flags it was
// written with.
constexpr uint32_t kCompiledFlags = CStream::kChecksum | CStream::kScrambled;

// Framework messages of the source reader.
enum : int32_t {
  kMsgLineReport = 10,
  kMsgBadHeader = 11,
  kMsgNoColon = 12,
  kMsgNoEquals = 13,
  kMsgBadType = 14,
  kMsgBadValue = 15,
  kMsgEnvNotDefined = 16,
  kMsgEnvUnterminated = 17,
};

// Reports "mkconfig: line #n: message" to the handler.
class CSourceReporter {
 public:
  explicit CSourceReporter(CErrorHandler& errors) : m_errors(errors) {}
  void SetLine(int line) { m_line = line; }

  // Builds the message in two steps: the specific text first, with its one placeholder filled in,
  // then the general line report that takes this text as its "Message" field. A null name leaves
  // the specific text as loaded.
  void Report(int32_t message, const char* name, const char* value) {
    CString pattern;
    LoadFrameworkString(message, pattern, 0);
    CTextTemplate text(pattern.GetText());
    if (name) text.ReplaceText(name, value);
    LoadFrameworkString(kMsgLineReport, pattern, 0);
    CTextTemplate line(pattern.GetText());
    line.ReplaceInt("LineNum", m_line);
    line.ReplaceText("Message", text.GetText());
    m_errors.Report(line.GetText(), 0, false, 0);
  }
  void Report(int32_t message) { Report(message, nullptr, nullptr); }

 private:
  CErrorHandler& m_errors;
  int m_line = 0;
};

// Expands "%NAME%" references from the environment; "%%" is one '%'.
CString ExpandEnvironment(const CString& value, CSourceReporter& reporter) {
  CString out;
  const char* p = value.GetText();
  while (*p) {
    if (*p != '%') {
      Internal::AppendCharGrowing(out, *p++);
      continue;
    }
    // The search starts behind the opening '%', so for "%%" it stops at once, the name has length
    // 0 and a single '%' is written.
    const char* end = std::strchr(p + 1, '%');
    if (!end) {
      // Without a closing '%' the rest of the value is kept as it stands, its '%' included, and
      // the expansion ends there.
      CString name(p + 1);
      out.AppendChar('%');
      out.Append(name);
      reporter.Report(kMsgEnvUnterminated, "Name", name.GetText());
      break;
    }
    CString name(p + 1, static_cast<int>(end - p - 1));
    CString text;
    if (name.IsEmpty()) {
      out.AppendChar('%');
    } else if (GetEnvironmentString(name.GetText(), text)) {
      out.Append(text);
    } else {
      // An unknown variable keeps its reference in the output with both percent signs, hence end -
      // p + 1: "%AB%" copies 4 characters.
      out.Append(p, static_cast<int>(end - p + 1));
      reporter.Report(kMsgEnvNotDefined, "Name", name.GetText());
    }
    p = end + 1;
  }
  return out;
}

// The value of a typed line; false for a value the type does not take.
bool ConvertValue(const CString& type, const CString& value, CString& out) {
  if (type == "STRING") {
    out = value;
    return true;
  }
  if (type == "BOOL") {
    if (value != "0" && value != "1") return false;
    out = value;
    return true;
  }
  // DATE: 0 stays, a negative number is kept, a positive one counts days from today.
  char* end = nullptr;
  long days = std::strtol(value.GetText(), &end, 10);
  // strtol leaves the end pointer at the start when it finds no number, which rejects an empty or
  // purely textual value.
  if (end == value.GetText()) return false;
  if (days > 0) {
    // Day counts above 100000 are cut to that limit before the narrowing to int, so a huge number
    // cannot overflow it.
    long long when = DaysFromToday(days > 100000 ? 100000 : static_cast<int>(days));
    out.Format("%lld", when);
  } else {
    out.Format("%ld", days);
  }
  return true;
}

bool IsKnownType(const CString& type) { return type == "STRING" || type == "BOOL" || type == "DATE"; }

// Reads one terminated text of the compiled form.
bool ReadTerminated(CStream& stream, CString& text) {
  int count = 0;
  // The stream state is tested as well, so a text cut short by a read error is not taken for a
  // complete one.
  return stream.ReadStringUntil(text, '\0', 0, count) && !stream.IsFailed();
}

}  // namespace

// Produces a listing with neither header line nor types, so it is not input for ReadSource.
void CVarList::WriteReadable(CStream& stream) const {
  // Built directly rather than through a template, so that a name or value holding a
  // placeholder's text cannot capture the next field.
  for (const SVariable& var : m_vars) {
    CString line = var.name;
    if (var.fixed) line.Append(" (READ-ONLY)");
    line.Append("\t=\t\"");
    line.Append(var.value);
    line.Append("\"\n");
    stream.WriteString(line.GetText(), line.GetLength());
  }
}

// A bad line is reported and skipped, and reading goes on, so one pass reports the problems of the
// whole text. The returned status tells only whether the stream failed, not whether lines were
// rejected.
RStatus CVarList::ReadSource(CStream& stream, CErrorHandler& errors) {
  CSourceReporter reporter(errors);
  bool headerSeen = false;
  CString line;
  for (int lineNumber = 1;; ++lineNumber) {
    int count = 0;
    bool more = stream.ReadStringUntil(line, '\n', 0, count);
    // The end of the data with nothing read ends the loop, but a last line without a line feed is
    // still handled and the loop is left at its end.
    if (!more && line.IsEmpty()) break;
    // Blank and comment lines count too, so the reported number matches the one an editor shows.
    reporter.SetLine(lineNumber);
    line.TrimLeft();
    if (!line.IsEmpty() && std::strncmp(line.GetText(), "//", 2) != 0) {
      if (!headerSeen) {
        headerSeen = true;
        // A wrong header is reported but uses up the header position, so the lines after it are
        // still read as variables.
        if (line != kHeader) reporter.Report(kMsgBadHeader, "Header", kHeader);
      } else {
        int colon = line.FindChar(':');
        // The '=' is looked for behind the colon, so later ones belong to the value: "Path :
        // STRING = a=b" has its colon at 5 and '=' at 14, giving the type " STRING " (8 characters
        // before trimming) and the value "a=b".
        int equals = colon >= 0 ? line.FindChar('=', colon + 1) : -1;
        if (colon < 0) {
          reporter.Report(kMsgNoColon);
        } else if (equals < 0) {
          reporter.Report(kMsgNoEquals);
        } else {
          CString name, type, value, converted;
          name.AssignMid(line.GetText(), 0, colon);
          // The left side needs no trimming, since the whole line was trimmed there above.
          name.TrimRight();
          type.AssignMid(line.GetText(), colon + 1, equals - colon - 1);
          type.Trim();
          value.AssignMid(line.GetText(), equals + 1, -1);
          value.Trim();
          if (!IsKnownType(type)) {
            reporter.Report(kMsgBadType);
          } else if (!ConvertValue(type, value, converted)) {
            reporter.Report(kMsgBadValue);
          } else {
            // Expansion comes after conversion, so a BOOL or DATE value cannot be given as a
            // "%NAME%" reference: it would already have been rejected as a bad value.
            Set(name.GetText(), ExpandEnvironment(converted, reporter).GetText());
          }
        }
      }
    }
    if (!more) break;
  }
  return stream.IsFailed() ? E_Read : Ok;
}

RStatus CVarList::ReadSourceFile(const CFSPath& path, CErrorHandler& errors) {
  CFileStream stream;
  RStatus status = stream.Open(path, CStream::kReadOnly | CStream::kTranslateLineEnds);
  if (status.Failed()) return status;
  (void)ReadSource(stream, errors);
  return Ok;
}

RStatus CVarList::ReadCompiled(const CFSPath& path) {
  CFileStream stream;
  RStatus status = stream.Open(path, CStream::kReadOnly | kCompiledFlags);
  if (status.Failed()) return status;
  // Must come before the first read, since the sum covers the header as well.
  stream.BeginChecksum(false);
  CString text;
  if (!ReadTerminated(stream, text) || text != kHeader) return E_BadData;
  CString value;
  for (;;) {
    // An empty name marks the end of the variables, as WriteCompiled writes it.
    if (!ReadTerminated(stream, text) || text.IsEmpty()) break;
    if (!ReadTerminated(stream, value)) break;
    Set(text.GetText(), value.GetText());
  }
  // Taken before the stored sum is read, because the writer computed it at this same point, behind
  // the empty text.
  uint32_t sum = stream.GetChecksum();
  CString written;
  if (!ReadTerminated(stream, written) || written.IsEmpty()) return E_BadData;
  char* end = nullptr;
  unsigned long expected = std::strtoul(written.GetText(), &end, 10);
  // Characters behind the digits make the sum invalid, even when the number itself matches.
  return *end == 0 && expected == sum ? Ok : E_BadData;
}

RStatus CVarList::WriteCompiled(const CFSPath& path) const {
  return WriteFileReplacing(path, kCompiledFlags, [this](CStream& stream) {
    stream.BeginChecksum(false);
    // The added 1 writes the terminating zero too, which ReadTerminated needs to find the end of
    // the text.
    auto writeText = [&stream](const char* text) { stream.WriteBytes(static_cast<uint32_t>(std::strlen(text)) + 1, text); };
    writeText(kHeader);
    for (const SVariable& var : m_vars) {
      // The mark of a fixed variable becomes the first character of its name text, and
      // ReadCompiled hands it to Set as part of the name.
      if (var.fixed) stream.WriteByte('%');
      writeText(var.name.GetText());
      writeText(var.value.GetText());
    }
    writeText("");
    CString sum;
    // Computed after the empty text and before its own digits are written, so that the sum does
    // not include itself.
    sum.Format("%lu", static_cast<unsigned long>(stream.GetChecksum()));
    writeText(sum.GetText());
    return stream.IsFailed() ? E_Write : Ok;
  });
}

RStatus CVarList::LoadConfigFile(const CFSPath& path, CErrorHandler& errors) {
  CString extension;
  // The case of the extension does not matter. A path whose extension cannot be obtained is read
  // as source text.
  if (path.GetExtension(extension).Succeeded() && StrICmpAscii(extension.GetText(), "qxc") == 0) {
    return ReadCompiled(path);
  }
  return ReadSourceFile(path, errors);
}

}  // namespace Ulvo
