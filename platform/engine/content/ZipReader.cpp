/*
 * Opens a zip archive from a file or from memory with libzip, checks its directory up front and
 * then gives out entries as strings or files. Both open functions end in Index, which applies the
 * limits and fills m_entries and m_byName; a reader that fails there is not returned. Find uses
 * that index, while Read and CopyTo hold m_mutex because they share one libzip handle, which
 * threads must not use at the same time.
 */
#include "platform/engine/content/ZipReader.h"

#include "platform/engine/content/EntryName.h"

#include <fmt/format.h>
#include <zip.h>

#include <algorithm>
#include <cstdio>

namespace kx::engine {

namespace {

std::string ErrorText(zip_error_t* error) {
    return zip_error_strerror(error);
}

std::string ErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    // The text belongs to the error object, so it is copied before zip_error_fini.
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

} // namespace

// zip_discard writes no changes and, unlike zip_close, cannot fail and leave the handle open.
void ZipReader::Closer::operator()(zip* archive) const {
    zip_discard(archive);
}

std::unique_ptr<ZipReader> ZipReader::OpenFile(const std::filesystem::path& path, std::string& error,
                                               Limits limits) {
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive) {
        error = fmt::format("cannot open {0} as a zip archive: {1}", path.string(), ErrorText(code));
        return nullptr;
    }
    std::unique_ptr<ZipReader> reader(new ZipReader());
    reader->m_zip.reset(archive);
    if (!reader->Index(limits, error)) return nullptr;
    return reader;
}

std::unique_ptr<ZipReader> ZipReader::OpenMemory(std::string bytes, std::string& error, Limits limits) {
    std::unique_ptr<ZipReader> reader(new ZipReader());
    // libzip reads from this buffer without copying it, so the reader takes the bytes first and
    // must keep them as long as the archive is open. The 0 passed below tells libzip not to free
    // them.
    reader->m_memory = std::move(bytes);
    zip_error_t zerror;
    zip_error_init(&zerror);
    zip_source_t* source =
        zip_source_buffer_create(reader->m_memory.data(), reader->m_memory.size(), 0, &zerror);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zerror) : nullptr;
    if (!archive) {
        error = "not a zip archive: " + ErrorText(&zerror);
        // A successful open takes over the source; after a failed one it still belongs to the
        // caller.
        if (source) zip_source_free(source);
        zip_error_fini(&zerror);
        return nullptr;
    }
    zip_error_fini(&zerror);
    reader->m_zip.reset(archive);
    if (!reader->Index(limits, error)) return nullptr;
    return reader;
}

ZipReader::~ZipReader() = default;

bool ZipReader::Index(Limits limits, std::string& error) {
    m_limits = limits;
    zip_int64_t count = zip_get_num_entries(m_zip.get(), 0);
    // Checked before the reserve, so a huge declared count allocates nothing.
    if (count < 0 || static_cast<uint64_t>(count) > limits.maxEntries) {
        error =
            fmt::format("the archive declares {0} entries (at most {1} allowed)", count, limits.maxEntries);
        return false;
    }
    m_entries.reserve(static_cast<size_t>(count));
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        // The raw flag returns names as stored, without conversion. The valid bits tell which
        // fields libzip filled in.
        if (zip_stat_index(m_zip.get(), i, ZIP_FL_ENC_RAW, &st) != 0 || !(st.valid & ZIP_STAT_NAME) ||
            !(st.valid & ZIP_STAT_SIZE)) {
            error = fmt::format("entry {0} cannot be read: {1}", i, zip_strerror(m_zip.get()));
            return false;
        }
        std::string_view name = st.name;
        if (!IsSafeEntryName(name)) {
            error = fmt::format("unsafe entry name \"{0}\"", name);
            return false;
        }
        // Directories are left out of the index but count towards maxEntries. An entry's archive
        // index can therefore differ from its place in m_entries.
        if (name.back() == '/') continue;
        if (st.size > limits.maxEntrySize) {
            error = fmt::format("entry \"{0}\" declares {1} bytes (at most {2} allowed)", name, st.size,
                                limits.maxEntrySize);
            return false;
        }
        // Integer division rounds down: with a maxRatio of 100, 1009 bytes from 10 give 100 and
        // pass, while 1010 give 101 and fail. The max avoids dividing by zero.
        if (st.size >= limits.ratioCheckedFrom && (st.valid & ZIP_STAT_COMP_SIZE) &&
            st.size / std::max<zip_uint64_t>(st.comp_size, 1) > limits.maxRatio) {
            error = fmt::format("entry \"{0}\" inflates from {1} to {2} bytes (more than {3} times)", name,
                                st.comp_size, st.size, limits.maxRatio);
            return false;
        }
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
            error = fmt::format("entry \"{0}\" is encrypted", name);
            return false;
        }
        m_entries.push_back({std::string(name), st.size, i});
    }
    m_byName.reserve(m_entries.size());
    for (size_t i = 0; i < m_entries.size(); ++i) {
        // A second entry of the same name rejects the archive, since a lookup by name would be
        // ambiguous.
        if (!m_byName.emplace(m_entries[i].name, i).second) {
            error = fmt::format("duplicate entry \"{0}\"", m_entries[i].name);
            return false;
        }
    }
    return true;
}

// The pointer leads into m_entries and is valid only while the reader lives.
const ZipReader::Entry* ZipReader::Find(std::string_view name) const {
    auto it = m_byName.find(name);
    return it == m_byName.end() ? nullptr : &m_entries[it->second];
}

std::optional<std::string> ZipReader::Read(std::string_view name, std::string* error,
                                           uint64_t maxBytes) const {
    const Entry* entry = Find(name);
    if (!entry) {
        if (error) *error = fmt::format("no entry \"{0}\"", name);
        return std::nullopt;
    }
    return Read(*entry, error, maxBytes);
}

std::optional<std::string> ZipReader::Read(const Entry& entry, std::string* error, uint64_t maxBytes) const {
    auto fail = [&](std::string_view why) -> std::optional<std::string> {
        if (error) *error = fmt::format("entry \"{0}\" cannot be read: {1}", entry.name, why);
        return std::nullopt;
    };
    // Checked before the buffer for the whole entry is allocated.
    if (entry.size > maxBytes)
        return fail(fmt::format("it holds {0} bytes, more than the {1} allowed for it", entry.size, maxBytes));
    // Also covers the error texts, which belong to the shared handle.
    std::lock_guard lock(m_mutex);
    zip_file_t* file = zip_fopen_index(m_zip.get(), entry.index, 0);
    if (!file) return fail(zip_strerror(m_zip.get()));
    std::string bytes(entry.size, '\0');
    // For an entry of 5 bytes, got 5 and tail 0 succeed; got 3 skips the tail read and fails the
    // length check below.
    zip_int64_t got = entry.size ? zip_fread(file, bytes.data(), entry.size) : 0;
    char extra;
    // Reading past the declared length finishes the CRC check (or finds surplus data).
    zip_int64_t tail = got == static_cast<zip_int64_t>(entry.size) ? zip_fread(file, &extra, 1) : 0;
    // Copied before zip_fclose, which frees the text.
    std::string why = got < 0 || tail < 0 ? zip_file_strerror(file) : "";
    zip_fclose(file);
    if (!why.empty()) return fail(why);
    if (got != static_cast<zip_int64_t>(entry.size) || tail != 0)
        return fail("length differs from the declared size");
    return bytes;
}

} // namespace kx::engine

namespace kx::engine {

// Streams the entry in chunks of 64 KiB into a ".part" file and renames it at the end, so a failed
// copy leaves an existing target as it was.
bool ZipReader::CopyTo(const Entry& entry, const std::filesystem::path& target, std::string* error,
                       uint64_t maxBytes) const {
    auto fail = [&](std::string_view why) {
        if (error) *error = fmt::format("entry \"{0}\" cannot be copied to {1}: {2}", entry.name,
                                        target.string(), why);
        return false;
    };
    if (entry.size > maxBytes)
        return fail(fmt::format("it holds {0} bytes, more than the {1} allowed for it", entry.size, maxBytes));
    std::error_code ec;
    std::filesystem::create_directories(target.parent_path(), ec);
    const std::filesystem::path part = target.string() + ".part";
    std::FILE* out = std::fopen(part.c_str(), "wb");
    if (!out) return fail(fmt::format("cannot write {0}", part.string()));
    std::string why;
    {
        std::lock_guard lock(m_mutex);
        zip_file_t* file = zip_fopen_index(m_zip.get(), entry.index, 0);
        if (!file) {
            why = zip_strerror(m_zip.get());
        } else {
            char chunk[64 * 1024];
            uint64_t total = 0;
            while (why.empty()) {
                zip_int64_t got = zip_fread(file, chunk, sizeof chunk);
                if (got < 0) why = zip_file_strerror(file);
                // Reading on until 0 also lets libzip finish its CRC check.
                if (got <= 0) break;
                total += static_cast<uint64_t>(got);
                // Tested before writing, so no more than the declared size reaches the disk.
                if (total > entry.size)
                    why = "length differs from the declared size";
                else if (std::fwrite(chunk, 1, static_cast<size_t>(got), out) != static_cast<size_t>(got))
                    why = fmt::format("cannot write {0}", part.string());
            }
            if (why.empty() && total != entry.size) why = "length differs from the declared size";
            zip_fclose(file);
        }
    }
    // Closing can flush the last data and fail. An earlier cause is kept, and the file is closed
    // before it is renamed or removed.
    if (std::fclose(out) != 0 && why.empty()) why = fmt::format("cannot write {0}", part.string());
    if (why.empty()) {
        std::filesystem::rename(part, target, ec);
        if (ec) why = ec.message();
    }
    // Catches a failure of any step above, the rename included, so no partial file is left behind
    // on purpose.
    if (!why.empty()) {
        std::filesystem::remove(part, ec);
        return fail(why);
    }
    return true;
}

} // namespace kx::engine
