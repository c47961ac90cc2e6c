/*
 * Stores float samples as a WAV file through libsndfile; Open creates the handle, and Close nulls
 * it so that later writes and a second close, such as the destructor's, do nothing.
 */
#include "platform/audio/AudioSink.h"

#include <sndfile.h>

namespace kx::audio {

std::unique_ptr<WavFileSink> WavFileSink::Open(const std::string& path, int rate, int channels,
                                               std::string& error) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) {
        // No handle exists after a failed open, so null asks for the library's own last error.
        error = sf_strerror(nullptr);
        return nullptr;
    }
    sf_command(file, SFC_SET_UPDATE_HEADER_AUTO, nullptr, SF_TRUE);
    return std::unique_ptr<WavFileSink>(new WavFileSink(file));
}

WavFileSink::~WavFileSink() {
    Close();
}

void WavFileSink::Write(const float* interleaved, size_t frames) {
    if (!m_file) return;
    // Counts the frames the library reports as written, which can be fewer than requested.
    m_frames += static_cast<size_t>(
        sf_writef_float(static_cast<SNDFILE*>(m_file), interleaved, static_cast<sf_count_t>(frames)));
}

void WavFileSink::Close() {
    if (!m_file) return;
    sf_close(static_cast<SNDFILE*>(m_file));
    m_file = nullptr;
}

} // namespace kx::audio
