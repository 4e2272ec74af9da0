/*
 * Plays sounds through SDL_mixer behind the AudioBackend interface, and holds the one backend in
 * use plus a short log of recent plays. The null backend is the starting point; OpenDevice swaps
 * in an SDL one only once it has opened. Play decodes a clip on first use, takes a free channel
 * and returns a voice id, which the later calls turn back into a channel. Replacing the backend
 * destroys the old one, which halts its voices and closes its device.
 */
#include "engine/audio/AudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Raised before use, so ids start at 1 and the owner 0 of a clip not yet decoded matches no
// backend.
int g_nextBackendId = 0;

// alsa-lib prints every failed step of its device search on stderr (eight lines on a machine
// without a sound card) through its error handler; the one warning OpenDevice logs says it all.
// The library is the one SDL loads for its ALSA driver, so the handler set here is the one SDL's
// calls meet; the library stays loaded for that. Without alsa-lib nothing is needed.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsaErrors() {
    // Runs once per process; a missing library or symbol also counts as done, so later Open calls
    // do not search again.
    static const bool done = [] {
        void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!lib) return true;
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        auto set = reinterpret_cast<int (*)(Handler)>(dlsym(lib, "snd_lib_error_set_handler"));
        if (set) set(&IgnoreAlsaError);
        return true;
    }();
    (void)done;
}

// One mixer channel per voice; channels grow when every one is busy.
class SdlMixerBackend final : public AudioBackend {
public:
    SdlMixerBackend() : id_(++g_nextBackendId) {}
    ~SdlMixerBackend() override {
        // After a failed Open there is nothing to undo, because Open gives the audio subsystem
        // back itself.
        if (!open_) return;
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool Open(std::string& error) {
        QuietAlsaErrors();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = SDL_GetError();
            return false;
        }
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            error = Mix_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        open_ = true;
        // Sized by the count the mixer really allocated; 0 marks a channel that has had no voice
        // yet.
        tokens_.assign(static_cast<size_t>(Mix_AllocateChannels(16)), 0);
        return true;
    }

    const char* name() const override { return "sdl_mixer"; }
    bool hasDevice() const override { return true; }

    int Play(const AudioClip& clip, float volume, bool loop) override {
        Mix_Chunk* chunk = ChunkFor(clip);
        if (!chunk) return 0;
        int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        // No free channel: the count doubles from 16 to 32, 64 and so on up to 1024, where a
        // further sound is dropped with 0. Voices already playing keep their channels and tokens.
        if (ch < 0) {
            int n = Mix_AllocateChannels(-1);
            if (n >= kMaxChannels) return 0;
            tokens_.resize(static_cast<size_t>(Mix_AllocateChannels(n * 2)), 0);
            ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
            if (ch < 0) return 0;
        }
        // Volume belongs to the channel and outlasts the sound, so each new voice must set its
        // own.
        Mix_Volume(ch, ToMix(volume));
        // Packs the channel and a running serial into one id: serial 3 on channel 5 gives 3 * 1024
        // + 5 + 1 = 3078. The + 1 keeps ids above 0 even when the serial wraps to 0, and the wrap
        // keeps the largest id at 102400000, inside an int.
        const int voice = (++serial_ % 100000) * kMaxChannels + ch + 1;
        tokens_[static_cast<size_t>(ch)] = voice;
        return voice;
    }
    void Stop(int voice) override {
        if (int ch = Channel(voice); ch >= 0) Mix_HaltChannel(ch);
    }
    void Pause(int voice) override {
        if (int ch = Channel(voice); ch >= 0) Mix_Pause(ch);
    }
    void Resume(int voice) override {
        if (int ch = Channel(voice); ch >= 0) Mix_Resume(ch);
    }
    void SetVolume(int voice, float volume) override {
        if (int ch = Channel(voice); ch >= 0) Mix_Volume(ch, ToMix(volume));
    }
    bool IsVoicePlaying(int voice) const override {
        int ch = Channel(voice);
        return ch >= 0 && Mix_Playing(ch) != 0;
    }

private:
    static constexpr int kMaxChannels = 1024;
    static int ToMix(float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }

    // Undoes the packing in Play: 3078 gives (3078 - 1) % 1024 = 5. The token must match as well,
    // so an id kept after its channel was reused yields -1 and cannot touch the newer sound.
    int Channel(int voice) const {
        if (voice <= 0) return -1;
        int ch = (voice - 1) % kMaxChannels;
        if (static_cast<size_t>(ch) >= tokens_.size() || tokens_[static_cast<size_t>(ch)] != voice) return -1;
        return ch;
    }

    Mix_Chunk* ChunkFor(const AudioClip& clip) {
        auto& d = clip.decoded();
        // A chunk made by another backend instance is not reused; the bytes are decoded again and
        // the new chunk replaces it.
        if (d.owner == id_ && d.handle) return static_cast<Mix_Chunk*>(d.handle.get());
        if (clip.data().empty()) return nullptr;
        SDL_RWops* rw = SDL_RWFromConstMem(clip.data().data(), static_cast<int>(clip.data().size()));
        // The 1 makes the mixer close rw itself, also when decoding fails.
        Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (!chunk) {
            Debug::LogWarning("Audio: cannot decode " + clip.name() + ": " + Mix_GetError());
            return nullptr;
        }
        d.owner = id_;
        d.handle = std::shared_ptr<void>(chunk, [](void* c) { Mix_FreeChunk(static_cast<Mix_Chunk*>(c)); });
        return chunk;
    }

    int id_;
    bool open_ = false;
    int serial_ = 0;
    std::vector<int> tokens_;  // voice id per channel
};

std::unique_ptr<AudioBackend>& Current() {
    static std::unique_ptr<AudioBackend> b = std::make_unique<NullAudioBackend>();
    return b;
}

std::deque<AudioPlayRecord>& Plays() {
    static std::deque<AudioPlayRecord> d;
    return d;
}
}  // namespace

bool Audio::OpenDevice() {
    if (Current()->hasDevice()) return true;
    auto sdl = std::make_unique<SdlMixerBackend>();
    std::string error;
    if (!sdl->Open(error)) {
        const std::string warning = "Audio: no sound device (" + error + "); sounds are silent";
        Debug::LogWarning(warning);
        // The one line a player starting the game from a terminal sees about it.
        if (!Debug::StdoutEnabled()) std::fprintf(stderr, "%s\n", Debug::FormatLine(LogType::Warning, warning).c_str());
        return false;
    }
    Current() = std::move(sdl);
    return true;
}

void Audio::UseNullBackend() { Current() = std::make_unique<NullAudioBackend>(); }
void Audio::Shutdown() { UseNullBackend(); }
AudioBackend& Audio::backend() { return *Current(); }
void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    // Null is turned into a null backend, so backend() can dereference without a check.
    Current() = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

void Audio::Record(AudioPlayRecord r) { Record(r.clip, r.volume, r.loop, r.oneShot, r.frame); }

void Audio::Record(std::string_view clip, float volume, bool loop, bool oneShot, int frame) {
    auto& d = Plays();
    if (d.size() < kRecentPlays) {
        d.push_back({std::string(clip), volume, loop, oneShot, frame});
        return;
    }
    // Full: the oldest record becomes the newest, its storage reused (plays happen all the time).
    while (d.size() > kRecentPlays) d.pop_front();
    std::rotate(d.begin(), d.begin() + 1, d.end());
    AudioPlayRecord& r = d.back();
    r.clip.assign(clip);
    r.volume = volume;
    r.loop = loop;
    r.oneShot = oneShot;
    r.frame = frame;
}
const std::deque<AudioPlayRecord>& Audio::recentPlays() { return Plays(); }
void Audio::ClearRecentPlays() { Plays().clear(); }

}  // namespace engine
