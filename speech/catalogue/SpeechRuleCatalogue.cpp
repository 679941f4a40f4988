// speech/catalogue/SpeechRuleCatalogue.cpp: the process-wide catalogue, the folder scan and the
// lookups.

#include "speech/catalogue/SpeechRuleCatalogue.h"

#include <set>
#include <tuple>

#include "speech/catalogue/ManifestReader.h"

#include "framework/config/LanguageTag.h"
#include "framework/files/LocalFileSystem.h"

using Ulvo::CFileSystem;
using Ulvo::CFSPath;
using Ulvo::CString;
using Ulvo::CWString;

namespace {

// Keeps one process-wide catalogue of ".tdl" rule files, filled from disk and queried by language
// and style. A file container compares its folder list with the shared set; a lookup then passes
// through EnsureLoaded, which calls Rebuild when the container is not loaded or the shared changed
// flag is set. Rebuild clears the catalogue and scans each rules folder with two nested visitors,
// the outer one for subfolders and the inner one for the files in them. Records are only ever
// added where the language and style are still free, so the order of scanning decides which file
// wins.
char16_t AsciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

// Shared by every container: the folder set last asked for, the records built from it, and a flag
// that demands a new scan even though the folders are the same.
struct SCatalogueState {
  std::set<CString> folders;
  CSpeechRuleCatalogue catalogue;
  bool changed = false;
};

// The static is constructed on the first call, so the state exists before any lookup or
// MarkCatalogueChanged touches it.
SCatalogueState& State() {
  static SCatalogueState state;
  return state;
}

/// Within one subfolder a record is unique per language and style, so that rule sets of two
/// languages with one style name can share a folder.
struct SFolderKeyLess {
  bool operator()(const CSpeechRuleManifest& a, const CSpeechRuleManifest& b) const {
    if (a.isoLanguage != b.isoLanguage) return a.isoLanguage < b.isoLanguage;
    return SStyleKeyLess()(a.speechStyle, b.speechStyle);
  }
};

// Collects the manifests of one subfolder. Skipped and failed files return true just like accepted
// ones, so one bad file does not make the visit report anything different.
class FindTDLFilesVisitor : public CFileSystem::CVisitor {
 public:
  bool Visit(CFileSystem&, const CFSPath& path, bool isDirectory) override {
    if (isDirectory) return true;
    CString name;
    if (path.GetPartText(Ulvo::kPartFileName, name).Failed()) return true;
    // Only the text behind the last dot counts and its case matters: "a.b.tdl" passes, while
    // "a.TDL" and a name without a dot are skipped.
    const size_t dot = name.View().rfind('.');
    if (dot == std::string_view::npos || name.View().substr(dot + 1) != "tdl") return true;
    CFSPath folder;
    if (path.GetPart(Ulvo::kPartFolder, folder).Failed()) return true;
    CSpeechRuleManifest manifest;
    if (!ReadManifestFile(folder, name.GetText(), manifest)) return true;
    if (path.CopyTextAfterPrefix(manifest.ruleFile).Failed()) return true;
    // insert leaves an equal element in place, so of two files with the same language and style
    // the one visited first stays.
    found.insert(manifest);
    return true;
  }

  std::set<CSpeechRuleManifest, SFolderKeyLess> found;
};

class FindTDLDirVisitor : public CFileSystem::CVisitor {
 public:
  // Works on a copy of the records gathered so far, so that emplace in Visit can see what earlier
  // folders have already claimed. ScanRulesFolder moves the result back.
  explicit FindTDLDirVisitor(const CSpeechRuleCatalogue& start) : catalogue(start) {}

  bool Visit(CFileSystem& fileSystem, const CFSPath& path, bool isDirectory) override {
    if (!isDirectory) return true;
    FindTDLFilesVisitor files;
    // An unreadable subfolder adds nothing.
    (void)fileSystem.VisitDirectory(path, Ulvo::kVisitFiles, files);
    for (const CSpeechRuleManifest& manifest : files.found) {
      // emplace does nothing when the style key exists, which is what keeps the record of the
      // earlier folder or subfolder. An assignment here would turn the precedence round.
      catalogue[manifest.isoLanguage].emplace(manifest.speechStyle, manifest);
    }
    return true;
  }

  CSpeechRuleCatalogue catalogue;
};

}  // namespace

bool SStyleKeyLess::operator()(const CWString& a, const CWString& b) const {
  const std::u16string_view x = a.View();
  const std::u16string_view y = b.View();
  const size_t common = x.size() < y.size() ? x.size() : y.size();
  for (size_t i = 0; i < common; ++i) {
    const char16_t p = AsciiLower(x[i]);
    const char16_t q = AsciiLower(y[i]);
    if (p != q) return p < q;
  }
  // With equal common parts the shorter text sorts first, so "Brief" comes before "BriefPlus";
  // "Brief" and "brief" are neither less nor greater and therefore share one map key.
  return x.size() < y.size();
}

// ---- Lookups ------------------------------------------------------------------------------------

bool CSpeechRuleContainer::Find(const CString& isoLanguage, const CWString& style, CSpeechRuleManifest& manifest) {
  if (!EnsureLoaded()) return false;
  const CSpeechRuleCatalogue& catalogue = State().catalogue;
  auto language = catalogue.find(isoLanguage);
  if (language == catalogue.end()) return false;
  for (const auto& [key, record] : language->second) {
    // Compares the stored text and not the map key, because the key ignores ASCII case: a record
    // stored as "Brief" is not found by "brief".
    if (style.IsEmpty() || record.speechStyle == style) {
      manifest = record;
      return true;
    }
  }
  return false;
}

bool CSpeechRuleContainer::First(CSpeechRuleManifest& manifest) {
  if (!EnsureLoaded()) return false;
  for (const auto& [language, records] : State().catalogue) {
    if (!records.empty()) {
      manifest = records.begin()->second;
      return true;
    }
  }
  return false;
}

void CSpeechRuleContainer::Enumerate(std::vector<CSpeechRuleManifest>& manifests) {
  if (!EnsureLoaded()) return;
  for (const auto& [language, records] : State().catalogue) {
    for (const auto& [style, record] : records) manifests.push_back(record);
  }
}

// Tests the same condition again after Rebuild, so a Rebuild that leaves the flags unset makes the
// lookup fail instead of answering from old records.
bool CSpeechRuleContainer::EnsureLoaded() {
  if (!State().changed && m_loaded) return true;
  Rebuild();
  return !State().changed && m_loaded;
}

// ---- Building -----------------------------------------------------------------------------------

CSpeechRuleFileContainer::CSpeechRuleFileContainer(const char* const* folders) {
  // The listed folders as a set, so that a folder listed twice cannot stand in for one missing.
  std::set<CString> listed;
  // A null list, or one whose first entry is null, gives an empty set.
  for (const char* const* folder = folders; folder && *folder; ++folder) listed.insert(CString(*folder));
  SCatalogueState& state = State();
  if (listed == state.folders) {
    m_loaded = true;
  } else {
    state.folders = std::move(listed);
    m_loaded = false;
  }
}

void CSpeechRuleFileContainer::Rebuild() {
  SCatalogueState& state = State();
  if (!state.changed && m_loaded) return;
  // Must come before the scan: records already present win, so old ones left here would hide their
  // newly read versions.
  state.catalogue.clear();
  for (const CString& folder : state.folders) ScanRulesFolder(state.catalogue, CFSPath(folder.GetText()));
  state.changed = false;
  m_loaded = true;
}

void ScanRulesFolder(CSpeechRuleCatalogue& catalogue, const CFSPath& folder) {
  FindTDLDirVisitor visitor(catalogue);
  (void)Ulvo::GetLocalFileSystem().VisitDirectory(folder, Ulvo::kVisitDirectories, visitor);
  catalogue = std::move(visitor.catalogue);
}

bool FindSpeechRuleFile(const char* const* folders, const Ulvo::CLanguageTag& tag, const CWString& style,
                        CSpeechRuleManifest& manifest) {
  // The container is built before the tag is checked, so even a call with an invalid tag can
  // replace the shared folder set.
  CSpeechRuleFileContainer container(folders);
  if (!container.EnsureLoaded()) return false;
  if (!tag.IsValid()) return false;
  CString longForm;
  CString shortForm;
  tag.GetPart(Ulvo::CLanguageTag::kLanguageRegion, longForm);
  tag.GetPart(Ulvo::CLanguageTag::kLanguage, shortForm);
  // "en-US" tries the records of "en-US" and then those of "en", also when "en-US" exists but
  // lacks the style. A tag without a hyphen goes straight to the short form.
  if (tag.GetText().View().find('-') != std::string_view::npos && container.Find(longForm, style, manifest)) return true;
  return container.Find(shortForm, style, manifest);
}

void EnumerateSpeechRuleFiles(const char* const* folders, std::vector<CSpeechRuleManifest>& manifests) {
  CSpeechRuleFileContainer container(folders);
  container.Enumerate(manifests);
}

// Sets the flag only; the disk is read when the next EnsureLoaded sees it, and Rebuild resets it.
void MarkCatalogueChanged() { State().changed = true; }
