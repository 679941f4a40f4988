// speech/program/SpeechProgram.cpp: the program's slots, building them from a manifest, the
// lazy compiles and the debug files.

#include "speech/program/SpeechProgram.h"

#include <cstring>
#include <new>

#include "speech/catalogue/SpeechRuleManifest.h"
#include "speech/functions/SpeechFunctionTable.h"
#include "speech/output/TreeToText.h"

#include "rules/compiler/InputSource.h"
#include "rules/tree/RuleEngineTree.h"

#include "framework/files/LocalFileSystem.h"
#include "framework/text/StringStream.h"
#include "platform/Kernel.h"

using Ulvo::CFSPath;
using Ulvo::CString;
using Ulvo::CWString;

// Fills four pass slots, compiles them on request and decides which compile logs reach the debug
// file. Build turns the rules folder and the manifest into four paths; each goes through
// LoadPassFile to SetPass, which may keep the pass already there. CompileAll then arms the log
// files and takes the slots in order. Its errors go through m_errors, whose stream it switches
// between m_debug and a temporary buffer, so the order of those switches matters.
CSpeechProgram::CSpeechProgram() = default;

CSpeechProgram::~CSpeechProgram() { CloseDebugLogs(); }

HRESULT CSpeechProgram::Build(const char* rulesFolder, const CSpeechRuleManifest& manifest) {
  CFSPath canonicalize(rulesFolder ? rulesFolder : "");
  CFSPath tts = canonicalize;
  // A failed first append skips the second, leaving tts a bare folder; that does no harm, because
  // both folder paths are used only when folderOk is true.
  const bool folderOk = canonicalize.AppendComponent("canonicalize.tdl").Succeeded() &&
                        tts.AppendComponent("tts.tdl").Succeeded();
  SetLanguage(manifest.isoLanguage, manifest.language);
  // An empty path stands for a file that could not be named: LoadPassFile refuses it, and the slot
  // stays as it was.
  const CString paths[kSlotCount] = {folderOk ? CString(canonicalize.GetTextAfterPrefix()) : CString(),
                                     manifest.phaseIFile, manifest.ruleFile,
                                     folderOk ? CString(tts.GetTextAfterPrefix()) : CString()};
  bool all = true;
  for (int slot = 0; slot < kSlotCount; ++slot) {
    CWString wide;
    wide.AssignMultiByte(paths[slot].GetText());
    // The call stands left of && so that it runs even after a failure. If slot 0 fails, slots 1 to
    // 3 are still loaded and the result is E_INVALIDARG.
    all = LoadPassFile(slot, wide.GetText()) && all;
  }
  return all ? S_OK : E_INVALIDARG;
}

bool CSpeechProgram::LoadPassFile(int slot, const char16_t* path) {
  if (slot < 0 || slot >= kSlotCount || !path || !*path) return false;
  CString native;
  native.AssignWide(path);
  CFSPath file(native.GetText());
  CString name;
  CFSPath folder;
  if (file.GetPartText(Ulvo::kPartFileName, name).Failed() || name.IsEmpty() ||
      file.GetPart(Ulvo::kPartFolder, folder).Failed()) {
    return false;
  }
  auto input = std::make_unique<Ulvo::CFileDirInputSource>(folder);
  // The true below means that the path was usable, not that the new pass was taken: SetPass may
  // keep the old one.
  SetPass(slot, std::make_unique<CFileSpeechPass>(name.GetText(), file, std::move(input), &m_errors));
  return true;
}

void CSpeechProgram::SetPass(int slot, std::unique_ptr<CSpeechPass> pass) {
  if (slot < 0 || slot >= kSlotCount || !pass) return;
  std::unique_ptr<CSpeechPass>& current = m_passes[static_cast<size_t>(slot)];
  // The pass in place decides. When it stays, so do its compiled state and its compile count, and
  // a pointer from GetPass remains valid; a replacement deletes it.
  if (!current || current->ShouldReplaceWith(*pass)) current = std::move(pass);
}

CSpeechPass* CSpeechProgram::GetPass(int slot) const {
  return slot >= 0 && slot < kSlotCount ? m_passes[static_cast<size_t>(slot)].get() : nullptr;
}

void CSpeechProgram::SetLanguage(const CString& isoLanguage, const CWString& language) {
  m_isoLanguage = isoLanguage;
  m_language = language;
}

void CSpeechProgram::CompileAll(const SSpeechFunctionTable& table) {
  // Comes before the fault check because it also points m_errors at m_debug, where the faults are
  // reported.
  OpenDebugLogs();
  if (!table.faults.IsEmpty()) {
    // A rule calling a function the table lost would fail for a reason its file does not show.
    m_errors.ReportError(table.faults.GetText());
    return;
  }
  const bool logAll = IsSpeechDebugAsked();
  for (const auto& pass : m_passes) {
    if (!pass) continue;
    const int before = pass->GetCompileCount();
    if (logAll) {
      pass->Compile(table.functions.data(), &m_debug);
    } else {
      // Held back, so that a pass that compiles leaves no file behind unless its manifest asks
      // for logs; a failed compile keeps its log for the message that names the file.
      CString held;
      {
        Ulvo::CStringStream log(held);
        m_errors.SetStream(&log);
        pass->Compile(table.functions.data(), &log);
        // Done inside the block, while log still exists; later reports must not go to a stream
        // that ends with it.
        m_errors.SetStream(&m_debug);
      }
      if (!held.IsEmpty() && (!pass->IsCompiled() || pass->WantsRunLog())) {
        uint32_t written = 0;
        m_debug.Write(static_cast<uint32_t>(held.GetLength()), held.GetText(), written);
      }
    }
    // Adds only what this call compiled: a count going from 3 to 4 adds 1, an unchanged one adds
    // 0.
    m_compileCount += pass->GetCompileCount() - before;
  }
}

bool IsSpeechDebugAsked() {
  const char* asked = Platform::GetEnv(kSpeechDebugVariable);
  // Any other text turns the logs on, even "false" or "00".
  return asked && *asked && std::strcmp(asked, "0") != 0;
}

bool GetSpeechDebugFilePath(const char* name, CFSPath& path) {
  return Ulvo::GetLocalFileSystem().ResolvePathDefinition(Ulvo::kFolderTemp, path).Succeeded() &&
         path.AppendComponent(name).Succeeded();
}

void CSpeechProgram::OpenDebugLogs() {
  CFSPath debug;
  CFSPath trees;
  if (GetSpeechDebugFilePath("speech-debug.txt", debug)) m_debug.Arm(debug);
  if (GetSpeechDebugFilePath("speech-trees.txt", trees)) m_trees.Arm(trees);
  m_errors.SetStream(&m_debug);
}

void CSpeechProgram::CloseDebugLogs() {
  m_debug.CloseFile();
  m_trees.CloseFile();
}

CString CSpeechProgram::GetMainRuleFileName() const {
  const CSpeechPass* pass = GetPass(2);
  return pass ? pass->GetName() : CString();
}

CWString CSpeechProgram::GetTreeText(const Ulvo::CRuleEngineTree& tree) { return TreeToText(tree.GetTopNode()); }

CSpeechProgram* GetSpeechProgram() {
  // Never torn down: freeing every compiled rule at exit only costs a short run time, and the C
  // library flushes the debug files.
  static CSpeechProgram* program = nullptr;
  // No lock guards this test, so the first call must be over before a second thread asks;
  // StartSpeechProgramSetUp calls it before starting its worker.
  if (!program) program = new (std::nothrow) CSpeechProgram();
  return program;
}

HRESULT BuildSpeechProgram(const char* rulesFolder, const CSpeechRuleManifest& manifest) {
  CSpeechProgram* program = GetSpeechProgram();
  return program ? program->Build(rulesFolder, manifest) : E_FAIL;
}
