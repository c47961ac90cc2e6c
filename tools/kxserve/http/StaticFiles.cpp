/*
 * Answers a request with a regular file from under a root directory. ServeFile turns the path into
 * a relative name, has OpenBeneath open it, takes the type from ContentTypeOf and narrows the
 * reply to one range if ParseRange accepts the header. The open descriptor travels in the Response
 * and the receiver closes it, so a path that replies without the file must close it first.
 */
#include "tools/kxserve/http/StaticFiles.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <string_view>

namespace kx::serve::http {
namespace {

// Looks at whole segments: "a/../b" is caught, while "a..b/c" is an ordinary name.
bool HasDotDotSegment(std::string_view path) {
    while (!path.empty()) {
        size_t slash = path.find('/');
        if (path.substr(0, slash) == "..") return true;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return false;
}

// Opens `relative` inside `root`, never resolving to anything outside it.
int OpenBeneath(const std::string& root, const std::string& relative) {
    int rootFd = open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (rootFd < 0) return -1;
    open_how how{};
    how.flags = O_RDONLY | O_CLOEXEC;
    // Symbolic links are followed as long as they stay under the root; one that leads out of it,
    // or is absolute, makes the open fail.
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    int fd = static_cast<int>(syscall(SYS_openat2, rootFd, relative.c_str(), &how, sizeof how));
    // Noted before close, which may change errno. Any other error is final, so the fallback runs
    // only where the system call does not exist.
    const bool unsupported = fd < 0 && errno == ENOSYS;
    close(rootFd);
    if (!unsupported) return fd;
    // Kernels before 5.6: resolve the name and check it stays under the root.
    char resolvedRoot[PATH_MAX], resolved[PATH_MAX];
    const std::string full = root + "/" + relative;
    if (!realpath(root.c_str(), resolvedRoot) || !realpath(full.c_str(), resolved)) return -1;
    const std::string_view inside(resolved), base(resolvedRoot);
    // The prefix alone is not enough: with the root "/srv/www", "/srv/www2/a" begins the same but
    // has '2' where the slash must be. The root itself is turned down too.
    if (!inside.starts_with(base) || inside.size() <= base.size() || inside[base.size()] != '/') return -1;
    return open(resolved, O_RDONLY | O_CLOEXEC);
}

// "bytes=A-B", "bytes=A-" or "bytes=-N" against a file of `size` bytes. Returns false when the
// header is not one such range (the whole file is sent then); `satisfiable` is false for a range
// that starts past the end.
bool ParseRange(std::string_view text, uint64_t size, uint64_t& first, uint64_t& last, bool& satisfiable) {
    if (!text.starts_with("bytes=")) return false;
    text.remove_prefix(6);
    if (text.find(',') != std::string_view::npos) return false;
    size_t dash = text.find('-');
    if (dash == std::string_view::npos) return false;
    // Accepts only text that is a number to its last character, so an empty string, a sign,
    // trailing text as in "9-" or a value too large for 64 bits all fail.
    auto number = [](std::string_view digits, uint64_t& value) {
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        return !digits.empty() && error == std::errc{} && end == digits.data() + digits.size();
    };
    std::string_view from = text.substr(0, dash), to = text.substr(dash + 1);
    satisfiable = true;
    if (from.empty()) {
        uint64_t suffix = 0;
        if (!number(to, suffix)) return false;
        // Returns true with `satisfiable` false: the header is well formed, but there are no bytes
        // to give.
        if (suffix == 0 || size == 0) return !(satisfiable = false);
        // For a file of 1000 bytes, "-200" gives 800 to 999, and "-5000" gives the whole file
        // instead of wrapping below zero.
        first = suffix >= size ? 0 : size - suffix;
        last = size - 1;
        return true;
    }
    if (!number(from, first)) return false;
    // An empty file gets 0 here, as size - 1 would wrap; the check at the end then finds it
    // unsatisfiable.
    last = size ? size - 1 : 0;
    if (!to.empty()) {
        // The order is checked before the end is clamped: in a file of 1000 bytes, "1500-2000" is
        // a valid range past the end, not a malformed one, and "900-5000" becomes 900 to 999.
        if (!number(to, last) || last < first) return false;
        if (size && last >= size) last = size - 1;
    }
    if (first >= size) satisfiable = false;
    return true;
}

} // namespace

// Looks the extension up without regard to case; an empty result means there is none or it is not
// in the table, and the caller picks the default.
std::string ContentTypeOf(const std::string& path) {
    static const std::pair<std::string_view, std::string_view> types[] = {
        {"css", "text/css"},         {"csv", "text/csv"},           {"htm", "text/html"},
        {"html", "text/html"},       {"js", "text/javascript"},     {"mjs", "text/javascript"},
        {"txt", "text/plain"},       {"vtt", "text/vtt"},           {"apng", "image/apng"},
        {"avif", "image/avif"},      {"bmp", "image/bmp"},          {"gif", "image/gif"},
        {"png", "image/png"},        {"svg", "image/svg+xml"},      {"webp", "image/webp"},
        {"ico", "image/x-icon"},     {"tif", "image/tiff"},         {"tiff", "image/tiff"},
        {"jpg", "image/jpeg"},       {"jpeg", "image/jpeg"},        {"mp4", "video/mp4"},
        {"mpeg", "video/mpeg"},      {"webm", "video/webm"},        {"mp3", "audio/mp3"},
        {"mpga", "audio/mpeg"},      {"weba", "audio/webm"},        {"wav", "audio/wave"},
        {"otf", "font/otf"},         {"ttf", "font/ttf"},           {"woff", "font/woff"},
        {"woff2", "font/woff2"},     {"7z", "application/x-7z-compressed"},
        {"atom", "application/atom+xml"}, {"pdf", "application/pdf"}, {"json", "application/json"},
        {"rss", "application/rss+xml"}, {"tar", "application/x-tar"}, {"xht", "application/xhtml+xml"},
        {"xhtml", "application/xhtml+xml"}, {"xslt", "application/xslt+xml"}, {"xml", "application/xml"},
        {"gz", "application/gzip"},  {"zip", "application/zip"},    {"wasm", "application/wasm"},
    };
    size_t dot = path.rfind('.');
    // A dot followed by a slash belongs to a directory: "v1.2/readme" has no extension.
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return {};
    std::string extension = path.substr(dot + 1);
    for (auto& c : extension)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    for (const auto& [name, type] : types) {
        if (extension == name) return std::string(type);
    }
    return {};
}

Response ServeFile(const std::string& root, const Request& request) {
    Response response;
    response.headOnly = request.method == "HEAD";
    // Drops the leading slash to get a name relative to the root. The path must not be empty,
    // since substr(1) would throw.
    std::string relative = request.path.substr(1);
    if (relative.empty() || relative.back() == '/') relative += "index.html";
    int fd = HasDotDotSegment(relative) ? -1 : OpenBeneath(root, relative);
    struct stat info{};
    // Checked on the open descriptor, so the answer holds for the very file that is sent. A
    // directory can be opened for reading too, and ends as a 404 here.
    if (fd >= 0 && (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        close(fd);
        fd = -1;
    }
    if (fd < 0) {
        response.status = 404;
        return response;
    }
    const uint64_t size = static_cast<uint64_t>(info.st_size);
    response.file = fd;
    response.fileLength = size;
    const std::string type = ContentTypeOf(relative);
    response.SetHeader("Content-Type", type.empty() ? "text/plain" : type);
    response.SetHeader("Accept-Ranges", "bytes");
    uint64_t first = 0, last = 0;
    bool satisfiable = false;
    const std::string* range = request.Header("Range");
    // A header that ParseRange does not accept is ignored, and the whole file goes out with status
    // 200.
    if (range && ParseRange(*range, size, first, last, satisfiable)) {
        if (!satisfiable) {
            close(fd);
            response.file = -1;
            response.fileLength = 0;
            response.status = 416;
            // The headers set so far describe the file's content, which this reply does not carry.
            response.headers.clear();
            response.SetHeader("Content-Range", "bytes */" + std::to_string(size));
            return response;
        }
        response.status = 206;
        response.fileOffset = first;
        // Both ends are inclusive, so 0 to 99 is 100 bytes.
        response.fileLength = last - first + 1;
        response.SetHeader("Content-Range",
                           "bytes " + std::to_string(first) + "-" + std::to_string(last) + "/" + std::to_string(size));
    }
    return response;
}

} // namespace kx::serve::http
