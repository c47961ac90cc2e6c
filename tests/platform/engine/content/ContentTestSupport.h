#pragma once
// Fixtures for the content tests: a temporary directory, small media files made in memory, and
// waiting for background work by running frames.
#include "tests/platform/engine/EngineTestSupport.h"

#include "platform/engine/content/ImageCodec.h"
#include "tests/support/Files.h"
#include "tests/support/Wait.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>

namespace kx::engine::test {

using kx::test::ReadFile;
using kx::test::WriteFile;

// A fresh temporary directory for a test's content.
class TempDir : public kx::test::TempDir {
public:
    TempDir() : kx::test::TempDir("kxcontent") {}
};

// A PNG filled with one colour.
inline std::string Png(int width, int height, uint32_t rgba = 0xff0000ffu) {
    std::string pixels;
    for (int i = 0; i < width * height; ++i)
        for (int shift : {24, 16, 8, 0})
            pixels += static_cast<char>((rgba >> shift) & 0xff);
    return EncodePng(width, height, pixels);
}

inline void PutLE(std::string& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>(i < 8 ? (value >> (8 * i)) & 0xff : 0);
}

// 16-bit PCM of `frames` silent sample frames.
inline std::string Wav(uint32_t rate, uint16_t channels, uint32_t frames) {
    uint32_t dataSize = frames * channels * 2;
    std::string out = "RIFF";
    PutLE(out, 36 + dataSize, 4);
    out += "WAVEfmt ";
    PutLE(out, 16, 4);
    PutLE(out, 1, 2);
    PutLE(out, channels, 2);
    PutLE(out, rate, 4);
    PutLE(out, rate * channels * 2, 4);
    PutLE(out, channels * 2, 2);
    PutLE(out, 16, 2);
    out += "data";
    PutLE(out, dataSize, 4);
    out.append(dataSize, '\0');
    return out;
}

// An Ogg Vorbis stream's page structure: identification header page, a header page and one
// audio page ending at granule position `samples` (the audio packets are not real Vorbis).
inline std::string Ogg(uint32_t rate, uint8_t channels, uint64_t samples) {
    auto page = [](uint8_t type, uint64_t granule, uint32_t seq, const std::string& body) {
        std::string p = "OggS";
        p += '\0';
        p += static_cast<char>(type);
        PutLE(p, granule, 8);
        PutLE(p, 0x4b58, 4);
        PutLE(p, seq, 4);
        PutLE(p, 0, 4); // CRC, not checked by the reader
        p += static_cast<char>(1);
        p += static_cast<char>(body.size());
        return p + body;
    };
    std::string ident = std::string("\x01vorbis", 7);
    PutLE(ident, 0, 4);
    ident += static_cast<char>(channels);
    PutLE(ident, rate, 4);
    PutLE(ident, 0, 12);
    ident += static_cast<char>(0xb8);
    ident += static_cast<char>(1);
    return page(2, 0, 0, ident) + page(0, 0, 1, std::string("\x03vorbis", 7) + std::string(20, 'c')) +
           page(4, samples, 2, std::string(100, 'a'));
}

// Runs a Python 3 script (for archives our own writer would never produce).
inline void RunPython(const TempDir& dir, const std::string& script) {
    auto file = dir / "make.py";
    WriteFile(file, script);
    std::string command = "cd '" + dir.path().string() + "' && python3 '" + file.string() + "'";
    if (std::system(command.c_str()) != 0) throw std::runtime_error("python3 failed: " + script);
}

// The component types the sample content names (SampleContent.cpp).
void RegisterSampleComponents();

class ContentTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterSampleComponents();
    }
    // Runs frames until done() holds; background work finishes in real time, so this waits
    // for it, bounded, without asserting anything about how long it took.
    template <class Done> void FramesUntil(Done done) {
        ASSERT_TRUE(kx::test::WaitUntil(done, [this] { Frame(); }, std::chrono::seconds(60)))
            << "background work did not finish";
    }

    TempDir dir;
};

} // namespace kx::engine::test
