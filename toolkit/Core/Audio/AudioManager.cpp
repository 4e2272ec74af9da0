/*
 * Plays music on one dedicated source and effects on a fixed pool, through static calls that
 * forward to a single shared object. A play call resolves a path through the clip cache, picks a
 * source, fills in its settings, starts it through AudioSourceOptions and returns a handle, which
 * is also registered under a caller key so that later stop calls can find it. Music lists instead
 * run as a coroutine on the music source. Calls that start or cache sound build the service on
 * demand, while the mute, query and stop calls leave a missing service missing.
 */
#include "toolkit/Core/Audio/AudioManager.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Time.h"
#include "engine/resources/ComponentRegistry.h"

namespace Korvane::Core::Audio {

ENGINE_REGISTER_COMPONENT(AudioManager, "Korvane::Core::Audio::AudioManager");

void AudioManager::Init(int sfxPoolingCount, int autoClearCondition, int autoClearTargetCount) {
    if (_instance) return;
    auto* go = engine::GameObject::Create("AudioManager");
    auto* manager = go->AddComponent<AudioManager>();
    // Set before Build runs, so a call to Instance() made during building finds this object
    // instead of creating a second one.
    _instance = manager;
    manager->Build(sfxPoolingCount, autoClearCondition, autoClearTargetCount);
    engine::GameObject::DontDestroyOnLoad(go);
}

AudioManager* AudioManager::Instance() {
    if (!_instance) Init();
    return _instance.get();
}

AudioManager* AudioManager::Existing() { return _instance.get(); }

// Hangs the listener, the music source and the pool beneath the manager's own object, so that
// keeping this one object across scene loads keeps them too.
void AudioManager::Build(int sfxPoolingCount, int autoClearCondition, int autoClearTargetCount) {
    auto* root = transform();
    auto* listenerGo = engine::GameObject::Create("Listener", root);
    _listener = listenerGo->AddComponent<engine::AudioListener>();

    auto* bgmGo = engine::GameObject::Create("BGM", root);
    auto* bgm = bgmGo->AddComponent<engine::AudioSource>();
    bgm->playOnAwake = false;
    auto* bgmOptions = AudioSourceOptions::Of(bgm);
    bgmOptions->spatialBlend = 0;
    bgmOptions->priority = 200;
    _bgm = bgm;

    auto* pool = engine::GameObject::Create("SFXPool", root);
    _sfxPool.clear();
    for (int i = 0; i < sfxPoolingCount; ++i) {
        auto* go = engine::GameObject::Create(engine::Format("SFX_{0:00}", i), pool->transform());
        auto* source = go->AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        // The result is not needed here; the call adds the options component up front, so that the
        // first play on this source finds it in place.
        AudioSourceOptions::Of(source);
        _sfxPool.emplace_back(source);
    }

    _cachedAudio = std::make_unique<Audio::CacheAudio>(autoClearCondition, autoClearTargetCount);
    _playList = AudioPlayList{};
    _lastPlayedIndex = -1;

    // Applies the flags saved earlier, because the setters only reach sources that exist at the
    // time of the call.
    bgm->mute = IsMuteBGM();
    const bool muteSfx = IsMuteSFX();
    for (auto& s : _sfxPool) s->mute = muteSfx;
}

bool AudioManager::IsMuteBGM() { return engine::PlayerPrefs::GetInt(kMuteBgmKey, 0) == 1; }

// The preference is written even when no service exists; Build reads it back later. A live music
// source is changed at once.
void AudioManager::SetIsMuteBGM(bool value) {
    engine::PlayerPrefs::SetInt(kMuteBgmKey, value ? 1 : 0);
    if (auto* m = Existing())
        if (auto* bgm = m->_bgm.get()) bgm->mute = value;
}

bool AudioManager::IsMuteSFX() { return engine::PlayerPrefs::GetInt(kMuteSfxKey, 0) == 1; }

void AudioManager::SetIsMuteSFX(bool value) {
    engine::PlayerPrefs::SetInt(kMuteSfxKey, value ? 1 : 0);
    if (auto* m = Existing())
        for (auto& r : m->_sfxPool)
            if (auto* s = r.get()) s->mute = value;
}

// A delayed start that is still waiting counts as playing too.
bool AudioManager::IsPlayingBGM() {
    auto* m = Existing();
    return m && AudioSourceOptions::IsBusy(m->_bgm.get());
}

bool AudioManager::CacheAudio(const std::string& resourcePath, bool preloadData) {
    return Instance()->_cachedAudio->Cache(resourcePath, preloadData);
}

// Registered sounds are stopped first, which takes their clips off the sources and empties the
// register, so neither still holds those clips when the cache lets go of its own references.
void AudioManager::ClearAudio_All() {
    StopAudio_All();
    Instance()->_cachedAudio->Clear();
}

void AudioManager::ClearAudio_BasedOnPriority(int targetRemaingCount) {
    Instance()->_cachedAudio->ClearBasedOnPriority(targetRemaingCount);
}

// Searches the pool as a ring, beginning after the slot handed out last: with 64 sources and a
// last index of 62 it tries 63, 0, 1 and so on up to 62. Destroyed and busy sources are passed
// over, so a running effect is never cut off for a new one. An empty pool ends in the warning and
// null as well. The music source is returned even when busy, since StartBGM stops it beforehand.
engine::AudioSource* AudioManager::GetSource(bool isBGM) {
    if (isBGM) return _bgm.get();
    const int n = static_cast<int>(_sfxPool.size());
    const int first = _lastPlayedIndex + 1 >= n ? 0 : _lastPlayedIndex + 1;
    for (int k = 0; k < n; ++k) {
        const int i = (first + k) % n;
        auto* s = _sfxPool[static_cast<size_t>(i)].get();
        if (s && !AudioSourceOptions::IsBusy(s)) {
            _lastPlayedIndex = i;
            return s;
        }
    }
    engine::Debug::LogWarning("[AudioManager - GetSource] Need more SFX's Source !");
    return nullptr;
}

// Works out when the handle expires. A 2 second clip started at time 10 with a delay of 0.5 gets
// 12.5; a negative delay adds nothing, and a looping clip never expires by time.
AudioPlayInfo AudioManager::Handle(engine::AudioSource* source, const std::shared_ptr<engine::AudioClip>& clip,
                                   bool loop, float delay) {
    const float finishAt = loop ? AudioPlayInfo::kForever
                                : engine::Time::unscaledTime() + clip->length() + (delay > 0 ? delay : 0);
    return AudioPlayInfo(source, clip, finishAt);
}

// Common end of every PlaySFX overload. `info` is the cache entry when the clip came from a path
// and null when the caller brought the clip; only the former has its use counted. A null clip or a
// full pool yields the empty handle and registers nothing.
AudioPlayInfo AudioManager::StartSFX(const std::shared_ptr<engine::AudioClip>& clip, ClipInfo* info, Key key,
                                     float volume, float pitch, bool loop, float delay, const PlayOption3D& option3D) {
    if (!clip) return {};
    auto* source = GetSource(false);
    if (!source) return {};
    // Every setting is written again, because a pooled source still carries the values of the
    // sound it played before.
    source->clip = clip;
    source->volume = volume;
    source->pitch = pitch;
    source->loop = loop;
    (option3D == PlayOption3D::Empty ? PlayOption3D::GenerateDefaultOption() : option3D).ApplyOption(source);
    AudioSourceOptions::Play(source, delay);
    if (info) info->Chain(source);
    auto handle = Handle(source, clip, loop, delay);
    // Effects started without a key are filed under the manager's own address, the key that
    // StartBGM uses as well.
    _playList.Register(key ? key : this, handle);
    return handle;
}

AudioPlayInfo AudioManager::PlaySFX(const std::string& resourcePath, float volume, float pitch, bool loop, float delay,
                                    const PlayOption3D& option3D) {
    return PlaySFX(resourcePath, nullptr, volume, pitch, loop, delay, option3D);
}

AudioPlayInfo AudioManager::PlaySFX(const std::shared_ptr<engine::AudioClip>& clip, float volume, float pitch,
                                    bool loop, float delay, const PlayOption3D& option3D) {
    return PlaySFX(clip, nullptr, volume, pitch, loop, delay, option3D);
}

AudioPlayInfo AudioManager::PlaySFX(const std::string& resourcePath, Key key, float volume, float pitch, bool loop,
                                    float delay, const PlayOption3D& option3D) {
    auto* m = Instance();
    // The pointer leads into the cache and holds only until the entry is removed, so it is used at
    // once and not kept.
    ClipInfo* info = m->_cachedAudio->GetClipInfo(resourcePath);
    if (!info) return {};
    return m->StartSFX(info->Clip(), info, key, volume, pitch, loop, delay, option3D);
}

AudioPlayInfo AudioManager::PlaySFX(const std::shared_ptr<engine::AudioClip>& clip, Key key, float volume,
                                    float pitch, bool loop, float delay, const PlayOption3D& option3D) {
    return Instance()->StartSFX(clip, nullptr, key, volume, pitch, loop, delay, option3D);
}

// The list coroutine is cancelled before the source stops. Left running, it would take the silence
// for the end of a clip and start the next one.
void AudioManager::StopBGMNow() {
    StopCoroutine(_bgmListRoutine);
    _bgmListRoutine.reset();
    AudioSourceOptions::Stop(_bgm.get());
}

// Stops the current music, single or list, before looking at the new clip, so a null clip leaves
// silence and returns the empty handle.
AudioPlayInfo AudioManager::StartBGM(const std::shared_ptr<engine::AudioClip>& clip, ClipInfo* info, float volume,
                                     float pitch, bool loop, float delay) {
    StopBGMNow();
    auto* source = GetSource(true);
    if (!clip || !source) return {};
    source->clip = clip;
    source->volume = volume;
    source->pitch = pitch;
    source->loop = loop;
    AudioSourceOptions::Play(source, delay);
    if (info) info->Chain(source);
    auto handle = Handle(source, clip, loop, delay);
    _playList.Register(this, handle);
    return handle;
}

AudioPlayInfo AudioManager::PlayBGM(const std::string& resourcePath, float volume, float pitch, bool loop, float delay,
                                    bool /*force*/) {
    auto* m = Instance();
    ClipInfo* info = m->_cachedAudio->GetClipInfo(resourcePath);
    // A path that fails to load is passed on as a null clip instead of returning early as PlaySFX
    // does, so the old music stops in that case too.
    return m->StartBGM(info ? info->Clip() : nullptr, info, volume, pitch, loop, delay);
}

AudioPlayInfo AudioManager::PlayBGM(const std::shared_ptr<engine::AudioClip>& clip, float volume, float pitch,
                                    bool loop, float delay, bool /*force*/) {
    return Instance()->StartBGM(clip, nullptr, volume, pitch, loop, delay);
}

// Loads the whole list before the first clip starts, skipping empty paths and clips that fail to
// load.
AudioPlayInfo AudioManager::PlayBGMList(const std::vector<std::string>& resourcePaths, float volume, float pitch,
                                        bool loop) {
    auto* m = Instance();
    m->StopBGMNow();
    std::vector<std::shared_ptr<engine::AudioClip>> clips;
    for (const auto& path : resourcePaths) {
        if (path.empty()) continue;
        // The vector shares ownership of each clip, so a clip stays usable even if loading a later
        // path pushes its entry out of the cache.
        if (ClipInfo* info = m->_cachedAudio->GetClipInfo(path)) clips.push_back(info->Clip());
    }
    // Has no clip, so the handle stays valid while the coroutine swaps clips on the source.
    AudioPlayInfo handle(m->_bgm.get(), nullptr, AudioPlayInfo::kForever);
    // Co_BGMList reads its first clip without a check and must not be given an empty list.
    if (!clips.empty()) m->_bgmListRoutine = m->StartCoroutine(m->Co_BGMList(std::move(clips), volume, pitch, loop));
    return handle;
}

void AudioManager::StopBGMList() {
    if (auto* m = Existing()) m->StopBGMNow();
}

// Takes the clips by value, so the coroutine owns them for as long as it runs.
engine::Routine AudioManager::Co_BGMList(std::vector<std::shared_ptr<engine::AudioClip>> clips, float volume,
                                         float pitch, bool loop) {
    const size_t n = clips.size();
    size_t misses = 0;
    for (size_t i = 0;;) {
        auto* source = _bgm.get();
        // Looked up anew for each clip, since the source may have been destroyed during the wait.
        if (!source) co_return;
        source->Stop();
        source->clip = clips[i];
        source->volume = volume;
        source->pitch = pitch;
        source->loop = false;
        source->Play();
        // Counts clips in a row that did not start and gives up after a full round of them.
        // Without this limit a looping list of unplayable clips would spin here without ever
        // yielding a frame. With three clips of which only the second plays, the count reaches 2
        // at most and the list goes on.
        if (source->isPlaying()) {
            misses = 0;
            co_await engine::WaitWhile([this] { return _bgm && _bgm->isPlaying(); });
        } else if (++misses >= n) {
            co_return;
        }
        if (++i == n) {
            if (!loop) co_return;
            i = 0;
        }
    }
}

void AudioManager::StopAudio_All() {
    if (auto* m = Existing()) m->_playList.StopAll();
}

void AudioManager::StopAudio_TargetKey(Key key) {
    if (auto* m = Existing()) m->_playList.StopKey(key);
}

// Without a service there is no register to update, so the handle stops its source directly.
void AudioManager::StopAudio_PlayInfo(const AudioPlayInfo& info) {
    if (auto* m = Existing()) m->_playList.Stop(info);
    else info.Stop();
}

void AudioManager::SetListener_Position(const engine::Vector3& worldPosition) {
    if (auto* listener = Instance()->_listener.get()) listener->transform()->SetPosition(worldPosition);
}

// The earlier follow is cancelled first, as two of them would both move the listener each frame.
// Passing null therefore ends the current follow, and the new coroutine only logs a warning.
void AudioManager::SetListener_AutoPositioning(engine::Transform* target) {
    auto* m = Instance();
    m->StopCoroutine(m->_listenerRoutine);
    m->_listenerRoutine = m->StartCoroutine(m->Co_ListenerAutoPositioning(target));
}

// Holds the target as a Ref and tests it again every frame, so the follow ends by itself once the
// target or the listener is destroyed.
engine::Routine AudioManager::Co_ListenerAutoPositioning(engine::Ref<engine::Transform> target) {
    if (!_listener) {
        engine::Debug::LogWarning("[AudioManager - CoroutineListener_AutoPositioning] Listener is null !");
        co_return;
    }
    if (!target) {
        engine::Debug::LogWarning("[AudioManager - CoroutineListener_AutoPositioning] Target is null !");
        co_return;
    }
    while (_listener && target) {
        _listener->transform()->SetPosition(target->position());
        co_await engine::NextFrame();
    }
}

}  // namespace Korvane::Core::Audio
