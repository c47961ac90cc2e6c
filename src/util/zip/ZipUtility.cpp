/*
 * Reads a zip archive held in memory and joins the inflated contents of its named entries into one
 * string. Opening and reading run inside a logged call, and each failure leaves it as an
 * exception; because the output string lives outside that call, whatever was appended before the
 * failure is still returned. Crossing the output bound travels the same way, but also sets a flag
 * for the caller.
 */
#include "src/util/zip/ZipUtility.h"

#include "platform/engine/Exceptions.h"
#include "platform/engine/RunLogged.h"

#include <zip.h>

#include <memory>
#include <stdexcept>

namespace kx {
namespace {

constexpr size_t CHUNK = 8192;

struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// Copies the message before throwing, since the error may belong to an archive or entry that
// unwinding closes.
[[noreturn]] void Fail(zip_error_t* error) {
    std::string text = zip_error_strerror(error);
    throw FormatException(text);
}

// A type of its own lets ReadZipStream tell the bound from damaged data.
struct OutputExceeded : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void ReadEntries(zip_t* archive, std::string& output, size_t maxOutput) {
    zip_int64_t count = zip_get_num_entries(archive, 0);
    char chunk[CHUNK];
    for (zip_int64_t index = 0; index < count; ++index) {
        const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(index), ZIP_FL_ENC_RAW);
        if (!name) Fail(zip_get_error(archive));
        if (*name == '\0') continue;
        std::unique_ptr<zip_file_t, EntryCloser> entry(
            zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0));
        if (!entry) Fail(zip_get_error(archive));
        while (true) {
            zip_int64_t read = zip_fread(entry.get(), chunk, CHUNK);
            if (read < 0) Fail(zip_file_get_error(entry.get()));
            if (read == 0) break;
            // Checked before appending, so the crossing chunk is dropped whole: with a bound of
            // 10000, a first chunk of 8192 stays and a second full one ends the reading at 8192
            // bytes.
            if (output.size() + static_cast<size_t>(read) > maxOutput) {
                throw OutputExceeded("content exceeds " + std::to_string(maxOutput) + " bytes");
            }
            output.append(chunk, static_cast<size_t>(read));
        }
    }
}

} // namespace

std::string ZipUtility::ParseZipStream(std::string_view ZipByte, size_t maxOutput) {
    return ReadZipStream(ZipByte, maxOutput).content;
}

ZipUtility::StreamResult ZipUtility::ReadZipStream(std::string_view ZipByte, size_t maxOutput) {
    StreamResult result;
    std::string& output = result.content;
    zip_error_t error;
    zip_error_init(&error);
    engine::RunLogged(engine::LogType::Log, "ParseZipStream 解压失败", [&] {
        // The 0 leaves the bytes owned by the caller; the archive reads them in place and is
        // closed before this call returns.
        zip_source_t* source = zip_source_buffer_create(ZipByte.data(), ZipByte.size(), 0, &error);
        if (!source) Fail(&error);
        std::unique_ptr<zip_t, ArchiveCloser> archive(zip_open_from_source(source, ZIP_RDONLY, &error));
        if (!archive) {
            // Only a successful open takes over the source, so a failed one must free it here.
            zip_source_free(source);
            Fail(&error);
        }
        try {
            ReadEntries(archive.get(), output, maxOutput);
        } catch (const OutputExceeded&) {
            result.exceeded = true;
            throw;
        }
    });
    zip_error_fini(&error);
    return result;
}

} // namespace kx
