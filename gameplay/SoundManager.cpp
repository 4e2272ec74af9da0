/*
 * Plays effects and music through two audio sources and ties their mute state to the stored user
 * setting. Awake claims the scene's single slot, and an instance that fails the claim turns inert
 * and skips the set-up in Start. Start carries the stored setting to the sources; MuteControl
 * changes the sources and the setting together. The clip methods lead to PlayOneShot, where a
 * missing source or clip means silence.
 */
#include "gameplay/SoundManager.h"

#include "appcore/UserData.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Reflect.h"
#include "gameplay/Helper.h"
#include "gameplay/SceneSingleton.h"

namespace Ashgrove {

ENGINE_REGISTER_COMPONENT(SoundManager, "Ashgrove::SoundManager");

SoundManager* SoundManager::Instance() { return SceneSingleton<SoundManager>::Get(); }

void SoundManager::Awake() {
    if (!SceneSingleton<SoundManager>::Claim(this, "SoundManager")) _inert = true;
}

void SoundManager::OnDestroy() { SceneSingleton<SoundManager>::Release(this); }

void SoundManager::Start() {
    // An instance without the slot leaves the mute flags of its sources as they are.
    if (_inert) return;
    if (_audioSource) _audioSource->mute = UserData::IsMute;
    if (_backgroundSource) _backgroundSource->mute = UserData::IsMute;
}

void SoundManager::MuteControl(bool mute) {
    if (_audioSource) _audioSource->mute = mute;
    if (_backgroundSource) _backgroundSource->mute = mute;
    // The setting changes before Save, so that the new choice is the one stored.
    UserData::IsMute = mute;
    UserData::Save();
}

void SoundManager::PlayBGM() {
    if (_backgroundSource) _backgroundSource->Play();
}

void SoundManager::PlayOneShot(const std::shared_ptr<engine::AudioClip>& clip) {
    if (_audioSource && clip) _audioSource->PlayOneShot(clip);
}

void SoundManager::PlayEatHeadClip() { PlayOneShot(_eatHeadClip); }
void SoundManager::PlayEatFeedClip() { PlayOneShot(_eatBodyFoodClip); }
void SoundManager::PlayLevelUpClip() { PlayOneShot(_levelUpClip); }
void SoundManager::PlayCoinJingle() { PlayOneShot(_coinJingle); }
void SoundManager::PlayGetEventItem() { PlayOneShot(_getEventItem); }

void SoundManager::PlayButtonClick() {
    // PlayOneShot would skip a missing clip by itself; the check stands here to hold back the
    // haptic pulse too. A missing source, in contrast, silences the click but not the pulse.
    if (!_buttonClick) return;
    PlayOneShot(_buttonClick);
    Helper::Haptic(HapticTypes::LightImpact);
}

void SoundManager::Reflect(engine::FieldVisitor& v) {
    v.Field("_audioSource", _audioSource);
    v.Field("_backgroundSource", _backgroundSource);
    v.Field("_eatHeadClip", _eatHeadClip);
    v.Field("_eatBodyFoodClip", _eatBodyFoodClip);
    v.Field("_levelUpClip", _levelUpClip);
    v.Field("_coinJingle", _coinJingle);
    v.Field("_getEventItem", _getEventItem);
    v.Field("_buttonClick", _buttonClick);
}

}  // namespace Ashgrove
