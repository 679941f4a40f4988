// speech/program/SpeechPass.cpp: compiling a pass when needed, and running it.

#include "speech/program/SpeechPass.h"

#include "speech/program/RuleFileTime.h"

#include "rules/compiler/InputSource.h"
#include "rules/tree/AttrTreeNode.h"
#include "rules/tree/RuleEngineTree.h"

#include "framework/text/ErrorMessage.h"
#include "framework/text/Stream.h"

using Ulvo::CAttrTreeNode;
using Ulvo::CString;
using Ulvo::CStream;

bool CLogErrors::ReportError(const char16_t* message) {
  if (m_stream) {
    // A null message still produces its line break, so the number of lines matches the number of
    // reports.
    m_stream->WriteWString(message ? message : u"");
    m_stream->WriteWChar(u'\n');
  }
  return true;
}

CSpeechPassCompilerContext::CSpeechPassCompilerContext(Ulvo::ICompileError* sink, Ulvo::IInputSource& input)
    : CCompilerContext(true, true, sink), m_input(input) {}

Ulvo::CSourceEntry* CSpeechPassCompilerContext::OpenSource(const char* name, const Ulvo::CSourceEntry* from) {
  return m_input.Open(name, from);
}

// ---- CSpeechPass --------------------------------------------------------------------------------

CSpeechPass::CSpeechPass(const char* name, std::unique_ptr<Ulvo::CInputSource> input, Ulvo::ICompileError* sink)
    : m_name(name ? name : ""), m_input(std::move(input)), m_sink(sink) {
  // The context keeps a reference to the input source. m_context is declared after m_input, so it
  // is destroyed first; keep that order in the class.
  m_context = std::make_unique<CSpeechPassCompilerContext>(m_sink, *m_input);
}

CSpeechPass::~CSpeechPass() = default;

Ulvo::IInputSource& CSpeechPass::GetInput() const { return *m_input; }

bool CSpeechPass::GetManifestFlag(const char16_t* name) const {
  const CAttrTreeNode* manifest = m_program ? m_program->GetManifestNode() : nullptr;
  bool flag = false;
  if (!manifest) return false;
  // Reading a malformed switch can throw. It is caught here so that a bad manifest value counts as
  // off and does not end the computation.
  try {
    manifest->GetBooleanAttribute(name, flag);
  } catch (const Ulvo::CErrorMessage&) {
    return false;
  }
  return flag;
}

// One true switch from the list is enough; otherwise log_tree_after_firing decides by its number,
// so 3 asks for a log and 0 does not. The switch log_show_speech_trees is not consulted, since it
// governs the trees file written by RunPasses.
bool CSpeechPass::WantsRunLog() const {
  const CAttrTreeNode* manifest = m_program ? m_program->GetManifestNode() : nullptr;
  if (!manifest) return false;
  static const char16_t* const kSwitches[] = {u"log_show_program", u"log_rule_firings", u"log_tree_on_error",
                                              u"log_tree_full", u"log_tree_between_phases"};
  try {
    for (const char16_t* name : kSwitches) {
      bool flag = false;
      if (manifest->GetBooleanAttribute(name, flag) && flag) return true;
    }
    int32_t firings = 0;
    return manifest->GetNumberAttribute(u"log_tree_after_firing", firings) && firings != 0;
  } catch (const Ulvo::CErrorMessage&) {
    // The run fails on the bad switch; its message belongs in the log.
    return true;
  }
}

void CSpeechRuleProgram::ReadRuleRefValues() { m_ruleRefValues = ListRuleValues(*this, u"RuleRefValues"); }

void CSpeechPass::Compile(Ulvo::IRuleEngineFunction* const* functions, CStream* log) {
  // A failed compile leaves m_compiled false, so it falls through to a new attempt even if no file
  // has changed.
  if (m_compiled && m_program && !IsOutOfDate()) {
    if (log && GetManifestFlag(u"log_show_program")) m_program->GetTopDownRules().Dump(*log, 0);
    return;
  }
  // The old program and its records go before the file is opened. If the open fails, the pass is
  // left uncompiled with no program, and RunPasses reports it instead of running outdated rules.
  m_program.reset();
  m_compiled = false;
  m_sourceFiles.clear();
  m_sourceTimes.clear();
  // The constructor's context serves the first compile. Each compile moves the context out, so
  // from the second on m_context is null here and a new one is made.
  if (!m_context) m_context = std::make_unique<CSpeechPassCompilerContext>(m_sink, *m_input);
  // Each compile gets a fresh context: its error count never resets.
  std::unique_ptr<CSpeechPassCompilerContext> context = std::move(m_context);

  Ulvo::CSourceEntry* entry = m_input->Open(m_name.GetText(), nullptr);
  if (!entry) return;
  // The name is copied now because the entry is handed to the context or deleted below and must
  // not be used after that.
  const CString mainFile = entry->GetName();
  // Read before compiling, so that an edit during the compile is seen next time.
  const int64_t mainTime = ReadRuleFileTime(mainFile.GetText());
  try {
    if (!context->HasMainSource()) context->SetMainSource(entry);
    else delete entry;
    // The program is stored before its Compile is called, so that after a failure it is still
    // there to name the files it included.
    m_program = std::make_unique<CSpeechRuleProgram>(functions);
    ++m_compileCount;
    m_compiled = m_program->Compile(*context, log, false);
  } catch (const Ulvo::CErrorMessage&) {
    // A sink that stops: the message went through it already.
    m_compiled = false;
  }
  // The main file must be entry 0, because CFileSpeechPass::Compile takes the first time as the
  // rule file's own. Names and times are always added in pairs, and IsOutOfDate matches them by
  // index.
  m_sourceFiles.push_back(mainFile);
  // A failed compile records no times: kUnsetFileTime is -1, so CFileSpeechPass does not adopt it
  // as the time of a good compile.
  m_sourceTimes.push_back(m_compiled ? mainTime : kUnsetFileTime);
  if (m_program) {
    m_program->ReadRuleRefValues();
    for (const CString& included : m_program->GetIncludedFiles()) {
      m_sourceFiles.push_back(included);
      m_sourceTimes.push_back(m_compiled ? ReadRuleFileTime(included.GetText()) : kUnsetFileTime);
    }
  }
}

bool CSpeechPass::Run(Ulvo::CRuleEngineTree& input, Ulvo::CRuleEngineTree& output, const CAttrTreeNode& globals,
                      CStream* log) {
  if (!m_program) return false;
  const bool logRun = log && WantsRunLog();
  const bool full = logRun && GetManifestFlag(u"log_tree_full");
  if (full && input.GetRoot()) input.GetRoot()->Dump(u"before run: input tree =", *log, 2);
  // An existing globals node is kept and the loop below overwrites its attributes by name; only a
  // program without a node gets one made here.
  if (!m_program->GetGlobalsNode()) m_program->ResetGlobals();
  CAttrTreeNode* target = m_program->GetGlobalsNode();
  for (int i = 0; i < globals.GetAttributeCount(); ++i) {
    // As SetStringAttribute by name, without looking the name up again.
    const Ulvo::CAttrTreeAttribute& record = *globals.GetAttribute(i);
    target->FindOrAddAttributeNamedAs(record)->SetText(record.GetText().GetText());
  }
  const bool ranThrough = m_program->Run(input, output, false, logRun ? log : nullptr);
  if (!ranThrough && !logRun && log) {
    // Logging every run would cost more than the run itself; a failure is always logged.
    const Ulvo::CWString& error = m_program->GetLastRunError();
    log->PrintfW(u"run of \"%S\" aborted.\nerror: %S.\n\n", Ulvo::ToWString(GetFileText().GetText()).GetText(),
                 error.GetText());
  }
  // These dumps come after an aborted run too, and then show the partial output. The input is
  // dumped a second time because the run receives it as a tree it may change.
  if (full) {
    if (input.GetRoot()) input.GetRoot()->Dump(u"after run: input tree =", *log, 2);
    if (output.GetRoot()) output.GetRoot()->Dump(u"after run: output tree =", *log, 2);
  }
  return ranThrough;
}

// ---- CFileSpeechPass ----------------------------------------------------------------------------

CFileSpeechPass::CFileSpeechPass(const char* name, const Ulvo::CFSPath& path, std::unique_ptr<Ulvo::CInputSource> input,
                                 Ulvo::ICompileError* sink)
    : CSpeechPass(name, std::move(input), sink), m_path(path), m_fileTime(ReadRuleFileTime(path.GetTextAfterPrefix())) {}

CString CFileSpeechPass::GetFileText() const { return CString(m_path.GetTextAfterPrefix()); }

// The comparison is with the file on disk now, not with the time held by the offered pass. If this
// pass knows time 100, a file now at 100 keeps it and one at 90 replaces it. An unreadable time
// also replaces it, whereas IsOutOfDate treats that as no change.
bool CFileSpeechPass::ShouldReplaceWith(const CSpeechPass& offered) const {
  const auto* other = dynamic_cast<const CFileSpeechPass*>(&offered);
  if (!other || !(other->m_path == m_path)) return true;
  const int64_t now = ReadRuleFileTime(m_path.GetTextAfterPrefix());
  // Any other time, earlier ones too: an older copy put back must be read again.
  return now == kUnsetFileTime || now != m_fileTime;
}

bool CFileSpeechPass::IsOutOfDate() const {
  // The rule file is compared with m_fileTime, which the constructor sets, so this test works even
  // before a compile has filled the source lists.
  const int64_t now = ReadRuleFileTime(m_path.GetTextAfterPrefix());
  if (now != kUnsetFileTime && now != m_fileTime) return true;
  const std::vector<CString>& files = GetSourceFiles();
  const std::vector<int64_t>& times = GetSourceTimes();
  for (size_t i = 0; i < files.size() && i < times.size(); ++i) {
    if (files[i] == m_path.GetTextAfterPrefix()) continue;  // the rule file, read above
    const int64_t current = ReadRuleFileTime(files[i].GetText());
    // An include recorded at 500 and now at 700 makes the pass out of date; one that cannot be
    // read at the moment does not, so the compiled program stays in use.
    if (current != kUnsetFileTime && current != times[i]) return true;
  }
  return false;
}

void CFileSpeechPass::Compile(Ulvo::IRuleEngineFunction* const* functions, CStream* log) {
  CSpeechPass::Compile(functions, log);
  // The pass now stands for the file as this compile read it.
  if (IsCompiled() && !GetSourceTimes().empty() && GetSourceTimes()[0] != kUnsetFileTime) {
    // Only a successful compile with a readable time moves m_fileTime on. After a failure it keeps
    // the earlier time.
    m_fileTime = GetSourceTimes()[0];
  }
}
