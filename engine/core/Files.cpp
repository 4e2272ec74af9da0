/*
 * Decides where saves and resources live, and replaces, reads, sets aside, rotates and cleans up
 * files with POSIX calls. The chosen folders sit in one mutex-guarded state, and the first request
 * for the data folder also creates it and sweeps out abandoned temporary files. That sweep
 * recognises the names WriteFileAtomic builds, so the writer and the name parser must change
 * together. WriteFileAtomic and MoveAside pass through WriteAllowed, which, once confinement is
 * on, resolves both paths through their symlinks and compares them part by part.
 */
#include "engine/core/Files.h"

#include "engine/core/Log.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

#include <csignal>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef ASHGROVE_RESOURCE_DIR
// Relative, so without a build-supplied value or an override resources are looked up from the
// working folder.
#define ASHGROVE_RESOURCE_DIR "resources"
#endif

namespace fs = std::filesystem;

namespace engine {
namespace {

// An empty optional means the default has not been worked out yet or was asked for again.
// dataFolderChecked belongs to the current dataPath and must be cleared whenever that changes.
struct PathState {
    std::mutex mutex;
    std::optional<std::string> dataPath;
    bool dataFolderChecked = false;
    std::optional<std::string> resourcePath;
    std::set<std::string> createFailuresLogged;
};

// Allocated once and not deleted, so the paths stay usable while other static objects are being
// destroyed at exit.
PathState& State() {
    static PathState* state = new PathState();
    return *state;
}

// A variable that is set but empty counts as unset.
std::string EnvOr(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return (v && *v) ? std::string(v) : fallback;
}

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return ".";
}

std::string DefaultDataPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return (fs::path(xdg) / "ashgrove").string();
    return (fs::path(HomeFolder()) / ".local" / "share" / "ashgrove").string();
}

// write() may accept only part of the data, so the loop advances by what was taken: if 4 of 10
// bytes go out, p moves by 4 and 6 are left. An interrupted call is repeated from the same
// position.
bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// An empty folder comes from a bare file name, whose parent is the working folder.
void SyncFolder(const fs::path& folder) {
    const std::string name = folder.empty() ? std::string(".") : folder.string();
    const int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);  // best effort: makes the rename itself durable
    ::close(fd);
}

constexpr std::string_view kTempMark = ".tmp";

// The writer's process id when name is one of WriteFileAtomic's temporary files
// ("<name>.tmp<pid>-<n>"), else 0.
long TempFileOwner(std::string_view name) {
    // Parsed from the end, so dashes or ".tmp" earlier in the name do no harm. For
    // "save.dat.tmp1234-7" the dash is at 16 and the mark at 8, so the digits from 12 to 15 give
    // 1234.
    const size_t dash = name.rfind('-');
    if (dash == std::string_view::npos || dash + 1 == name.size()) return 0;
    for (size_t i = dash + 1; i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9') return 0;
    const size_t mark = name.rfind(kTempMark, dash);
    if (mark == std::string_view::npos || mark == 0) return 0;
    const size_t first = mark + kTempMark.size();
    // At most nine digits keeps the value within a 32-bit process id.
    if (first == dash || dash - first > 9) return 0;
    long pid = 0;
    for (size_t i = first; i < dash; ++i) {
        if (name[i] < '0' || name[i] > '9') return 0;
        pid = pid * 10 + (name[i] - '0');
    }
    return pid;
}

// Signal 0 delivers nothing and only tests for existence; EPERM means the process exists but may
// not be signalled. The caller must rule out 0 first, because kill() takes it as the whole process
// group.
bool ProcessAlive(long pid) {
    if (pid == static_cast<long>(::getpid())) return true;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// The path the system would reach: absolute (relative to the working folder, as open() takes
// it), every symlink followed, dangling ones included, so that a write through a link that
// points out is seen for where it lands. Parts that do not exist yet are taken as written.
std::optional<fs::path> Resolve(const fs::path& p) {
    std::error_code ec;
    const fs::path abs = fs::absolute(p, ec);
    if (ec) return std::nullopt;
    std::vector<fs::path> todo;  // components still to walk, the next one last
    // Parts go in reversed because the walk pops from the back: "a/b" is stored as b, a, so a
    // comes out first. A link's target thus lands ahead of whatever followed the link.
    auto push = [&todo](const fs::path& rel) {
        std::vector<fs::path> parts(rel.begin(), rel.end());
        todo.insert(todo.end(), parts.rbegin(), parts.rend());
    };
    push(abs.relative_path());
    fs::path out = abs.root_path();
    int links = 0;
    while (!todo.empty()) {
        const fs::path part = std::move(todo.back());
        todo.pop_back();
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // Everything in out is already resolved, so this steps to the real parent rather than
            // the parent of a link's name. At the root it stays at the root.
            out = out.parent_path();
            continue;
        }
        fs::path next = out / part;
        if (fs::is_symlink(fs::symlink_status(next, ec))) {
            if (++links > 40) return std::nullopt;  // a loop
            const fs::path target = fs::read_symlink(next, ec);
            if (ec) return std::nullopt;
            // A relative target continues from out, which still names the folder holding the link
            // because the link itself was not appended.
            if (target.is_absolute()) out = target.root_path();
            push(target.relative_path());
            continue;
        }
        out = std::move(next);
    }
    return out;
}

std::atomic<bool> g_confineWrites{false};

// A write the file layer may do: anywhere, or only inside the data folder once confined.
bool WriteAllowed(const std::string& path) {
    if (!g_confineWrites.load()) return true;
    // This call takes the path mutex, so WriteAllowed must not be called with that lock held.
    const std::string& data = Paths::PersistentDataPath();
    if (IsInsideFolder(data, path)) return true;
    Debug::LogError("Refused to write " + path + ": it is outside the data folder " + data);
    return false;
}

}  // namespace

// The reference points at the stored string, so callers should copy it if they need it beyond a
// later SetPersistentDataPath.
const std::string& Paths::PersistentDataPath() {
    PathState& s = State();
    std::string failure;
    int removed = 0;
    const std::string* result;
    {
        std::lock_guard lock(s.mutex);
        if (!s.dataPath) s.dataPath = DefaultDataPath();
        if (!s.dataFolderChecked) {
            // Set before the attempt, so a failed creation is not retried until a path is set
            // again.
            s.dataFolderChecked = true;
            std::error_code ec;
            fs::create_directories(*s.dataPath, ec);
            if (ec && s.createFailuresLogged.insert(*s.dataPath).second)
                failure = "Could not create the data folder " + *s.dataPath + ": " + ec.message();
            else if (!ec)
                removed = RemoveStaleTemporaryFiles(*s.dataPath);
        }
        result = &*s.dataPath;
    }
    // Logged outside the lock: a log hook may well ask for the data folder.
    if (!failure.empty()) Debug::LogError(failure);
    if (removed > 0)
        Debug::LogWarning("Removed " + std::to_string(removed) + " temporary file" + (removed == 1 ? "" : "s") +
                          " left by interrupted writes in " + *result);
    return *result;
}

void Paths::SetPersistentDataPath(std::string path) {
    PathState& s = State();
    std::lock_guard lock(s.mutex);
    s.dataFolderChecked = false;
    if (path.empty())
        s.dataPath.reset();  // back to the default
    else
        s.dataPath = std::move(path);
}

const std::string& Paths::ResourcePath() {
    PathState& s = State();
    std::lock_guard lock(s.mutex);
    // The environment is read once and the result kept until SetResourcePath("") clears it; a path
    // set explicitly wins over both sources.
    if (!s.resourcePath) s.resourcePath = EnvOr("ASHGROVE_RESOURCES", ASHGROVE_RESOURCE_DIR);
    return *s.resourcePath;
}

void Paths::SetResourcePath(std::string path) {
    PathState& s = State();
    std::lock_guard lock(s.mutex);
    if (path.empty())
        s.resourcePath.reset();
    else
        s.resourcePath = std::move(path);
}

void Paths::ConfineWritesToDataFolder(bool on) { g_confineWrites = on; }

void IgnoreFileSizeSignal() {
    static std::once_flag once;
    std::call_once(once, [] { std::signal(SIGXFSZ, SIG_IGN); });
}

bool WriteFileAtomic(const std::string& path, std::string_view bytes) {
    // With the process id this keeps names distinct between threads writing the same file, as in
    // "save.dat.tmp1234-0" and "save.dat.tmp1234-1".
    static std::atomic<unsigned> counter{0};
    if (path.empty() || !WriteAllowed(path)) return false;
    IgnoreFileSizeSignal();
    const std::string tmp =
        path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));

    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    // The data must reach the disk before the rename, or a crash could leave the final name on
    // incomplete content.
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // close() stands first so that the descriptor is released even when the write failed; its own
    // error also counts as failure.
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) {
        // unlink() may overwrite errno, which callers read for the cause.
        const int saved = errno;
        ::unlink(tmp.c_str());
        errno = saved;
        return false;
    }
    SyncFolder(fs::path(path).parent_path());
    return true;
}

// out is replaced only after a complete read, so a failure leaves the caller's string untouched.
// An empty file succeeds with an empty string.
bool ReadFile(const std::string& path, std::string& out) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    std::string data;
    char buf[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        data.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    out = std::move(data);
    return true;
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool RemoveFile(const std::string& path) {
    if (::unlink(path.c_str()) == 0) return true;
    return errno == ENOENT;
}

std::string MoveAside(const std::string& path) {
    if (!WriteAllowed(path)) return "";
    // Never over an older copy: each damaged file may hold something the others do not.
    for (int n = 1; n <= kMaxAsideCopies; ++n) {
        const std::string bad = path + ".bad" + (n == 1 ? std::string() : "." + std::to_string(n));
        struct stat st;
        // lstat() rather than stat(), so a dangling symlink also counts as a taken name.
        if (::lstat(bad.c_str(), &st) == 0) continue;
        if (errno != ENOENT) return "";
        // link() refuses an existing name, so two writers cannot both take the same copy.
        if (::link(path.c_str(), bad.c_str()) == 0) {
            ::unlink(path.c_str());
            return bad;
        }
        if (errno == EEXIST) continue;
        // A file system without hard links: a plain rename, the name was free a moment ago.
        if (::rename(path.c_str(), bad.c_str()) == 0) return bad;
        return "";
    }
    return "";
}

int RemoveStaleTemporaryFiles(const std::string& folder) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const long pid = TempFileOwner(entry->d_name);
        // Names that do not fit the pattern yield 0 and are skipped, as are files of running
        // processes, this one included.
        if (pid <= 0 || ProcessAlive(pid)) continue;
        if (::unlink(JoinPath(folder, entry->d_name).c_str()) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
}

bool RotateFile(const std::string& path, std::uintmax_t maxBytes) {
    struct stat st;
    // The size must exceed the limit: with maxBytes 1000, a file of 1000 bytes stays and one of
    // 1001 is rotated. A missing file gives false.
    if (::stat(path.c_str(), &st) != 0 || static_cast<std::uintmax_t>(st.st_size) <= maxBytes) return false;
    return ::rename(path.c_str(), (path + ".1").c_str()) == 0;
}

std::string JoinPath(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    // Joining an empty second part through fs::path would add a trailing slash.
    if (b.empty()) return a;
    return (fs::path(a) / fs::path(b)).string();
}

bool IsInsideFolder(const std::string& folder, const std::string& candidate) {
    if (folder.empty() || candidate.empty()) return false;
    const auto root = Resolve(folder);
    if (!root) return false;
    const auto full = Resolve(candidate);
    if (!full) return false;

    auto ri = root->begin(), ci = full->begin();
    // Comparing whole components keeps "/data-old/x" out of "/data", which a plain prefix test
    // would let in. A path that cannot be resolved has already counted as outside.
    for (; ri != root->end(); ++ri, ++ci) {
        if (ci == full->end() || *ri != *ci) return false;
    }
    return ci != full->end();  // the folder itself is not inside itself
}

}  // namespace engine
