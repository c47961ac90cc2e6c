/*
 * Replaces a file by writing a complete temporary sibling and renaming it over the target, and
 * reads a file whole into a string. Writing, flushing and closing must succeed before the rename,
 * which comes last, so an error on the way removes the temporary file and leaves the target as it
 * was.
 */
#include "platform/engine/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace kx::engine {

namespace {
bool Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}
} // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view data, std::string* error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // An error is not reported here, because the open below then fails and reports it.
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    static std::atomic<unsigned> counter{0};
    fs::path temp = path;
    // Process id and counter keep concurrent writers apart: for "a.json" in process 42 the first
    // name is "a.json.tmp42_0".
    temp += ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Fail(error, "cannot create " + temp.string() + ": " + std::strerror(errno));
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Copied before close and remove, which can change errno.
            std::string reason = std::strerror(errno);
            ::close(fd);
            fs::remove(temp, ec);
            return Fail(error, "cannot write " + temp.string() + ": " + reason);
        }
        // write may take fewer bytes than asked, so the loop goes on with the rest.
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    const bool synced = ::fsync(fd) == 0;
    std::string reason = synced ? std::string() : std::strerror(errno);
    if (::close(fd) != 0 && synced) reason = std::strerror(errno);
    if (!reason.empty()) {
        fs::remove(temp, ec);
        return Fail(error, "cannot flush " + temp.string() + ": " + reason);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        std::string reason = std::strerror(errno);
        fs::remove(temp, ec);
        return Fail(error, "cannot replace " + path.string() + ": " + reason);
    }
    return true;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(out).str();
}

} // namespace kx::engine
