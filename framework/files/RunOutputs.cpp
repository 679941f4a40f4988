// framework/files/RunOutputs.cpp: the run's output files, compared by the place their names
// lead to.

#include "framework/files/RunOutputs.h"

#include "platform/FileSystem.h"

namespace Ulvo {
namespace {

bool IsNamed(const CFSPath& path) { return path.IsSet() && *path.GetTextAfterPrefix(); }

// The last name of a path's text; "" for one that ends in a separator, ".", or "..", whose
// place is always looked up.
std::string LastName(const char* native) {
  std::string_view text(native);
  const size_t slash = text.rfind('/');
  std::string name(slash == std::string_view::npos ? text : text.substr(slash + 1));
  return name == "." || name == ".." ? std::string() : name;
}

}  // namespace

void CRunOutputs::Set(const char* option, const CFSPath& path) {
  std::erase_if(m_outputs, [option](const SOutput& output) { return output.option == option; });
  if (!IsNamed(path)) return;
  const char* native = path.GetTextAfterPrefix();
  m_outputs.push_back({CString(option), path, LastName(native), Platform::GetPlacePath(native)});
}

const CRunOutputs::SOutput* CRunOutputs::FindSameFile(const char* option, const CFSPath& path) const {
  if (!IsNamed(path)) return nullptr;
  const char* native = path.GetTextAfterPrefix();
  const std::string name = LastName(native);
  std::string place;
  for (const SOutput& output : m_outputs) {
    if (output.option == option) continue;
    // A link in the last place is not followed: names that differ there lead to two places,
    // which spares the look-up for nearly every image of a document.
    if (!name.empty() && !output.name.empty() && name != output.name) continue;
    if (place.empty()) place = Platform::GetPlacePath(native);
    if (output.place == place) return &output;
  }
  return nullptr;
}

}  // namespace Ulvo
