#pragma once
// Sound sources and the listener. A source keeps its own clock in unscaled game time, so
// isPlaying and time follow the clip's length with or without a sound device.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"

namespace engine {

class AudioSource : public Behaviour {
public:
    AudioSource() = default;
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;
    float volume = 1;
    float pitch = 1;  // speeds the clock; the SDL_mixer device plays at pitch 1
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;

    // "clip", "volume", "pitch", "loop", "mute", "playOnAwake".
    void Reflect(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    // Plays `clip` from the start (a clip already playing restarts).
    void Play();
    // Layers a clip over whatever plays; isPlaying stays true until it ends too.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);
    void Stop();
    void Pause();
    void UnPause();

    bool isPlaying() const;
    // Seconds into the clip.
    float time() const;
    void SetTime(float seconds);

    // Brings device volumes in line with the fields (the frame loop calls it once a frame).
    static void SyncAll();
    // Adds the per-frame sync to the frame loop (again after FrameLoop::ResetSystems).
    static void InstallSystem();

private:
    struct Voice {
        int id = 0;
        double start = 0;     // unscaled time when it (virtually) began
        double length = 0;    // seconds of play at the pitch it started with
        float volumeScale = 1;
        bool loop = false;
        float lastVolume = -1;
    };
    double Now() const;
    double Elapsed(const Voice& v) const;
    bool Alive(const Voice& v) const;
    float EffectiveVolume(float scale) const;
    void Enlist();
    void Sync();

    Voice main_;
    bool mainActive_ = false;
    std::vector<Voice> oneShots_;
    bool paused_ = false;
    double pausedAt_ = 0;
    int slot_ = -1;
};

// Hears the scene; carries the master volume.
class AudioListener : public Behaviour {
public:
    static inline float volume = 1;
};

}  // namespace engine
