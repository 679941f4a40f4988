// speech/catalogue/ManifestReader.h: reading a rule file's manifest without compiling its rules.
// The catalogue compiles each candidate file manifest-only; the first error ends that compile,
// and includes resolve against the manifest file's folder.
#pragma once

#include "rules/compiler/CompilerContext.h"
#include "rules/program/RuleProgram.h"

#include "framework/files/FSPath.h"

class CSpeechRuleManifest;

namespace Ulvo {
class IInputSource;
}

class ManifestReaderCompilerContext : public Ulvo::CCompilerContext {
 public:
  /// `input` (not owned) opens the main file and every include.
  explicit ManifestReaderCompilerContext(Ulvo::IInputSource& input);

  Ulvo::CSourceEntry* OpenSource(const char* name, const Ulvo::CSourceEntry* from) override;
  /// The program that receives the manifest (no speech functions).
  Ulvo::CRuleProgram& GetProgram() { return m_program; }

 private:
  Ulvo::CIgnoreErrors m_sink;
  Ulvo::IInputSource& m_input;
  Ulvo::CRuleProgram m_program;
};

/// Fills the record from the context's compiled manifest: "display" must be true and
/// "phaseIFile" must hold ".tdl" after its first character; the phase-I file is resolved
/// against `folder` part by part at "/". False (the record cleared or partly filled) otherwise.
/// The rule file field is left empty for the caller.
bool ReadManifest(ManifestReaderCompilerContext& context, const Ulvo::CFSPath& folder, CSpeechRuleManifest& manifest);

/// Opens `fileName` in `folder` and compiles its manifest; true when ReadManifest accepted it.
/// Nothing is written anywhere.
bool ReadManifestFile(const Ulvo::CFSPath& folder, const char* fileName, CSpeechRuleManifest& manifest);
