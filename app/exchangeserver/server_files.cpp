/*
 * Creates the data directory, the log files and their append descriptors with owner-only modes,
 * and turns failed system calls into exceptions that carry the path and the errno text.
 * Directories are built one component at a time from the absolute, normalized path, so each
 * missing level is made 0700.
 */
#include "server_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace exchange {
namespace {
constexpr mode_t PrivateDirectory = 0700;
constexpr mode_t PrivateFile = 0600;

std::runtime_error failure(const std::string &path)
{
    return std::runtime_error(path + ": " + std::strerror(errno));
}
} // namespace

void MakePrivateDirectory(const std::string &path)
{
    const std::filesystem::path target = std::filesystem::absolute(path).lexically_normal();
    std::filesystem::path partial;
    for (const std::filesystem::path &part : target) {
        partial /= part;
        // An empty component, as a trailing slash leaves, is skipped. EEXIST lets an existing
        // level pass whether or not it is a directory, which is why the final path is checked with
        // stat below.
        if (part.empty() || mkdir(partial.c_str(), PrivateDirectory) == 0 || errno == EEXIST)
            continue;
        throw failure(partial.string());
    }
    struct stat info {
    };
    if (stat(target.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        throw std::runtime_error(path + ": not a directory");
}

int OpenPrivateAppend(const std::string &path)
{
    // O_NOFOLLOW makes the open fail when the last component is a symbolic link, so appends never
    // go to the file a link points to.
    return ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, PrivateFile);
}

void TouchPrivateFile(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, PrivateFile);
    if (fd < 0)
        throw failure(path);
    ::close(fd);
}

} // namespace exchange
