#pragma once
// Where sounds go: the SDL_mixer device, or nowhere (headless, CI, no device). Sources keep their
// own time, so what the game sees (isPlaying, time) is the same with either backend.
#include <deque>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class AudioClip;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    virtual bool hasDevice() const = 0;
    // Starts a voice; returns its id (> 0), or 0 when nothing could be played.
    virtual int Play(const AudioClip& clip, float volume, bool loop) = 0;
    virtual void Stop(int voice) = 0;
    virtual void Pause(int voice) = 0;
    virtual void Resume(int voice) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual bool IsVoicePlaying(int voice) const = 0;
};

// Plays nothing; voices end at once.
class NullAudioBackend final : public AudioBackend {
public:
    const char* name() const override { return "null"; }
    bool hasDevice() const override { return false; }
    int Play(const AudioClip&, float, bool) override { return 0; }
    void Stop(int) override {}
    void Pause(int) override {}
    void Resume(int) override {}
    void SetVolume(int, float) override {}
    bool IsVoicePlaying(int) const override { return false; }
};

// What was asked to play (newest last), whatever the backend; for tests and the automation log.
struct AudioPlayRecord {
    std::string clip;
    float volume = 1;
    bool loop = false;
    bool oneShot = false;
    int frame = 0;
};

class Audio {
public:
    // Opens the SDL_mixer device; on failure logs one line and keeps the null backend. True when open.
    static bool OpenDevice();
    static void UseNullBackend();
    // Closes the device (stops every voice) and goes back to the null backend.
    static void Shutdown();
    static AudioBackend& backend();
    // Tests can put in a backend of their own.
    static void SetBackend(std::unique_ptr<AudioBackend> backend);

    static void Record(AudioPlayRecord r);
    static void Record(std::string_view clip, float volume, bool loop, bool oneShot, int frame);
    static constexpr size_t kRecentPlays = 64;
    static const std::deque<AudioPlayRecord>& recentPlays();
    static void ClearRecentPlays();
};

}  // namespace engine
