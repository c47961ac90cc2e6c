/*
 * Decodes sound files held in memory into float samples and shares the result between users of the
 * same clip file. ClipData looks in a process-wide cache first and calls DecodeAudio on a miss,
 * which feeds libsndfile through the callbacks below. The cache has no lock, so ClipData must stay
 * on one thread.
 */
#include "platform/audio/AudioData.h"

#include "platform/engine/content/AudioClip.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace kx::audio {

namespace {

// libsndfile's virtual I/O over a byte string.
struct Reader {
    std::string_view bytes;
    sf_count_t at = 0;
};

sf_count_t Length(void* user) {
    return static_cast<sf_count_t>(static_cast<Reader*>(user)->bytes.size());
}
sf_count_t Seek(sf_count_t offset, int whence, void* user) {
    auto* r = static_cast<Reader*>(user);
    const sf_count_t size = static_cast<sf_count_t>(r->bytes.size());
    sf_count_t to = whence == SEEK_SET ? offset : whence == SEEK_CUR ? r->at + offset : size + offset;
    // Keeps the position within 0 and size, so Read never computes a negative remainder. In 100
    // bytes, SEEK_END with -10 gives 90 and with +10 gives 100.
    r->at = std::clamp<sf_count_t>(to, 0, size);
    return r->at;
}
sf_count_t Read(void* out, sf_count_t count, void* user) {
    auto* r = static_cast<Reader*>(user);
    const sf_count_t left = static_cast<sf_count_t>(r->bytes.size()) - r->at;
    const sf_count_t n = std::clamp<sf_count_t>(count, 0, left);
    std::memcpy(out, r->bytes.data() + r->at, static_cast<size_t>(n));
    r->at += n;
    return n;
}
// The file is opened for reading only; this just fills the callback table.
sf_count_t Write(const void*, sf_count_t, void*) {
    return 0;
}
sf_count_t Tell(void* user) {
    return static_cast<Reader*>(user)->at;
}

// Longer than any clip a game ships; a header claiming more is not believed.
constexpr sf_count_t kMaxFrames = sf_count_t(48000) * 60 * 30;

// The weak pointer lets the clip's file die; the samples stay until a later ClipData call drops
// the entry.
struct CacheEntry {
    std::weak_ptr<const std::string> file;
    AudioDataPtr data;
};

std::vector<CacheEntry>& Cache() {
    static std::vector<CacheEntry> cache;
    return cache;
}

} // namespace

AudioDataPtr DecodeAudio(std::string_view bytes, std::string& error) {
    Reader reader{bytes};
    SF_VIRTUAL_IO io{&Length, &Seek, &Read, &Write, &Tell};
    SF_INFO info{};
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &reader);
    if (!file) {
        error = sf_strerror(nullptr);
        return nullptr;
    }
    auto data = std::make_shared<AudioData>();
    data->rate = info.samplerate;
    data->channels = info.channels;
    // Tested before the resize, so a header's false frame count cannot cause a huge allocation.
    bool ok = info.channels > 0 && info.samplerate > 0 && info.frames > 0 && info.frames <= kMaxFrames;
    if (ok) {
        data->samples.resize(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
        const sf_count_t got = sf_readf_float(file, data->samples.data(), info.frames);
        // A damaged stream decodes as far as it goes; nothing at all means it does not decode.
        data->samples.resize(static_cast<size_t>(std::max<sf_count_t>(got, 0)) *
                             static_cast<size_t>(info.channels));
        // A shortened decode is accepted only if libsndfile reports no error.
        ok = got > 0 && sf_error(file) == SF_ERR_NO_ERROR;
        if (!ok) error = got > 0 ? sf_strerror(file) : "no audio frames could be decoded";
    } else {
        error = "no audio frames";
    }
    sf_close(file);
    if (!ok) return nullptr;
    return data;
}

AudioDataPtr ClipData(const engine::AudioClip& clip, std::string& error) {
    const std::shared_ptr<const std::string>& file = clip.bytes();
    if (!file) {
        error = "the clip carries no sound file";
        return nullptr;
    }
    auto& cache = Cache();
    std::erase_if(cache, [](const CacheEntry& e) { return e.file.expired(); });
    // Matches by pointer, not content: equal bytes in two separate strings are decoded twice.
    for (const CacheEntry& e : cache)
        if (e.file.lock() == file) return e.data;
    AudioDataPtr data = DecodeAudio(*file, error);
    // Failures are not cached, so a bad file is tried again on each call.
    if (data) cache.push_back({file, data});
    return data;
}

} // namespace kx::audio
