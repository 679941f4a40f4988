// framework/files/RunInputs.h: Ulvo::CRunInputs, the files a program run reads, so that no
// output of the run lands on one of them, whatever name or link leads there.
#pragma once

#include <vector>

#include "framework/files/FSPath.h"

namespace Ulvo {

class CRunInputs {
 public:
  void Clear() { m_paths.clear(); }
  /// An unset or empty path is left out.
  void Add(const CFSPath& path);
  /// The input that `output` is once every link is followed (the same device and inode), or
  /// null; an output that does not exist yet is none.
  const CFSPath* FindSameFile(const CFSPath& output) const;

 private:
  std::vector<CFSPath> m_paths;
};

}  // namespace Ulvo
