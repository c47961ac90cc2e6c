/*
 * Queues named entries and writes them as one zip through libzip. Add and AddFile only collect
 * items; Write sorts them, refuses bad or repeated names, and gives libzip one source per item
 * with its compression, time and attributes set explicitly. Contents are read and compressed only
 * when the archive is closed at the end, so queued bytes and files must stay in place until Write
 * returns.
 */
#include "platform/engine/content/ZipWriter.h"

#include "platform/engine/content/EntryName.h"

#include <fmt/format.h>
#include <zip.h>

#include <algorithm>
#include <memory>
#include <system_error>

namespace kx::engine {

namespace {

constexpr zip_uint16_t kDosTime = 0;                       // 00:00:00
// Year minus 1980 starts at bit 9, the month at bit 5 and the day at bit 0, so this is 0 + 32 + 1
// = 33.
constexpr zip_uint16_t kDosDate = (0 << 9) | (1 << 5) | 1; // 1980-01-01, the earliest DOS date
constexpr zip_uint32_t kUnixRegularFile = 0100644u << 16;

// The match is case-sensitive: "a.png" is stored, while "a.PNG" is deflated.
bool StoredAsIs(const std::string& name) {
    // Already compressed formats gain nothing from deflate.
    for (std::string_view ext : {".png", ".jpg", ".jpeg", ".ogg", ".mp3", ".zip"})
        if (name.size() >= ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0)
            return true;
    return false;
}

} // namespace

void ZipWriter::Add(std::string name, std::string bytes) {
    m_items.push_back({std::move(name), std::move(bytes), {}});
}

void ZipWriter::AddFile(std::string name, std::filesystem::path file) {
    m_items.push_back({std::move(name), {}, std::move(file)});
}

bool ZipWriter::Write(const std::filesystem::path& path, std::string& error) const {
    std::vector<const Item*> items;
    for (const Item& item : m_items)
        items.push_back(&item);
    // Sorting pointers leaves m_items alone and puts equal names side by side, so the duplicate
    // check below needs to compare neighbours only.
    std::sort(items.begin(), items.end(), [](const Item* a, const Item* b) { return a->name < b->name; });
    for (size_t i = 0; i < items.size(); ++i) {
        if (!IsSafeEntryName(items[i]->name) || items[i]->name.back() == '/') {
            error = fmt::format("unsafe entry name \"{0}\"", items[i]->name);
            return false;
        }
        if (i > 0 && items[i]->name == items[i - 1]->name) {
            error = fmt::format("entry \"{0}\" added twice", items[i]->name);
            return false;
        }
    }
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);

    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, code);
        error = fmt::format("cannot create {0}: {1}", path.string(), zip_error_strerror(&ze));
        zip_error_fini(&ze);
        return false;
    }
    // The message is built before zip_discard, because discarding frees the archive that
    // zip_strerror reads from.
    auto fail = [&](std::string what) {
        error = fmt::format("cannot write {0}: {1}: {2}", path.string(), what, zip_strerror(archive));
        zip_discard(archive);
        return false;
    };
    for (const Item* item : items) {
        // The 0 passed with the buffer means libzip neither copies nor frees it, so it reads
        // item->bytes in place during zip_close. For a file, -1 means up to its end.
        zip_source_t* source = item->file.empty()
                                   ? zip_source_buffer(archive, item->bytes.data(), item->bytes.size(), 0)
                                   : zip_source_file(archive, item->file.c_str(), 0, -1);
        if (!source) return fail(item->file.empty() ? item->name : item->file.string());
        zip_int64_t index = zip_file_add(archive, item->name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // The archive takes over the source only when adding succeeds; after a failure it must
            // still be freed here.
            zip_source_free(source);
            return fail(item->name);
        }
        auto i = static_cast<zip_uint64_t>(index);
        bool stored = StoredAsIs(item->name);
        if (zip_set_file_compression(archive, i, stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, stored ? 0 : 6) !=
                0 ||
            zip_file_set_dostime(archive, i, kDosTime, kDosDate, 0) != 0 ||
            zip_file_set_external_attributes(archive, i, 0, ZIP_OPSYS_UNIX, kUnixRegularFile) != 0)
            return fail(item->name);
    }
    // A failed zip_close leaves the archive open, so fail can still read its error and discard it.
    if (zip_close(archive) != 0) return fail("closing");
    return true;
}

} // namespace kx::engine
