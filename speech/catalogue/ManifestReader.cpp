// speech/catalogue/ManifestReader.cpp: manifest-only compiles and the manifest record.

#include "speech/catalogue/ManifestReader.h"

#include "speech/catalogue/SpeechRuleManifest.h"

#include "rules/compiler/InputSource.h"
#include "rules/tree/AttrTreeNode.h"

#include "framework/text/ErrorMessage.h"

using Ulvo::CAttrTreeNode;
using Ulvo::CFSPath;
using Ulvo::CString;
using Ulvo::CWString;

// The base is built before m_sink, so its constructor may keep this address but must not use the
// object yet.
ManifestReaderCompilerContext::ManifestReaderCompilerContext(Ulvo::IInputSource& input)
    : CCompilerContext(true, true, &m_sink), m_input(input) {}

Ulvo::CSourceEntry* ManifestReaderCompilerContext::OpenSource(const char* name, const Ulvo::CSourceEntry*) {
  return m_input.Open(name, nullptr);
}

namespace {

// An attribute that can't be read as a boolean counts as missing instead of ending the whole read.
bool ReadFlag(const CAttrTreeNode& manifest, const char16_t* name, bool& flag) {
  try {
    return manifest.GetBooleanAttribute(name, flag);
  } catch (const Ulvo::CErrorMessage&) {
    flag = false;
    return false;
  }
}

// The outcome is not checked: if no text is written, the caller gets an empty one.
CWString ReadText(const CAttrTreeNode& manifest, const char16_t* name) {
  CWString text;
  manifest.GetStringAttribute(name, text);
  return text;
}

}  // namespace

bool ReadManifest(ManifestReaderCompilerContext& context, const CFSPath& folder, CSpeechRuleManifest& manifest) {
  manifest.Clear();
  const CAttrTreeNode* node = context.GetProgram().GetManifestNode();
  if (!node) return false;
  bool display = false;
  if (!ReadFlag(*node, u"display", display) || !display) return false;
  manifest.isoLanguage.AssignWide(ReadText(*node, u"isoLanguage").GetText());
  manifest.language = ReadText(*node, u"language");
  manifest.description = ReadText(*node, u"description");
  manifest.speechStyle = ReadText(*node, u"speechStyle");
  // This flag is optional, so its outcome doesn't decide whether the manifest is accepted.
  ReadFlag(*node, u"systemRule", manifest.systemRule);

  CWString phaseI = ReadText(*node, u"phaseIFile");
  // "main.tdl" is found at 4 and passes; ".tdl" is found at 0, has no name before it and is
  // refused.
  const size_t mark = phaseI.View().find(u".tdl");
  if (mark == std::u16string_view::npos || mark == 0) return false;
  CString relative;
  relative.AssignWide(phaseI.GetText());
  CFSPath resolved = folder;
  if (resolved.AppendRelative(relative.GetText()).Failed()) return false;
  return resolved.CopyTextAfterPrefix(manifest.phaseIFile).Succeeded();
}

namespace {

// A manifest stands at the top of its file; every rule file of a folder is asked for one at each
// start, so only its first lines are read unless the manifest goes on past them.
constexpr uint32_t kManifestHeadBytes = 8u << 10;

// kPastHead means the first lines could not settle the matter; the other two are final answers.
enum class EManifestRead { kRead, kNone, kPastHead };

EManifestRead ReadManifestFrom(const CFSPath& folder, const char* fileName, bool head, CSpeechRuleManifest& manifest) {
  // `context` holds a reference to `input`, so `input` must be declared first and outlive it.
  Ulvo::CFileDirInputSource input(folder);
  ManifestReaderCompilerContext context(input);
  bool cut = false;
  try {
    // Only OpenHead is given `cut`. A whole read leaves it false and so can't return kPastHead.
    Ulvo::CSourceEntry* entry = head ? input.OpenHead(fileName, kManifestHeadBytes, cut) : input.Open(fileName, nullptr);
    if (!entry) return EManifestRead::kNone;
    const bool installed = context.SetMainSource(entry);
    // The reading met the end of the lines read: what follows them could change the outcome.
    if (installed && context.GetProgram().Compile(context, nullptr, true) && !(cut && entry->HasReachedEnd()))
      return ReadManifest(context, folder, manifest) ? EManifestRead::kRead : EManifestRead::kNone;
  } catch (const Ulvo::CErrorMessage&) {
  }
  // A failed compile, an error or a read up to the cut ends here. If the file was cut, the missing
  // remainder may be the cause, so the caller is told to read on.
  return cut ? EManifestRead::kPastHead : EManifestRead::kNone;
}

}  // namespace

// The second pass starts with a new input and context, so nothing compiled from the cut text
// carries over into it.
bool ReadManifestFile(const CFSPath& folder, const char* fileName, CSpeechRuleManifest& manifest) {
  EManifestRead read = ReadManifestFrom(folder, fileName, true, manifest);
  if (read == EManifestRead::kPastHead) read = ReadManifestFrom(folder, fileName, false, manifest);
  return read == EManifestRead::kRead;
}
