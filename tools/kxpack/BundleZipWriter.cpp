/*
 * Packs files into a new zip archive through libzip, with order, time and attributes fixed.
 * Entries are sorted and an old archive is removed; then each file is read into memory and
 * attached, and zip_close does the writing. A runtime_error after the archive is opened discards
 * it and is thrown again with the bundle's path.
 */
#include "tools/kxpack/BundleZipWriter.h"

#include <zip.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace kx::kxpack {

namespace {

// 1980-01-01 00:00 local time is the earliest a zip header holds; a later fixed moment avoids
// time-zone underflow.
constexpr time_t kFixedTime = 315532800 + 86400;

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("Unable to read " + file.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Returns a copy, since libzip's text belongs to the archive and is gone after zip_discard.
std::string ZipError(zip_t* archive) {
    return zip_error_strerror(zip_get_error(archive));
}

} // namespace

void BundleZipWriter::Write(const std::filesystem::path& bundlePath, std::vector<Entry> entries) {
    std::ranges::sort(entries, {}, &Entry::assetPath);
    std::filesystem::create_directories(bundlePath.parent_path());
    std::filesystem::remove(bundlePath);
    int code = 0;
    zip_t* archive = zip_open(bundlePath.string().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) throw std::runtime_error("Unable to create bundle " + bundlePath.string());
    // libzip reads the buffers at zip_close, so they must outlive the archive's writing.
    std::vector<std::string> contents;
    // Growing the vector would move its strings, and a short string keeps its bytes inside the
    // object, so pointers already given to libzip would dangle.
    contents.reserve(entries.size());
    try {
        for (const auto& entry : entries) {
            contents.push_back(ReadFile(entry.file));
            const auto& bytes = contents.back();
            // The final 0 tells libzip not to free the bytes, which contents owns.
            zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
            if (!source) throw std::runtime_error(ZipError(archive));
            zip_int64_t index = zip_file_add(archive, entry.assetPath.c_str(), source, ZIP_FL_ENC_UTF_8);
            if (index < 0) {
                // zip_file_add takes over the source only when it succeeds, so after a failure it
                // is freed here.
                zip_source_free(source);
                throw std::runtime_error(ZipError(archive));
            }
            auto i = static_cast<zip_uint64_t>(index);
            // The mode 0100644 is a regular file with rw-r--r--; zip keeps Unix modes in the upper
            // 16 bits of the attributes.
            if (zip_file_set_mtime(archive, i, kFixedTime, 0) != 0 ||
                zip_set_file_compression(archive, i, ZIP_CM_DEFLATE, 9) != 0 ||
                zip_file_set_external_attributes(archive, i, 0, ZIP_OPSYS_UNIX, 0100644u << 16) != 0)
                throw std::runtime_error(ZipError(archive));
        }
        if (zip_close(archive) != 0) throw std::runtime_error(ZipError(archive));
    } catch (const std::runtime_error& e) {
        // A failed zip_close leaves the archive open, so it needs discarding just as after an
        // earlier error.
        zip_discard(archive);
        throw std::runtime_error("Unable to write bundle " + bundlePath.string() + ": " + e.what());
    }
}

} // namespace kx::kxpack
