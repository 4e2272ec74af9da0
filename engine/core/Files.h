#pragma once

#include <cstdint>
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
// so a crash leaves either the old or the new content. False (and no temp file left) on failure,
// errno telling why; a write past the file-size limit fails (EFBIG) instead of ending the process.
bool WriteFileAtomic(const std::string& path, std::string_view bytes);
// A write past the file-size limit (ulimit -f) raises SIGXFSZ, whose default ends the process
// without a word. Ignored, the write fails with EFBIG and the writer reports it. Every writer of
// the data folder calls this first; once per process.
void IgnoreFileSizeSignal();
// Reads a whole regular file. False if it cannot be opened or read.
bool ReadFile(const std::string& path, std::string& out);
// True for an existing regular file (symlinks followed).
bool FileExists(const std::string& path);
// True when path is gone afterwards (removed, or never existed).
bool RemoveFile(const std::string& path);
// Renames path to the first free one of path + ".bad", ".bad.2", ".bad.3", ... (never over an
// older copy). Returns the new path, "" on failure or when all kMaxAsideCopies names are taken.
inline constexpr int kMaxAsideCopies = 1000;
std::string MoveAside(const std::string& path);
// Removes the temporary files of writes cut short (their writer is no longer running) from
// folder. Returns how many went. Run for the data folder at its first use.
int RemoveStaleTemporaryFiles(const std::string& folder);
// When path is larger than maxBytes, renames it to path + ".1" (replacing an older one), so that
// an append-only file starts afresh. True when it was rotated.
bool RotateFile(const std::string& path, std::uintmax_t maxBytes);
// a / b; an absolute b replaces a.
std::string JoinPath(const std::string& a, const std::string& b);
// True only if candidate, resolved as the system would open it (relative to the working folder,
// `..` and every symlink followed, dangling ones too), lies strictly inside folder.
bool IsInsideFolder(const std::string& folder, const std::string& candidate);

}  // namespace engine
