/*
 * Provides the scratch directories and binary whole-file I/O that tests share. A directory name
 * counts as taken only by the call that creates it, so test processes running at once do not share
 * one.
 */
#include "tests/support/Files.h"

#include <fstream>
#include <iterator>
#include <random>

namespace kx::test {

namespace fs = std::filesystem;

fs::path MakeTempDir(const std::string& prefix) {
    std::random_device random;
    for (;;) {
        auto dir = fs::temp_directory_path() / (prefix + "-" + std::to_string(random()));
        // create_directories returns false when the directory already exists, and the loop then
        // draws another number.
        if (fs::create_directories(dir)) return dir;
    }
}

TempDir::TempDir(const std::string& prefix) : m_path(MakeTempDir(prefix)) {}

TempDir::~TempDir() {
    // The error code overloads keep a failed cleanup from throwing out of the destructor.
    std::error_code ec;
    // A test may have taken its own rights away to provoke a failure.
    fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(m_path, ec);
}

void WriteFile(const fs::path& path, std::string_view bytes) {
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace kx::test
