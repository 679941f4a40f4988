// platform/internal/FontFaceCache.h: the face descriptions of earlier runs, kept in a file of the
// user's cache folder so that a run opens no font file only to describe it again (a set-up
// describes some sixty files). An entry stands while its file keeps its size, modification time
// and inode; any other entry is described from the file again and the cache rewritten. A cache
// file that does not read, in part or whole, is only a cache: what does not read is described
// again.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "platform/internal/FontFaces.h"

namespace Platform::Gdi {

class CFontFaceCache {
 public:
  /// The cache kept in `path`; an empty path keeps nothing between runs.
  explicit CFontFaceCache(std::string path);
  /// The cache file of this user: ULVO_CACHE_DIR when set (empty: none), else
  /// $XDG_CACHE_HOME or ~/.cache, under Corvanta; empty when that folder or the home folder
  /// does not exist. A cache folder that is a symbolic link or another user's is not used.
  static std::string DefaultPath();

  /// ScanFontFile through the cache, shared with the cache's own entry: null when the file is
  /// not a usable face, as the scan says.
  std::shared_ptr<const SFaceInfo> Describe(const std::string& file, int index, bool type1);
  /// Writes the cache when a description was added or changed since it was read (temporary file
  /// and rename, so that a reader never sees half of one); false when that write failed.
  bool Save();

 private:
  struct SStamp {
    uint64_t size = 0;
    int64_t seconds = 0;
    int64_t nanoseconds = 0;
    uint64_t inode = 0;
    bool operator==(const SStamp&) const = default;
  };
  struct SEntry {
    SStamp stamp;
    std::shared_ptr<const SFaceInfo> face;  ///< null: not a usable face
  };
  using Key = std::tuple<std::string, int, bool>;

  void Load();
  static bool ParseLine(std::string_view line, Key& key, SEntry& entry);
  static std::string FormatLine(const Key& key, const SEntry& entry);

  std::string m_path;
  bool m_loaded = false;
  bool m_changed = false;
  std::map<Key, SEntry> m_entries;
};

}  // namespace Platform::Gdi
