/*
 * Plays a main clip and overlapping one-shots, timing every voice by the unscaled clock instead of
 * asking the backend. Play and PlayOneShot note a start time and a length, start a backend voice
 * and enlist the source in a shared list. At the end of each frame SyncAll walks that list,
 * retires voices whose time is up, passes on volume changes and drops idle sources. Timing
 * therefore works the same when the backend returns voice id 0.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Time.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/runtime/FrameLoop.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(AudioSource, "engine::AudioSource");
ENGINE_REGISTER_COMPONENT(AudioListener, "engine::AudioListener");

namespace {
// Sources with voices, for the per-frame volume sync.
std::vector<AudioSource*> g_sources;

// Installs the frame system during static initialization, so no other code has to do it first.
const bool kInstalled = (AudioSource::InstallSystem(), true);
}  // namespace

void AudioSource::InstallSystem() {
    static int token = 0;
    // A repeated call replaces the earlier system, so the sync does not run twice a frame.
    if (token) FrameLoop::RemoveSystem(token);
    token = FrameLoop::AddSystem(FramePhase::EndOfFrame, [] { AudioSource::SyncAll(); }, 100);
}

AudioSource::~AudioSource() {
    Stop();
    // The slot is cleared, not erased, because erasing would shift the sources behind it and make
    // their slot_ wrong; SyncAll closes the gap later.
    if (slot_ >= 0 && static_cast<size_t>(slot_) < g_sources.size()) g_sources[static_cast<size_t>(slot_)] = nullptr;
}

void AudioSource::Reflect(FieldVisitor& v) {
    v.Field("clip", clip);
    v.Field("volume", volume);
    v.Field("pitch", pitch);
    v.Field("loop", loop);
    v.Field("mute", mute);
    v.Field("playOnAwake", playOnAwake);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

// While paused the clock stands at pausedAt_, so voices do not age or expire.
double AudioSource::Now() const { return paused_ ? pausedAt_ : Time::unscaledTimeAsDouble(); }

double AudioSource::Elapsed(const Voice& v) const { return Now() - v.start; }

bool AudioSource::Alive(const Voice& v) const { return v.loop || Elapsed(v) < v.length; }

float AudioSource::EffectiveVolume(float scale) const {
    // The product is clamped: volume 0.8 with scale 2 and listener volume 1 gives 1.6, played as
    // 1. Mute only silences; the voice's time runs on.
    return mute ? 0.0f : std::clamp(volume * scale * AudioListener::volume, 0.0f, 1.0f);
}

void AudioSource::Enlist() {
    // A slot of 0 or more means the source is already listed; a second entry would sync it twice.
    if (slot_ >= 0) return;
    slot_ = static_cast<int>(g_sources.size());
    g_sources.push_back(this);
}

// Seconds of real time a clip lasts: 2 seconds at pitch 2 or -2 take 1. Pitch 0 gives infinity, so
// such a voice does not run out.
static double PlayLength(const AudioClip& c, float pitch) {
    const double p = std::fabs(pitch);
    return p > 0 ? c.length() / p : std::numeric_limits<double>::infinity();
}

void AudioSource::Play() {
    if (!clip) return;
    if (mainActive_) Audio::backend().Stop(main_.id);
    paused_ = false;
    main_ = Voice{};
    main_.start = Time::unscaledTimeAsDouble();
    main_.length = PlayLength(*clip, pitch);
    main_.loop = loop;
    main_.lastVolume = EffectiveVolume(1);
    main_.id = Audio::backend().Play(*clip, main_.lastVolume, loop);
    mainActive_ = true;
    Audio::Record(clip->name(), main_.lastVolume, loop, false, Time::frameCount());
    Enlist();
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& shot, float volumeScale) {
    if (!shot) return;
    // The pause flag stops the clock for the whole source, so a new shot first resumes everything
    // else.
    if (paused_) UnPause();
    std::erase_if(oneShots_, [this](const Voice& v) { return !Alive(v); });
    Voice v;
    v.start = Time::unscaledTimeAsDouble();
    v.length = PlayLength(*shot, pitch);
    v.volumeScale = volumeScale;
    v.lastVolume = EffectiveVolume(volumeScale);
    v.id = Audio::backend().Play(*shot, v.lastVolume, false);
    oneShots_.push_back(v);
    Audio::Record(shot->name(), v.lastVolume, false, true, Time::frameCount());
    Enlist();
}

void AudioSource::Stop() {
    auto& b = Audio::backend();
    if (mainActive_) b.Stop(main_.id);
    for (auto& v : oneShots_) b.Stop(v.id);
    mainActive_ = false;
    oneShots_.clear();
    paused_ = false;
}

void AudioSource::Pause() {
    if (paused_ || !isPlaying()) return;
    auto& b = Audio::backend();
    if (mainActive_) b.Pause(main_.id);
    for (auto& v : oneShots_) b.Pause(v.id);
    pausedAt_ = Time::unscaledTimeAsDouble();
    paused_ = true;
}

void AudioSource::UnPause() {
    if (!paused_) return;
    // Starts move forward by the length of the pause: start 9, paused at 10, resumed at 14 gives
    // start 13, and the elapsed time is still 1.
    const double shift = Time::unscaledTimeAsDouble() - pausedAt_;
    auto& b = Audio::backend();
    if (mainActive_) {
        main_.start += shift;
        b.Resume(main_.id);
    }
    for (auto& v : oneShots_) {
        v.start += shift;
        b.Resume(v.id);
    }
    paused_ = false;
}

bool AudioSource::isPlaying() const {
    if (paused_) return false;
    if (mainActive_ && Alive(main_)) return true;
    for (auto& v : oneShots_)
        if (Alive(v)) return true;
    return false;
}

float AudioSource::time() const {
    if (!mainActive_ || !clip) return 0;
    double t = Elapsed(main_) * std::fabs(pitch);
    const double len = clip->length();
    // A loop wraps: 5 seconds into a 2 second clip at pitch 1 reads 1.
    if (main_.loop && len > 0) t = std::fmod(t, len);
    else if (t >= len) return 0;  // finished: back at the start
    return static_cast<float>(t);
}

void AudioSource::SetTime(float seconds) {
    if (!mainActive_ || !clip) return;
    const double p = std::fabs(pitch);
    // Moves the start back so that time() reads the wanted value: 3 seconds at pitch 2 puts it 1.5
    // seconds ago.
    main_.start = Now() - (p > 0 ? seconds / p : 0);
}

void AudioSource::Sync() {
    auto& b = Audio::backend();
    if (mainActive_ && !Alive(main_)) {
        b.Stop(main_.id);
        mainActive_ = false;
    }
    std::erase_if(oneShots_, [this](const Voice& v) { return !Alive(v); });
    if (!b.hasDevice()) return;
    auto sync = [&](Voice& v) {
        float vol = EffectiveVolume(v.volumeScale);
        // Calls the backend only when the volume differs from the last one sent.
        if (vol != v.lastVolume) b.SetVolume(v.id, vol), v.lastVolume = vol;
    };
    if (mainActive_) sync(main_);
    for (auto& v : oneShots_) sync(v);
}

void AudioSource::SyncAll() {
    size_t w = 0;
    for (size_t r = 0; r < g_sources.size(); ++r) {
        AudioSource* s = g_sources[r];
        if (!s) continue;
        s->Sync();
        // Slot -1 lets the next Play enlist the source again.
        if (!s->mainActive_ && s->oneShots_.empty()) {
            s->slot_ = -1;
            continue;
        }
        // Live sources slide down over gaps in the same pass: A, null, C becomes A, C, with C's
        // slot_ changed from 2 to 1.
        s->slot_ = static_cast<int>(w);
        g_sources[w++] = s;
    }
    g_sources.resize(w);
}

}  // namespace engine
