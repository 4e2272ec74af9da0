#pragma once
// The scene's effect and music sources, with the stored mute setting.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

namespace Ashgrove {

class SoundManager : public engine::Behaviour {
public:
    static SoundManager* Instance();

    // Mutes or unmutes both sources and stores the choice.
    void MuteControl(bool mute);
    void PlayBGM();
    void PlayEatHeadClip();
    void PlayEatFeedClip();
    void PlayLevelUpClip();
    void PlayCoinJingle();
    void PlayGetEventItem();
    // The click and a light haptic pulse; nothing without the clip.
    void PlayButtonClick();

    engine::AudioSource* EffectSource() const { return _audioSource.get(); }
    engine::AudioSource* BackgroundSource() const { return _backgroundSource.get(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Reflect(engine::FieldVisitor& v) override;

private:
    void PlayOneShot(const std::shared_ptr<engine::AudioClip>& clip);

    bool _inert = false;
    engine::Ref<engine::AudioSource> _audioSource;
    engine::Ref<engine::AudioSource> _backgroundSource;
    std::shared_ptr<engine::AudioClip> _eatHeadClip;
    std::shared_ptr<engine::AudioClip> _eatBodyFoodClip;
    std::shared_ptr<engine::AudioClip> _levelUpClip;
    std::shared_ptr<engine::AudioClip> _coinJingle;
    std::shared_ptr<engine::AudioClip> _getEventItem;
    std::shared_ptr<engine::AudioClip> _buttonClick;
};

}  // namespace Ashgrove
