#pragma once
// Temporary directories and whole-file reads and writes for tests.

#include <filesystem>
#include <string>
#include <string_view>

namespace kx::test {

// Makes a fresh, empty directory "<prefix>-<random>" under the system's temporary directory. The
// caller removes it.
std::filesystem::path MakeTempDir(const std::string& prefix);

// A fresh directory made by MakeTempDir, removed with everything below it when the object goes.
class TempDir {
public:
    explicit TempDir(const std::string& prefix = "kx-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::string string() const { return m_path.string(); }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

// Writes the bytes, replacing the file and making its missing directories.
void WriteFile(const std::filesystem::path& path, std::string_view bytes);
// The file's bytes; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

} // namespace kx::test
