// Packaged files (the application package's assets, the expansion file) from an archive that
// may be hostile: reading, streaming and copying every entry and folder out to the data
// directory. Nothing may land outside the folder a copy targets.
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "src/content/PackagedFileReader.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Accepts each entry name offered and records it unchanged, so the run can ask for entries exactly
// as the archive spells them.
class FuzzedArchive : public kx::PackagedFileReader {
public:
    // Open is called from this body because `names` exists by then and virtual calls reach the
    // overrides below.
    explicit FuzzedArchive(const std::string& path) { Open(path, "", "fuzzreader"); }
    std::vector<std::string> names;

protected:
    bool Indexes(std::string_view name) const override {
        const_cast<FuzzedArchive*>(this)->names.emplace_back(name);
        return true;
    }
    std::string ToEntryName(std::string_view path) const override { return std::string(path); }
};

// Every path under `sandbox` is the archive itself or inside `allowed`; no links are made.
void CheckLanded(const fs::path& sandbox, const fs::path& archive, const fs::path& allowed) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(sandbox, ec); !ec && it != fs::end(it); it.increment(ec)) {
        const fs::path& path = it->path();
        if (path == archive || path == allowed.parent_path()) continue;
        // Inside `allowed` the relative path has no leading "..": "data/out/a" gives "a", while
        // "data/x" gives "../x" and aborts.
        const fs::path relative = path.lexically_relative(allowed);
        if (relative.empty() || *relative.begin() == ".." || it->is_symlink()) std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kx;
    // Set up once per process; the process id keeps parallel fuzzing processes out of each other's
    // directories.
    static const fs::path sandbox = [] {
        engine::Debug::SetConsoleEcho(false);
        fs::path dir = fs::temp_directory_path() / ("kx-fuzz-packaged-" + std::to_string(::getpid()));
        fs::create_directories(dir / "data");
        engine::Application::SetPersistentDataPath((dir / "data").string());
        return dir;
    }();
    const fs::path archive = sandbox / "in.zip";
    const fs::path target = sandbox / "data" / "out";
    {
        // The scope closes the stream, so the whole archive is on disk before the reader opens it.
        std::ofstream out(archive, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    {
        FuzzedArchive reader(archive.string());
        for (const std::string& name : reader.names) {
            if (!name.empty() && name.back() == '/') {
                reader.CopyDirectory(name, "out");
                continue;
            }
            try {
                (void)reader.ReadAll(name);
            } catch (const std::exception&) {
            }
            if (auto stream = reader.GetInputStream(name)) {
                char chunk[4096];
                // The last short read fails yet delivers bytes, hence gcount: 5000 bytes come as
                // 4096, then 904, then 0, which ends the loop.
                while (stream->read(chunk, sizeof chunk) || stream->gcount() > 0) {
                }
            }
        }
    }
    CheckLanded(sandbox, archive, target);
    std::error_code ec;
    // Removes what was copied, so files of one input can't be blamed on the next.
    fs::remove_all(target, ec);
    return 0;
}
