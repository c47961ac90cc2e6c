#pragma once
// Where the mixer's output goes: blocks of interleaved 48 kHz stereo float samples. Main thread.
#include <cstddef>
#include <memory>
#include <string>

namespace kx::audio {

class AudioSink {
public:
    virtual ~AudioSink() = default;
    virtual void Write(const float* interleaved, size_t frames) = 0;
    // Flushes and closes; further writes are dropped. Also done by the destructor.
    virtual void Close() {}
};

// Writes a WAV file (32-bit float PCM, so what was mixed is what a test reads back). The file's
// header is complete after every block, so a run that is killed still leaves a playable file.
class WavFileSink final : public AudioSink {
public:
    // Null with a reason when the file cannot be created.
    static std::unique_ptr<WavFileSink> Open(const std::string& path, int rate, int channels,
                                             std::string& error);
    ~WavFileSink() override;
    void Write(const float* interleaved, size_t frames) override;
    void Close() override;
    size_t framesWritten() const { return m_frames; }

private:
    explicit WavFileSink(void* file) : m_file(file) {}
    void* m_file; // SNDFILE*
    size_t m_frames = 0;
};

} // namespace kx::audio
