// speech/catalogue/SpeechRuleCatalogue.h: the speech rule catalogue. Rule files with the
// extension "tdl" lie exactly one subfolder below a rules folder; each whose manifest says
// display = true is catalogued under its ISO language and speech style. The catalogue answers
// which rule file speaks a language in a style.
//
// The folder set and the catalogue are process-wide and built on the first lookup; later
// lookups with the same folders reuse them without touching the disk, until another folder
// set is asked for or MarkCatalogueChanged is called. Folders and their entries are visited in
// byte order of their names, so "first" means the same on every machine: for one language and
// style the folder that sorts first wins, then the subfolder, then the file.
#pragma once

#include <map>
#include <vector>

#include "speech/catalogue/SpeechRuleManifest.h"

#include "framework/text/String.h"

namespace Ulvo {
class CFSPath;
class CLanguageTag;
}  // namespace Ulvo

/// Orders styles ignoring the case of ASCII letters.
struct SStyleKeyLess {
  bool operator()(const Ulvo::CWString& a, const Ulvo::CWString& b) const;
};
/// One language's records by style.
using CSpeechStyleSet = std::map<Ulvo::CWString, CSpeechRuleManifest, SStyleKeyLess>;
/// ISO language (exact bytes) to its records.
using CSpeechRuleCatalogue = std::map<Ulvo::CString, CSpeechStyleSet>;

class CSpeechRuleContainer {
 public:
  virtual ~CSpeechRuleContainer() = default;
  /// The record of exactly this language whose style equals `style` exactly; an empty style
  /// takes the language's first record in style order.
  virtual bool Find(const Ulvo::CString& isoLanguage, const Ulvo::CWString& style, CSpeechRuleManifest& manifest);
  /// The first record of the first language (byte order) that has one.
  virtual bool First(CSpeechRuleManifest& manifest);
  /// Appends every record: languages in byte order, records in style order.
  virtual void Enumerate(std::vector<CSpeechRuleManifest>& manifests);
  /// Rebuilds when needed; true once the catalogue is current.
  virtual bool EnsureLoaded();
  virtual void Rebuild() = 0;

 protected:
  bool m_loaded = false;
};

class CSpeechRuleFileContainer : public CSpeechRuleContainer {
 public:
  /// A null-terminated list of rules folders (native texts). A list that names another set of
  /// folders than the process-wide one replaces it, and the next lookup rebuilds.
  explicit CSpeechRuleFileContainer(const char* const* folders);
  /// Scans every folder of the set in byte order of the path texts.
  void Rebuild() override;
};

/// Adds the records found one level below `folder` to `catalogue`, keeping the records it
/// already has for a language and style.
void ScanRulesFolder(CSpeechRuleCatalogue& catalogue, const Ulvo::CFSPath& folder);

/// The rule file for a language tag and a style (empty: any style) in the folders: the tag's
/// first two subtags are tried, then its first. An invalid tag finds nothing.
bool FindSpeechRuleFile(const char* const* folders, const Ulvo::CLanguageTag& tag, const Ulvo::CWString& style,
                        CSpeechRuleManifest& manifest);
/// Every catalogued record of the folders.
void EnumerateSpeechRuleFiles(const char* const* folders, std::vector<CSpeechRuleManifest>& manifests);
/// The next lookup scans the folders again (a rule file was written).
void MarkCatalogueChanged();
