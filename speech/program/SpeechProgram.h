// speech/program/SpeechProgram.h: the process-wide speech program, a chain of four passes:
// slot 0 "canonicalize.tdl" of the rules folder, slot 1 the manifest's phase-I file, slot 2 the
// manifest's own rule file, slot 3 "tts.tdl" of the rules folder. Each pass rewrites the tree
// the previous one produced, into trees rooted "Pass 1", "pass 2", "pass 3", "pass 4"; the
// last tree becomes the speech text.
//
// Passes compile lazily, at the first expression after they were set, and again only when a
// source file changed. While any pass is not compiled every text is "Compile Error", and the
// program names the file of the first such pass (GetFailedPassFile) so that callers can say
// which rule file is at fault.
//
// Debug files: "speech-debug.txt" (compile errors, run errors, and the logs a pass's manifest
// asks for; every compile log when ULVO_SPEECH_DEBUG asks for them) and "speech-trees.txt" (the
// trees that "log_show_speech_trees" asks for) in the temporary folder, each made only when it
// gets content.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <vector>

#include "speech/functions/SpeechFunctionTable.h"
#include "speech/program/SpeechLogFile.h"
#include "speech/program/SpeechPass.h"

#include "framework/text/String.h"
#include "platform/Com.h"

class CMathMLNode;
class CSpeechRuleManifest;
class CSpeechSettings;

namespace Ulvo {
class CAttrTreeNode;
class CFSPath;
class CRuleEngineTree;
class CStream;
}  // namespace Ulvo

class CSpeechProgram {
 public:
  static constexpr int kSlotCount = 4;
  /// The text of every expression while a pass is not compiled.
  static constexpr const char16_t* kCompileErrorText = u"Compile Error";

  /// Four empty slots, closed debug files, empty language strings.
  CSpeechProgram();
  ~CSpeechProgram();
  CSpeechProgram(const CSpeechProgram&) = delete;
  CSpeechProgram& operator=(const CSpeechProgram&) = delete;

  // ---- Building ----------------------------------------------------------------------------
  /// Sets the four passes from the rules folder (native text) and the manifest, all four even
  /// when one fails: S_OK, or E_INVALIDARG when a pass could not be set. Nothing checks that
  /// the files exist; that shows when they compile.
  HRESULT Build(const char* rulesFolder, const CSpeechRuleManifest& manifest);
  /// Makes a file pass for the slot from a path (UTF-16); false, changing nothing, when the
  /// path has no file name or folder or the slot is not 0 to 3.
  bool LoadPassFile(int slot, const char16_t* path);
  /// Takes the pass. An occupied slot keeps its pass unless that pass's ShouldReplaceWith
  /// answers true; the loser is deleted. A slot outside 0 to 3 deletes the pass.
  void SetPass(int slot, std::unique_ptr<CSpeechPass> pass);
  /// Null for an empty slot or an index outside the slots.
  CSpeechPass* GetPass(int slot) const;
  void SetLanguage(const Ulvo::CString& isoLanguage, const Ulvo::CWString& language);
  Ulvo::CWString GetLanguage() const { return m_language; }
  Ulvo::CString GetIsoLanguage() const { return m_isoLanguage; }

  // ---- Computing ---------------------------------------------------------------------------
  /// Arms the debug files and asks every pass to compile with the functions of `table`; a
  /// table with faults compiles nothing and writes its faults to the debug file instead. A
  /// compile's log reaches the debug file when it failed, when the pass's manifest asks for
  /// logs, or when IsSpeechDebugAsked.
  void CompileAll(const SSpeechFunctionTable& table = GetSpeechFunctionTable());
  /// The number of full compiles the passes made so far.
  int GetCompileCount() const { return m_compileCount; }
  /// The pass loop over a converted input tree (taken over) with the globals node; the result
  /// is the speech text, or "Compile Error" when a pass is not compiled. A pass whose run stops
  /// before its end (a rule error or a limit) stops the loop: the text is empty, since what
  /// the passes made of a part of the tree is no speech of the whole.
  Ulvo::CWString RunPasses(std::unique_ptr<Ulvo::CRuleEngineTree> input, Ulvo::CAttrTreeNode& globals);
  /// The rest of a speech computation once the MathML tree is converted: the functions' state
  /// forgotten, the globals made from the settings, the passes compiled and run. False, with
  /// the text empty, when a pass's run stopped.
  bool ComputeFromTree(std::unique_ptr<Ulvo::CRuleEngineTree> input, Ulvo::CWString& text,
                       const CSpeechSettings& settings);
  /// The rule file of the first pass that was not compiled at the last RunPasses; empty when
  /// that run reached every pass.
  const Ulvo::CString& GetFailedPassFile() const { return m_failedPassFile; }
  /// Why a pass's run stopped the last RunPasses; empty when none did.
  const Ulvo::CWString& GetStoppedRunError() const { return m_stoppedRunError; }

  // ---- Debug files -------------------------------------------------------------------------
  void OpenDebugLogs();
  void CloseDebugLogs();
  /// A node and its subtree in the trees file's form, `depth` tabs in; nothing for null.
  static void DumpTree(Ulvo::CStream& stream, const Ulvo::CAttrTreeNode* node, int depth);

  // ---- Reading -----------------------------------------------------------------------------
  /// The name of pass 2 (the manifest's own rule file); empty for an empty slot.
  Ulvo::CString GetMainRuleFileName() const;
  /// TreeToText of the tree's top node.
  static Ulvo::CWString GetTreeText(const Ulvo::CRuleEngineTree& tree);

  // ---- Tables of a pass's program (nothing, or false, for a pass without program) ---------
  static bool CollectRuleRefValues(const CSpeechPass* pass, Ulvo::CAttrTreeNode& node);
  static bool CollectHeadingValues(const CSpeechPass* pass, Ulvo::CAttrTreeNode& node);
  static bool CollectCharactersTabValues(const CSpeechPass* pass, Ulvo::CAttrTreeNode& node);
  static void PrintUITemplateRules(const CSpeechPass* pass, Ulvo::CStream& stream);
  static void PrintHeadingRules(const CSpeechPass* pass, Ulvo::CStream& stream);
  static void PrintCharactersTabRules(const CSpeechPass* pass, Ulvo::CStream& stream);
  static void PrintUIWordRules(const CSpeechPass* pass, const Ulvo::CWString& ruleRef, Ulvo::CStream& stream);
  static void CollectCharRuleTexts(const CSpeechPass* pass, std::map<Ulvo::CWString, Ulvo::CWString>& texts);
  static void BuildUITemplateTree(const CSpeechPass* pass, Ulvo::CAttrTreeNode& parent);
  static void CollectUIWordRuleRefs(const CSpeechPass* pass, std::vector<Ulvo::CWString>& refs);

 private:
  std::array<std::unique_ptr<CSpeechPass>, kSlotCount> m_passes;
  CSpeechLogFile m_debug;
  CSpeechLogFile m_trees;
  CLogErrors m_errors;
  Ulvo::CString m_isoLanguage;
  Ulvo::CWString m_language;
  Ulvo::CString m_failedPassFile;
  Ulvo::CWString m_stoppedRunError;
  int m_compileCount = 0;
};

/// The process-wide program, made at the first call and kept to the end of the process; null
/// when it cannot be made (the next call tries again).
CSpeechProgram* GetSpeechProgram();
/// Build of the process-wide program; E_FAIL when there is none.
HRESULT BuildSpeechProgram(const char* rulesFolder, const CSpeechRuleManifest& manifest);
/// The speech text of a MathML tree with the process-wide program: the tree converted (with
/// its extension data), then ComputeFromTree, whose answer it gives. Without a program the text
/// is left as it was; GetSpeechProgram()->GetFailedPassFile() names a rule file that did not
/// compile. Throws SSpeechTooLarge for a tree whose input is longer than the first pass may
/// make nodes.
bool ComputeSpeechString(const CMathMLNode* root, Ulvo::CWString& text, const CSpeechSettings& settings);
/// The most nodes a speech input may hold under the node limit every rule run takes unless its
/// program is given another (CRuleProgram::SetRunLimits): read without touching the program,
/// which may be being set up on another thread meanwhile.
uint32_t GetDefaultSpeechInputNodeLimit();
/// The environment variable that asks for every compile log in "speech-debug.txt".
inline constexpr const char* kSpeechDebugVariable = "ULVO_SPEECH_DEBUG";
/// The variable is set, neither empty nor "0".
bool IsSpeechDebugAsked();
/// Where the program's debug files go: `name` ("speech-debug.txt", "speech-trees.txt") in the
/// temporary folder.
bool GetSpeechDebugFilePath(const char* name, Ulvo::CFSPath& path);
