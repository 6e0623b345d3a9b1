/*
 * Replaces whole files through a temporary file and a rename, and reads them back under a size
 * limit. Both writers send their bytes through writeAllBytes, which reports to one process-wide
 * progress hook. The order is what protects a target: write, flush the bytes, rename, then flush
 * the folder that holds the name. A batch of eight or more shares its flushes by folder, while a
 * smaller one goes through writeFileAtomically file by file.
 */
#include "platform/foundation/atomic_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace platform {

namespace {
// Never gives an empty string: "a" gives ".", "/a" gives "/" and "x/y" gives "x", so the result
// can be passed straight to open or stat.
std::string parentOf(const std::string &path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Read without a lock on each chunk, so the hook must be set while no other thread is writing.
std::function<void(size_t, size_t)> &progressHook() {
    static std::function<void(size_t, size_t)> hook;
    return hook;
}

}  // namespace

bool writeAllBytes(int fd, std::string_view data) {
    constexpr size_t kChunk = 64 * 1024;
    size_t done = 0;
    while (done < data.size()) {
        // A short write just moves `done` on. With full writes, 150000 bytes go out as 65536,
        // 65536 and 18928, and the hook hears 65536, 131072 and 150000. Empty data skips the loop
        // and succeeds without a call to the hook.
        ssize_t n = ::write(fd, data.data() + done, std::min(kChunk, data.size() - done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
        if (progressHook()) progressHook()(done, data.size());
    }
    return true;
}

void setAtomicWriteProgressHook(std::function<void(size_t, size_t)> hook) {
    progressHook() = std::move(hook);
}

// Works from the deepest folder that exists: for "/a/b/c" with only "/a" there, the calls recurse
// up to "/a", then create "/a/b" and "/a/b/c" on the way back. An existing path that is no folder
// gives false.
bool makeFolders(const std::string &path, unsigned mode) {
    if (path.empty()) return false;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    std::string parent = parentOf(path);
    // parentOf returns "/" and "." unchanged; without this comparison the recursion would not end
    // there.
    if (parent != path && !makeFolders(parent, mode)) return false;
    // EEXIST is accepted because another process may create the folder after the first stat, and
    // because "a/b/" has already been created as its own parent "a/b". The stat below then
    // confirms that it is a folder.
    if (::mkdir(path.c_str(), mode) != 0 && errno != EEXIST) return false;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool writeFileAtomically(const std::string &path, std::string_view data, unsigned mode) {
    // The temporary file shares the target's folder because rename works only within one file
    // system.
    std::string tmpl = path + ".tmp.XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) return false;
    // mkstemp creates the file private to its owner, so fchmod gives it `mode` exactly, whatever
    // the umask. fsync must come before the rename, or a crash could leave the new name on missing
    // bytes.
    bool ok = ::fchmod(fd, mode) == 0 && writeAllBytes(fd, data) && ::fsync(fd) == 0;
    // close stands first so that the descriptor is released even when an earlier step failed.
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = ::rename(name.data(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(name.data());
        return false;
    }
    // The rename itself reaches the disk with the folder.
    int dir = ::open(parentOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened does not change the result: the new file is already in place.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool writeFilesAtomically(const std::vector<std::pair<std::string, std::string>> &files,
                          unsigned mode, bool newInPlace) {
    // A flush of the whole file system costs more than a few files' own.
    constexpr size_t kFlushOnceFrom = 8;
    if (files.size() < kFlushOnceFrom) {
        bool ok = true;
        // The call stands before `&& ok` so that one failure does not keep the remaining files
        // from being written.
        for (const auto &[path, data] : files) ok = writeFileAtomically(path, data, mode) && ok;
        return ok;
    }
    // Both lists point at the paths inside `files`, which the caller keeps alive for the whole
    // call.
    std::vector<std::pair<std::string, const std::string *>> written;  // temporary, target
    std::vector<const std::string *> created;                          // written in place
    bool ok = true;
    for (const auto &[path, data] : files) {
        if (newInPlace) {
            // O_EXCL makes this succeed only for a name that does not exist, so old bytes are
            // never overwritten in place. EEXIST falls through to the temporary file, also for a
            // path listed twice, where the later entry wins.
            int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (fd >= 0) {
                bool done = ::fchmod(fd, mode) == 0 && writeAllBytes(fd, data);
                done = ::close(fd) == 0 && done;
                if (!done) {
                    ::unlink(path.c_str());
                    ok = false;
                    break;
                }
                created.push_back(&path);
                continue;
            }
            if (errno != EEXIST) {
                ok = false;
                break;
            }
        }
        std::string tmpl = path + ".tmp.XXXXXX";
        std::vector<char> name(tmpl.begin(), tmpl.end());
        name.push_back('\0');
        int fd = ::mkstemp(name.data());
        if (fd < 0) {
            ok = false;
            break;
        }
        bool done = ::fchmod(fd, mode) == 0 && writeAllBytes(fd, data);
        done = ::close(fd) == 0 && done;
        if (!done) {
            ::unlink(name.data());
            ok = false;
            break;
        }
        written.emplace_back(name.data(), &path);
    }
    std::vector<std::string> folders;
    auto addFolder = [&](const std::string &path) {
        std::string folder = parentOf(path);
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(std::move(folder));
    };
    for (const auto &[tmp, path] : written) addFolder(*path);
    for (const auto *path : created) addFolder(*path);
    // One flush of each file system holding them puts every temporary file's
    // bytes on the disk before any rename.
    for (const auto &folder : folders) {
        // After any failure the flushes are skipped, and the next loop then deletes the temporary
        // files instead of renaming them.
        if (!ok) break;
        int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ok = dir >= 0 && ::syncfs(dir) == 0;
        if (dir >= 0) ::close(dir);
    }
    for (const auto &[tmp, path] : written) {
        // The first failed rename clears `ok`, so the later temporary files are removed and their
        // targets keep their old bytes; targets renamed before it keep the new ones.
        if (ok && ::rename(tmp.c_str(), path->c_str()) == 0) continue;
        ::unlink(tmp.c_str());
        ok = false;
    }
    // The renames reach the disk with their folders.
    for (const auto &folder : folders) {
        int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
    return ok;
}

std::optional<std::string> readWholeFile(const std::string &path, size_t maxBytes) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    // A file of exactly `maxBytes` passes. The size is checked again while reading, since the file
    // may grow after fstat.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        return std::nullopt;
    }
    std::string out;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
        if (out.size() > maxBytes) {
            ::close(fd);
            return std::nullopt;
        }
    }
    ::close(fd);
    // An empty file gives an empty string, which is distinct from nullopt.
    return out;
}

}  // namespace platform
