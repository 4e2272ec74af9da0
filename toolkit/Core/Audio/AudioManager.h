#pragma once
// The library's audio service: one persistent object "AudioManager" with a listener, a music
// channel, a fixed pool of effect sources, a clip cache by resource path and a register of play
// handles by caller key. The two mute flags live in the preference keys "IsMuteBGM" and
// "IsMuteSFX" (1 = muted).
//
//   AudioManager::Init(64, 64, 32);
//   auto h = AudioManager::PlaySFX("sounds/tap", this);   // handle; h.IsPlaying()
//   AudioManager::StopAudio_TargetKey(this);
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "toolkit/Core/Audio/AudioPlayInfo.h"
#include "toolkit/Core/Audio/CacheAudio.h"
#include "toolkit/Core/Audio/PlayOption3D.h"

namespace Korvane::Core::Audio {

class AudioManager : public engine::Behaviour {
public:
    static constexpr const char* kMuteBgmKey = "IsMuteBGM";
    static constexpr const char* kMuteSfxKey = "IsMuteSFX";
    using Key = AudioPlayList::Key;

    // Builds the service once (later calls change nothing) and keeps it across scene loads.
    static void Init(int sfxPoolingCount = 64, int autoClearCondition = 64, int autoClearTargetCount = 32);
    // The service, built with the defaults when there is none.
    static AudioManager* Instance();
    // The service when it exists (never builds one).
    static AudioManager* Existing();

    static bool IsMuteBGM();
    static void SetIsMuteBGM(bool value);
    static bool IsMuteSFX();
    static void SetIsMuteSFX(bool value);
    static bool IsPlayingBGM();

    static bool CacheAudio(const std::string& resourcePath, bool preloadData = false);
    static void ClearAudio_All();
    static void ClearAudio_BasedOnPriority(int targetRemaingCount);

    // Music restarts from its beginning at every call, also when the same clip already plays.
    static AudioPlayInfo PlayBGM(const std::string& resourcePath, float volume = 1, float pitch = 1, bool loop = true,
                                 float delay = 0, bool force = false);
    static AudioPlayInfo PlayBGM(const std::shared_ptr<engine::AudioClip>& clip, float volume = 1, float pitch = 1,
                                 bool loop = true, float delay = 0, bool force = false);
    // Plays the clips one after another (again from the first when `loop`).
    static AudioPlayInfo PlayBGMList(const std::vector<std::string>& resourcePaths, float volume = 1, float pitch = 1,
                                     bool loop = true);
    static void StopBGMList();

    // Starts the clip on a free effect source; the empty handle when every source is busy.
    static AudioPlayInfo PlaySFX(const std::string& resourcePath, float volume = 1, float pitch = 1, bool loop = false,
                                 float delay = 0, const PlayOption3D& option3D = PlayOption3D::Empty);
    static AudioPlayInfo PlaySFX(const std::shared_ptr<engine::AudioClip>& clip, float volume = 1, float pitch = 1,
                                 bool loop = false, float delay = 0, const PlayOption3D& option3D = PlayOption3D::Empty);
    static AudioPlayInfo PlaySFX(const std::string& resourcePath, Key key, float volume = 1, float pitch = 1,
                                 bool loop = false, float delay = 0, const PlayOption3D& option3D = PlayOption3D::Empty);
    static AudioPlayInfo PlaySFX(const std::shared_ptr<engine::AudioClip>& clip, Key key, float volume = 1,
                                 float pitch = 1, bool loop = false, float delay = 0,
                                 const PlayOption3D& option3D = PlayOption3D::Empty);

    static void StopAudio_All();
    static void StopAudio_TargetKey(Key key);
    static void StopAudio_PlayInfo(const AudioPlayInfo& info);

    static void SetListener_Position(const engine::Vector3& worldPosition);
    // The listener follows `target` every frame (replacing an earlier follow).
    static void SetListener_AutoPositioning(engine::Transform* target);

    // Parts, for tools and tests.
    engine::AudioListener* Listener() const { return _listener.get(); }
    engine::AudioSource* BGMSource() const { return _bgm.get(); }
    const std::vector<engine::Ref<engine::AudioSource>>& SFXPool() const { return _sfxPool; }
    class CacheAudio& Cache() { return *_cachedAudio; }
    AudioPlayList& PlayList() { return _playList; }
    int LastPlayedIndex() const { return _lastPlayedIndex; }

private:
    void Build(int sfxPoolingCount, int autoClearCondition, int autoClearTargetCount);
    engine::AudioSource* GetSource(bool isBGM);
    AudioPlayInfo StartSFX(const std::shared_ptr<engine::AudioClip>& clip, ClipInfo* info, Key key, float volume,
                           float pitch, bool loop, float delay, const PlayOption3D& option3D);
    AudioPlayInfo StartBGM(const std::shared_ptr<engine::AudioClip>& clip, ClipInfo* info, float volume, float pitch,
                           bool loop, float delay);
    void StopBGMNow();
    engine::Routine Co_BGMList(std::vector<std::shared_ptr<engine::AudioClip>> clips, float volume, float pitch,
                               bool loop);
    engine::Routine Co_ListenerAutoPositioning(engine::Ref<engine::Transform> target);
    static AudioPlayInfo Handle(engine::AudioSource* source, const std::shared_ptr<engine::AudioClip>& clip,
                                bool loop, float delay);

    static inline engine::Ref<AudioManager> _instance;

    engine::Ref<engine::AudioListener> _listener;
    engine::Ref<engine::AudioSource> _bgm;
    std::vector<engine::Ref<engine::AudioSource>> _sfxPool;
    std::unique_ptr<class CacheAudio> _cachedAudio;
    AudioPlayList _playList;
    engine::Coroutine _bgmListRoutine;
    engine::Coroutine _listenerRoutine;
    int _lastPlayedIndex = -1;
};

}  // namespace Korvane::Core::Audio
