// docprogram/LumidraxSpeechPreferences.h: the document program's speech preferences, in three
// groups searched User, Document, Default: the speech options of the command line and options
// files, the preferences the input document carries in a script of its head, and the defaults
// with the rules folder beside the program.
#pragma once

#include "speech/prefs/SpeechPreferenceManager.h"

namespace Ulvo {
class CHTMLNode;
}  // namespace Ulvo

class CLumidraxSpeechPreferenceManager : public CSpeechPreferenceManager {
 public:
  /// The three groups, with the defaults filled in.
  CLumidraxSpeechPreferenceManager();

  /// Forgets the values of the groups User and Document, for the next document's run.
  void ClearRunPreferences();

  /// -speechlang, -speechstyle and -speechrulesdir from any option layer that has them, into
  /// "User" whatever group is named. True.
  bool LoadUserPrefs(const char* group) override;
  /// The program's folder with "../SpeechRules", whatever the environment holds.
  bool DefaultRulesDir(Ulvo::CFSPath& path) override;
  /// False: the document program has no per-user rules folder.
  bool DefaultUserRulesDir(Ulvo::CFSPath& path) override;
};

/// The first script child of the document's first head element (names in any case) whose type
/// is the preferences type (any case) and whose first child is text: that text parsed into the
/// group "Document". Only the speech language, style, target group, subject area and the use of
/// the document's language are taken, and a "!" entry counts as an ordinary one, so that the
/// options always win and no document chooses the rule files that run. A syntax error ends the
/// entries silently.
void ReadHeadScriptPreferences(CSpeechPreferenceManager& manager, const Ulvo::CHTMLNode& document);
