#pragma once

#include <string>
#include <string_view>

namespace engine {

// Where the game keeps its saves and where it finds its shipped resources.
class Paths {
public:
    // $XDG_DATA_HOME/ashgrove (when absolute), else $HOME/.local/share/ashgrove, unless overridden.
    // The folder is created on first use; a failure is logged once and the path is returned anyway.
    static const std::string& PersistentDataPath();
    static void SetPersistentDataPath(std::string path);  // "" goes back to the default

    // ASHGROVE_RESOURCE_DIR from the build, or env ASHGROVE_RESOURCES, or SetResourcePath.
    static const std::string& ResourcePath();
    static void SetResourcePath(std::string path);  // "" goes back to the default

    // When on, the file layer refuses (with an error line) any write that would land outside
    // the data folder. The hosts switch it on once the data folder is settled.
    static void ConfineWritesToDataFolder(bool on);
};

// Writes to a unique temporary file next to path, syncs it and renames it over path,
// so a crash leaves either the old or the new content. False (and no temp file left) on failure.
bool WriteFileAtomic(const std::string& path, std::string_view bytes);
// Reads a whole regular file. False if it cannot be opened or read.
bool ReadFile(const std::string& path, std::string& out);
// True for an existing regular file (symlinks followed).
bool FileExists(const std::string& path);
// True when path is gone afterwards (removed, or never existed).
bool RemoveFile(const std::string& path);
// Renames path to path + ".bad", replacing an older one. Returns the new path, "" on failure.
std::string MoveAside(const std::string& path);
// a / b; an absolute b replaces a.
std::string JoinPath(const std::string& a, const std::string& b);
// True only if candidate, resolved as the system would open it (relative to the working folder,
// `..` and every symlink followed, dangling ones too), lies strictly inside folder.
bool IsInsideFolder(const std::string& folder, const std::string& candidate);

}  // namespace engine
