/*
 * Reads and writes whole files through POSIX descriptors, returning the system's error text or
 * nothing. WriteWholeFile resolves links first, then chooses by what it finds: Replace for a
 * regular or new file, WriteInPlace for other kinds. Replace fills a temporary file and renames it
 * over the target as its last step that can fail.
 */
#include "platform/os/File.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Reason(int error)
{
    return std::strerror(error);
}

std::optional<std::string> ReadAll(int fd, std::string& bytes)
{
    // Old content is dropped at once, and a failure midway leaves the part read so far in bytes.
    bytes.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t count = read(fd, buffer, sizeof buffer);
        if (count == 0)
            return std::nullopt;
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return Reason(errno);
        }
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
}

std::optional<std::string> WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t count = write(fd, bytes.data(), bytes.size());
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return Reason(errno);
        }
        // A write may take less than it was given: if 4 of 10 bytes go out, the loop offers the
        // other 6.
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return std::nullopt;
}

std::string FolderOf(const std::string& path)
{
    // "a" gives ".", "/a" gives "/" and "x/a" gives "x".
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file that path finally names once its symbolic links are followed (a link to
// nothing names the file it would create), or the reason there is none.
std::optional<std::string> FollowLinks(std::string& path)
{
    for (int hops = 0;; ++hops) {
        struct stat status {};
        if (lstat(path.c_str(), &status) != 0)
            return errno == ENOENT ? std::nullopt : std::optional(Reason(errno));
        if (!S_ISLNK(status.st_mode))
            return std::nullopt;
        // Forty links are followed; one more is taken for a loop.
        if (hops == 40)
            return Reason(ELOOP);
        std::string target(static_cast<std::size_t>(status.st_size) + 1, '\0');
        ssize_t length = readlink(path.c_str(), target.data(), target.size());
        if (length < 0)
            return Reason(errno);
        target.resize(static_cast<std::size_t>(length));
        // A relative target counts from the link's own folder: /x/link pointing to "b" leads to
        // /x/b.
        path = target.starts_with('/') ? target : FolderOf(path) + "/" + target;
    }
}

std::optional<std::string> WriteInPlace(const std::string& path, std::string_view bytes)
{
    // Without O_CREAT, so a target that has vanished since the check is an error and not a new
    // file.
    const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return Reason(errno);
    std::optional<std::string> failure = WriteAll(fd, bytes);
    if (close(fd) != 0 && !failure)
        failure = Reason(errno);
    return failure;
}

std::optional<std::string> Replace(const std::string& path, std::string_view bytes, const struct stat* replaced)
{
    // In the target's own folder, because rename cannot cross file systems. mkstemp replaces the
    // X's in the string itself.
    std::string temporary = path + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0)
        return Reason(errno);
    mode_t mode = 0;
    if (replaced != nullptr) {
        mode = replaced->st_mode & 07777;
        // The replaced file's owner and group stay where the user may give them (a user
        // may keep their own, only root another's); elsewhere the new file is the user's.
        if (fchown(fd, replaced->st_uid, replaced->st_gid) != 0) {
        }
    } else {
        // A new file gets what the user's mask leaves of read and write for all.
        const mode_t mask = umask(0);
        umask(mask);
        // A mask of 022 gives 0644. The mask can be read only by setting it, hence the two umask
        // calls.
        mode = 0666 & ~mask;
    }
    std::optional<std::string> failure;
    // Set after fchown, since a change of owner can clear the set-user-ID and set-group-ID bits.
    if (fchmod(fd, mode) != 0)
        failure = Reason(errno);
    if (!failure)
        failure = WriteAll(fd, bytes);
    // The data must be on the disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    if (!failure && fsync(fd) != 0)
        failure = Reason(errno);
    // The descriptor is closed whatever happened before, but the first failure is the one
    // reported.
    if (close(fd) != 0 && !failure)
        failure = Reason(errno);
    if (!failure && rename(temporary.c_str(), path.c_str()) != 0)
        failure = Reason(errno);
    if (failure) {
        unlink(temporary.c_str());
        return failure;
    }
    // The rename itself reaches the disk with the folder's entry.
    const int folder = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failures here are ignored: the new file is already in place.
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    return std::nullopt;
}

}

std::optional<std::string> ReadWholeFile(const std::string& path, std::string& bytes)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return Reason(errno);
    struct stat status {};
    std::optional<std::string> failure;
    // Asked of the open descriptor, so the answer is about the very file that is read. On a
    // failure here or a directory, bytes is left untouched.
    if (fstat(fd, &status) != 0)
        failure = Reason(errno);
    else if (S_ISDIR(status.st_mode))
        failure = Reason(EISDIR);
    else
        failure = ReadAll(fd, bytes);
    close(fd);
    return failure;
}

std::optional<std::string> WriteWholeFile(const std::string& path, std::string_view bytes)
{
    std::string target = path;
    if (std::optional<std::string> failure = FollowLinks(target))
        return failure;
    struct stat status {};
    if (stat(target.c_str(), &status) != 0) {
        if (errno != ENOENT)
            return Reason(errno);
        return Replace(target, bytes, nullptr);
    }
    if (S_ISDIR(status.st_mode))
        return Reason(EISDIR);
    if (!S_ISREG(status.st_mode))
        return WriteInPlace(target, bytes);
    // Renaming needs write permission on the folder alone, so without this check a read-only file
    // would be replaced.
    if (access(target.c_str(), W_OK) != 0)
        return Reason(errno);
    return Replace(target, bytes, &status);
}

std::optional<std::string> ReadStandardInput(std::string& bytes)
{
    // Standard streams are left open for the caller.
    return ReadAll(STDIN_FILENO, bytes);
}

std::optional<std::string> WriteStandardOutput(std::string_view bytes)
{
    return WriteAll(STDOUT_FILENO, bytes);
}
