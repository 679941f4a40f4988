// platform/internal/PrivateFiles.h: the files the stand-ins keep for the user (registry stores,
// caches): folders only the user may enter, and files replaced whole, so that a reader sees the
// old text or the new one, never a part. Implemented in FileSystem.cpp.
#pragma once

#include <string>
#include <string_view>

namespace Platform {

/// The user's folder for a kind of file: the folder that the variable ($XDG_CACHE_HOME,
/// $XDG_CONFIG_HOME) names when it is absolute, else `underHome` (".cache") inside $HOME; empty
/// when that variable's folder or the home folder does not exist, which is never made here.
std::string UserFolder(const char* variable, const char* underHome);
/// True when the path is a folder of this user itself, not a symbolic link to one.
bool IsPrivateFolder(const std::string& folder);
/// Makes the folder and every missing folder above it, readable by the user only (0700); false
/// when one cannot be made, or when the folder is a symbolic link or another user's.
bool MakePrivateFolders(const std::string& folder);
/// Writes `text` to a new file beside `path` (mode 0600) and renames it over `path`; false, with
/// the temporary file removed and `path` as it was, when any step fails.
bool ReplaceFileWith(const std::string& path, std::string_view text);

}  // namespace Platform
