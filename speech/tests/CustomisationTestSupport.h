// speech/tests/CustomisationTestSupport.h: a copy of the shipped rule set in a private folder,
// the process-wide speech program built on its English rule file (the customisation writers'
// main translator), and speech through any program from MathML text.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "speech/catalogue/SpeechRuleCatalogue.h"
#include "speech/functions/SpeechFunctionTable.h"
#include "speech/input/SpeechInputTree.h"
#include "speech/program/SpeechPass.h"
#include "speech/program/SpeechProgram.h"
#include "speech/tests/SpeechTestSupport.h"

#include "rules/compiler/InputSource.h"

#include "framework/config/LanguageTag.h"
#include "mathml/input/MathMLBuild.h"
#include "mathml/input/MathTreeEquation.h"
#include "mathml/tree/MathNode.h"
#include "mathml/values/AttributeCollection.h"
#include "renderer/records/SpeechSettings.h"

namespace Ulvo::Test {

class CustomisationFixture : public SpeechFolderTest {
 protected:
  void SetUp() override {
    std::filesystem::copy(ULVO_SPEECH_RULES_DIR, Native("R"), std::filesystem::copy_options::recursive);
    ASSERT_TRUE(Find(u"Simple Speech", english));
    ASSERT_EQ(BuildSpeechProgram(Native("R").c_str(), english), S_OK);
    GetSpeechProgram()->CompileAll();
  }

  /// The catalogued rule file of the copied folder for English in a style.
  bool Find(const char16_t* style, CSpeechRuleManifest& manifest) const {
    const std::string rules = Native("R");
    const char* folders[] = {rules.c_str(), nullptr};
    return FindSpeechRuleFile(folders, CLanguageTag("en"), style, manifest);
  }
  /// Builds `program` on a catalogued style and compiles it; false unless every pass compiled.
  bool BuildCompiled(CSpeechProgram& program, const char16_t* style) const {
    CSpeechRuleManifest manifest;
    if (!Find(style, manifest) || program.Build(Native("R").c_str(), manifest) != S_OK) return false;
    program.CompileAll();
    for (int slot = 0; slot < CSpeechProgram::kSlotCount; ++slot) {
      if (!program.GetPass(slot) || !program.GetPass(slot)->IsCompiled()) return false;
    }
    return true;
  }
  /// The compile errors of a rule file of the copied folder ("R/en/x.tdl"), one per line.
  std::string CompileErrors(const std::string& relative) const {
    const std::filesystem::path file(Native(relative));
    CFileDirInputSource source(CFSPath(file.parent_path().string().c_str()));
    CRecordingSink sink(true);
    CSpeechPassCompilerContext context(&sink, source);
    CRuleProgram program(SpeechFunctionTable());
    if (!context.SetMainSource(source.Open(file.filename().string().c_str(), nullptr))) return "(cannot open)";
    program.Compile(context, nullptr, false);
    std::string all;
    for (const std::string& message : sink.messages) all += message + "\n";
    return all;
  }
  /// The speech of MathML text through a program.
  static std::string Speak(CSpeechProgram& program, const std::string& mathml) {
    CMathTreeEquationRecord equation;
    CMathMLBuildResult built = BuildMathMLFromText(W(mathml), equation, CAttributeCollection());
    if (!built.root) return "(no tree)";
    CWString text;
    program.ComputeFromTree(ConvertMathMLToSpeechTree(built.root.get(), true), text, CSpeechSettings());
    return U8(text);
  }

  CSpeechRuleManifest english;
};

}  // namespace Ulvo::Test
