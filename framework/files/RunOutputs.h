// framework/files/RunOutputs.h: Ulvo::CRunOutputs, the files a program run writes, each under
// the option that names it, so that no two of them are one file: the later would replace the
// earlier, or write into the middle of it.
#pragma once

#include <string>
#include <vector>

#include "framework/files/FSPath.h"
#include "framework/text/String.h"

namespace Ulvo {

class CRunOutputs {
 public:
  struct SOutput {
    CString option;  // "-logfile"
    CFSPath path;
    std::string name;   // the last name of the path
    std::string place;  // where the path leads (Platform::GetPlacePath), found when it is set
  };

  void Clear() { m_outputs.clear(); }
  /// Notes the output that `option` names, in place of one it named before; an unset or empty
  /// path takes the option's output out.
  void Set(const char* option, const CFSPath& path);
  /// The output of another option that `path` is the same file as, or null. Outputs are put
  /// in place by name, so two are one file when their names lead to one place once the links
  /// among the folders are followed, whether the file is there yet or not; a link in the last
  /// place is replaced, not followed.
  const SOutput* FindSameFile(const char* option, const CFSPath& path) const;

 private:
  std::vector<SOutput> m_outputs;
};

}  // namespace Ulvo
