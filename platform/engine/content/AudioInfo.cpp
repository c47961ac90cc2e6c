/*
 * Recognises an audio file by its leading bytes and takes its sample rate, channel count and
 * length from the container headers, without decoding sound. ReadAudioInfo picks the WAV or Ogg
 * reader. Both readers walk the file front to back, compare each declared size with the bytes left
 * before reading a body, and give std::nullopt with a reason when the facts cannot be had.
 */
#include "platform/engine/content/AudioInfo.h"

namespace kx::engine {

namespace {

// Assembles the value byte by byte in little-endian order, so neither alignment nor host byte
// order matters. The caller must have checked that four bytes exist at `at`; nothing is tested
// here.
uint32_t U32(std::string_view b, size_t at) {
    auto p = reinterpret_cast<const unsigned char*>(b.data() + at);
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
uint16_t U16(std::string_view b, size_t at) {
    auto p = reinterpret_cast<const unsigned char*>(b.data() + at);
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint64_t U64(std::string_view b, size_t at) {
    return U32(b, at) | uint64_t{U32(b, at + 4)} << 32;
}

std::optional<AudioInfo> ReadWav(std::string_view b, std::string& error) {
    AudioInfo info;
    uint32_t blockAlign = 0;
    bool haveFormat = false;
    // Chunks start after the 12 bytes of RIFF tag, size and WAVE tag that ReadAudioInfo has
    // already checked.
    size_t at = 12;
    while (at + 8 <= b.size()) {
        std::string_view id = b.substr(at, 4);
        uint64_t size = U32(b, at + 4);
        size_t body = at + 8;
        uint64_t available = b.size() - body;
        if (id == "fmt ") {
            if (size < 16 || available < 16) break;
            info.channels = U16(b, body + 2);
            info.frequency = static_cast<int>(U32(b, body + 4));
            // Bytes of one frame over all channels, which turns the data size into frames: 176400
            // bytes at 4 bytes a frame are 44100 frames.
            blockAlign = U16(b, body + 12);
            haveFormat = true;
        } else if (id == "data") {
            // The frame size must be known first, so a data chunk ahead of the format chunk ends
            // in the error below.
            if (!haveFormat) break;
            if (info.channels <= 0 || info.frequency <= 0 || blockAlign == 0) {
                error = "the WAV format chunk is not valid";
                return std::nullopt;
            }
            // A streamed or cut file may declare more than it holds.
            info.samples = (size < available ? size : available) / blockAlign;
            return info;
        }
        // RIFF pads odd-sized chunks to an even length: a body at 20 with size 5 puts the next
        // chunk at 26, not 25.
        at = body + size + (size & 1);
        if (size > available) break;
    }
    error = "the WAV file has no format and data chunks";
    return std::nullopt;
}

// Walks the Ogg pages of the first logical stream: the Vorbis identification header gives
// rate and channels, the last page's granule position the length in samples.
std::optional<AudioInfo> ReadOgg(std::string_view b, std::string& error) {
    AudioInfo info;
    bool haveIdent = false;
    uint32_t serial = 0;
    uint64_t lastGranule = 0;
    size_t at = 0;
    while (at + 27 <= b.size() && b.substr(at, 4) == "OggS") {
        if (b[at + 4] != 0) break;
        uint64_t granule = U64(b, at + 6);
        uint32_t pageSerial = U32(b, at + 14);
        size_t segments = static_cast<unsigned char>(b[at + 26]);
        if (at + 27 + segments > b.size()) break;
        // The body length is the sum of the segment table's bytes, so entries 255, 255 and 10 give
        // 520.
        size_t bodySize = 0;
        for (size_t i = 0; i < segments; ++i)
            bodySize += static_cast<unsigned char>(b[at + 27 + i]);
        size_t body = at + 27 + segments;
        // A page cut off by the end of the file ends the walk, and the length then comes from the
        // whole pages before it.
        if (body + bodySize > b.size()) break;
        if (!haveIdent) {
            // The 30-byte minimum keeps the fixed-offset reads below inside the page body.
            if (bodySize < 30 || b.substr(body, 7) != std::string_view("\x01vorbis", 7) ||
                U32(b, body + 7) != 0) {
                error = "the Ogg stream does not start with a Vorbis identification header";
                return std::nullopt;
            }
            info.channels = static_cast<unsigned char>(b[body + 11]);
            info.frequency = static_cast<int>(U32(b, body + 12));
            if (info.channels == 0 || info.frequency <= 0) {
                error = "the Vorbis identification header is not valid";
                return std::nullopt;
            }
            serial = pageSerial;
            haveIdent = true;
        } else if (pageSerial == serial && granule != ~uint64_t{0}) {
            // An all-ones position means that no packet ends on the page, so it must not replace
            // the last real one.
            lastGranule = granule;
        }
        at = body + bodySize;
    }
    if (!haveIdent) {
        error = "not an Ogg Vorbis stream";
        return std::nullopt;
    }
    info.samples = lastGranule;
    return info;
}

} // namespace

std::optional<AudioInfo> ReadAudioInfo(std::string_view bytes, std::string& error) {
    if (bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "WAVE")
        return ReadWav(bytes, error);
    if (bytes.size() >= 4 && bytes.substr(0, 4) == "OggS") return ReadOgg(bytes, error);
    error = "not a WAV or Ogg Vorbis file";
    return std::nullopt;
}

} // namespace kx::engine
