#include "platform/files/place_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <fmt/format.h>

namespace deflect {
namespace {

[[noreturn]] void Fail(const std::filesystem::path& from, const std::filesystem::path& to) {
    throw std::runtime_error(
        fmt::format("cannot move {} to {}: {}", from.string(), to.string(), std::strerror(errno)));
}

// File systems without hard links (FAT, some network and browser file systems) refuse link();
// the browser page's answers EMLINK.
bool LinksUnsupported(int error) {
    return error == EPERM || error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS ||
           error == EMLINK;
}

}  // namespace

// link() fails when `to` exists, so the check and the move are one step; rename() would replace.
bool PlaceWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return true;
    }
    if (errno == EEXIST) return false;
    if (!LinksUnsupported(errno)) Fail(from, to);
    std::error_code error;
    if (std::filesystem::exists(to, error)) return false;
    if (::rename(from.c_str(), to.c_str()) != 0) Fail(from, to);
    return true;
}

void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;  // the names are in place; only their durability is at stake
    ::fsync(fd);
    ::close(fd);
}

}  // namespace deflect
