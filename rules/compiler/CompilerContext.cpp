// rules/compiler/CompilerContext.cpp: the source stack, character reading and the framing of
// compile errors.

#include "rules/compiler/CompilerContext.h"

#include <cstdarg>
#include <initializer_list>
#include <utility>

#include "framework/app/ResString.h"
#include "framework/config/TextTemplate.h"
#include "framework/text/ErrorMessage.h"

namespace Ulvo {

namespace {

// Feeds the rule compiler characters from a stack of sources and turns its complaints into framed
// messages. The main source sits in slot 0 and includes are pushed above it; NextCharSlow reads
// from the top and pops an include when it ends. Meanwhile the current line is remembered as
// finished text plus a run, a stretch still lying in the source's buffer, so ReportError can show
// where reading stopped. Messages come from a string table, have their placeholders filled, go to
// the sink, and may end in an exception if the sink says stop.
struct SPlaceholder {
  const char16_t* name;
  const char16_t* value;
};

// Fills "<name>" placeholders in one pass: inserted texts (file names, source lines, messages
// from rule files) are never searched again, so they cannot change the frame.
CWString FillPlaceholders(const CWString& text, std::initializer_list<SPlaceholder> placeholders) {
  CWString out;
  const char16_t* p = text.GetText();
  while (*p) {
    if (*p == u'<') {
      bool replaced = false;
      for (const SPlaceholder& placeholder : placeholders) {
        std::u16string_view name(placeholder.name);
        std::u16string_view rest(p + 1);
        // The size test comes first because the closing bracket is read one place beyond the name.
        if (rest.size() > name.size() && rest.substr(0, name.size()) == name && rest[name.size()] == u'>') {
          out.Append(placeholder.value ? placeholder.value : u"");
          p += name.size() + 2;
          replaced = true;
          break;
        }
      }
      if (replaced) continue;
    }
    // An opening bracket that starts no known placeholder is copied like ordinary text.
    out.AppendChar(*p++);
  }
  return out;
}

// The resource text with the framework's global variables filled in.
CWString LoadTemplate(int32_t number) { return CWTextTemplate(LoadRuleEngineString(number).GetText()).GetString(); }

}  // namespace

CWString LoadRuleEngineString(int32_t number) {
  CResStringArray& table = GetRuleCompilerStrings();
  CString narrow;
  // The table is indexed from zero, while message numbers start at the table's first number.
  table.GetString(number - table.GetFirstNumber(), narrow, kResThirdPart);
  CWString text;
  text.AssignMultiByte(narrow.GetText());
  return text;
}

CCompilerContext::CCompilerContext(bool throwOnStop, bool requireUnicode, ICompileError* sink)
    : m_sink(sink), m_throwOnStop(throwOnStop), m_requireUnicode(requireUnicode) {}

CCompilerContext::~CCompilerContext() {
  // Slots of finished includes were set to null when they were popped, so no entry is deleted
  // twice.
  for (int i = kMaxSources - 1; i >= 0; --i) delete m_sources[static_cast<size_t>(i)];
}

// Takes ownership of the entry in every case, even when it returns false: a second main source is
// deleted here, and one that is not Unicode stays in slot 0 until the destructor.
bool CCompilerContext::SetMainSource(CSourceEntry* entry) {
  if (!entry) return false;
  if (m_sources[0]) {
    delete entry;
    return false;
  }
  m_sources[0] = entry;
  if (m_requireUnicode && !entry->IsUnicode()) {
    ReportResourceWithFile(kMsgNotUnicode, entry->GetName().GetText());
    return false;
  }
  return true;
}

// Errors about depth or a missing file are reported before the push and so point at the including
// file. An include that is not Unicode is reported after it, under its own name, and stays open.
const char* CCompilerContext::OpenInclude(const char* name) {
  if (m_top >= kMaxSources - 1) {
    ReportResource(kMsgIncludeTooDeep);
    return nullptr;
  }
  CSourceEntry* entry = OpenSource(name, Top());
  if (!entry) {
    ReportResourceWithFile(kMsgCannotOpenInclude, name);
    return nullptr;
  }
  m_sources[static_cast<size_t>(++m_top)] = entry;
  if (m_requireUnicode && !entry->IsUnicode()) ReportResourceWithFile(kMsgNotUnicode, entry->GetName().GetText());
  return entry->GetName().GetText();
}

char16_t CCompilerContext::NextCharSlow() {
  for (;;) {
    CSourceEntry* top = Top();
    if (!top) return 0;
    // A refill replaces the buffer the run points into.
    if (top != m_runEntry || top->IsAtBufferEnd()) EndRun();
    // The position is already past the character, so the character itself lies at position - 1.
    char16_t c = top->ReadChar();
    int position = top->GetBufferPosition();
    if (c == u'\n' || c == u'\r') {
      m_currentLine.Clear();
      m_runEntry = top;
      // The new line begins after the break, which therefore never appears in an error's source
      // text.
      m_runStart = position;
      return c;
    }
    if (c != 0) {
      if (!m_runEntry) {
        m_runEntry = top;
        m_runStart = position - 1;
      }
      return c;
    }
    // Leaves the end marker out of the line and must come before the delete, because the run
    // points into this source's buffer.
    EndRun(position - 1);
    // The main source is never popped, so errors found at the end of the input still have a file
    // and a line.
    if (m_top == 0) return 0;
    delete top;
    m_sources[static_cast<size_t>(m_top--)] = nullptr;
  }
}

void CCompilerContext::EndRun(int end) {
  if (!m_runEntry) return;
  // Copies the characters from the run's start up to but not including end: start 10 and end 14
  // add 4. An empty run adds nothing but is still closed.
  if (end > m_runStart) m_currentLine.Append(m_runEntry->GetBufferText() + m_runStart, end - m_runStart);
  m_runEntry = nullptr;
}

// Works on a copy and leaves the run open, so an error can be reported in the middle of a line
// without disturbing the reading.
CWString CCompilerContext::GetLineReadSoFar() const {
  CWString line = m_currentLine;
  if (m_runEntry && m_runEntry->GetBufferPosition() > m_runStart)
    line.Append(m_runEntry->GetBufferText() + m_runStart, m_runEntry->GetBufferPosition() - m_runStart);
  return line;
}

void CCompilerContext::ReadRestOfLine(CWString& text) {
  text.Clear();
  // What it reads does not join the current line.
  EndRun();
  if (CSourceEntry* top = Top()) top->ReadRestOfLine(text);
}

void CCompilerContext::ReportError(const char16_t* message) {
  ++m_errorCount;
  const char16_t* plain = message ? message : u"";
  CWString framed;
  CSourceEntry* top = Top();
  if (m_reportPositions && top) {
    CWString file;
    file.AssignMultiByte(top->GetName().GetText());
    CWString line;
    line.Format(u"%d", static_cast<int>(top->GetLine()));
    CWString source = GetLineReadSoFar();
    // The underscore marks how far reading has come: with abc read from the line abc def, the
    // message shows abc_ def.
    source.AppendChar(u'_');
    CWString rest;
    // Only peeks, so the compiler can go on from the same character if the sink lets it.
    top->PeekRestOfLine(rest);
    source.Append(rest);
    framed = FillPlaceholders(LoadTemplate(kMsgPositionedFrame), {{u"file", file.GetText()},
                                                                  {u"line", line.GetText()},
                                                                  {u"source", source.GetText()},
                                                                  {u"msg", plain}});
  } else {
    framed = FillPlaceholders(LoadTemplate(kMsgPlainFrame), {{u"msg", plain}});
  }
  // Without a sink the answer is to go on.
  m_lastAnswer = m_sink ? m_sink->ReportError(framed.GetText()) : true;
  // The exception carries the bare message without the frame. The message is passed as an
  // argument, not as the format, so percent signs in it do no harm. If throwing is off, the
  // refusal is only kept in m_lastAnswer.
  if (!m_lastAnswer && m_throwOnStop) throw CErrorMessage(u"%S", plain);
}

void CCompilerContext::ReportResourceText(int32_t number, const char16_t* placeholder, const char16_t* value) {
  CWString text = LoadTemplate(number);
  // The global variables were filled in before this, so a value that happens to look like one of
  // them stays as it is.
  if (placeholder) text = FillPlaceholders(text, {{placeholder, value}});
  ReportError(text.GetText());
}

void CCompilerContext::ReportResource(int32_t number) { ReportResourceText(number, nullptr, nullptr); }

void CCompilerContext::ReportResourceWithFile(int32_t number, const char* file) {
  CWString wide;
  wide.AssignMultiByte(file ? file : "");
  ReportResourceText(number, u"ErrFile", wide.GetText());
}

void CCompilerContext::ReportResourceWithValue(int32_t number, int32_t value) {
  CWString text;
  text.Format(u"%d", static_cast<int>(value));
  ReportResourceText(number, u"value", text.GetText());
}

void CCompilerContext::ReportResourceWithValue(int32_t number, const char16_t* value) {
  ReportResourceText(number, u"value", value);
}

const char* CCompilerContext::GetCurrentFileName() const {
  CSourceEntry* top = Top();
  return top ? top->GetName().GetText() : "";
}

int32_t CCompilerContext::GetCurrentLine() const {
  CSourceEntry* top = Top();
  return top ? top->GetLine() : 0;
}

// Keeps the line and the file name for an error raised later, when the context may have read on.
// With no source open the line is 0 and the file is unset.
CSourcePosition::CSourcePosition(const CCompilerContext& context) : m_line(context.GetCurrentLine()) {
  if (CSourceEntry* top = context.GetTopSource()) m_file = top->GetSharedName();
}

const CString& CSourcePosition::GetFile() const {
  // Static because the function returns a reference, which must stay valid after the call.
  static const CString kNoFile;
  return m_file ? *m_file : kNoFile;
}

// Reports the place the caller saved, not where reading stands now. The formatted text comes
// first, followed by the file and line.
void ThrowPositionedError(const CSourcePosition& position, const char16_t* format, ...) {
  CWString message;
  va_list args;
  va_start(args, format);
  message.AppendListItem(format, args);
  va_end(args);
  message.AppendListItemFormat(u"at \"%s\", line %d", position.GetFile().GetText(), static_cast<int>(position.GetLine()));
  // The text is complete by now, so it is handed over as text and not as a format to be expanded
  // again.
  throw CErrorMessage::FromText(message);
}

}  // namespace Ulvo
