/*
 * Runs the player's snake on top of SnakeBase: speed, growth, coins and score, skin abilities,
 * death and revive. Init resets the level and applies the skin, OnStart resets the match's coins
 * and score, and Co_MoveHead then moves the head each frame until death. Eaten items arrive
 * through OnGetItem, growth through TryAddBody. Die records the body length that Revive rebuilds.
 * Nickname changes and the pre-match boosts come in through global listeners, which Awake installs
 * and OnDestroy removes.
 */
#include "gameplay/Player.h"

#include <algorithm>
#include <cmath>

#include "appcore/UserData.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Reflect.h"
#include "gameplay/CameraManager.h"
#include "gameplay/Effects/EffectPool.h"
#include "gameplay/Helper.h"
#include "gameplay/Items/GameItem.h"
#include "gameplay/Items/ObjectManager.h"
#include "gameplay/RVRewardManager.h"
#include "gameplay/SoundManager.h"
#include "gameplay/Skin/SkinManager.h"

namespace Ashgrove {

ENGINE_REGISTER_COMPONENT(Player, "Ashgrove::Player");

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using Korvane::Statics::EAbilityType;

namespace {
constexpr const char* kNullSkin = "Player.ChangeSkin 착용 요청한 스킨 아이템이 null입니다.";

// Keeps the effect's own local rotation and scale and puts it exactly on the anchor; a null effect
// or anchor is ignored.
void ShowFX(engine::GameObject* fx, Transform* anchor) {
    if (!fx || !anchor) return;
    fx->transform()->SetParent(anchor, false);
    fx->transform()->SetLocalPosition(Vector3::zero());
}
}  // namespace

// ---------------------------------------------------------------- formulas

float Player::SpeedFor(float s, int speedUpgrades, float skinSpeedAdd, float startBonusSpeed, float scaleSpeed,
                       float boosterSpeed, int transformationLevel) {
    // The skin and start bonuses are fractions of s, while upgrades, scale and booster add
    // absolute speed. With s = 20, 10 upgrades and a skin bonus of 0.1 the sum is 20 + 0.5 + 2 =
    // 22.5.
    const float speed = s + 0.05f * static_cast<float>(speedUpgrades) + s * skinSpeedAdd +
                        std::min(s * startBonusSpeed, MAX_RV_SPEED) + scaleSpeed + boosterSpeed;
    // The limit rises with each transformation: 25 at level 0, 45 at level 2. A sum of 27.5 at
    // level 0 is cut to 25.
    return std::min(speed, 10.0f * static_cast<float>(transformationLevel) + 25.0f);
}

float Player::BuffSpeedFor(float s, float skinSpeedAdd, float startBonusSpeed, float boosterSpeed) {
    // The result is a percentage of the base speed, so a base of 0 has to leave before the
    // division. With s = 20, skin 0.1, start bonus 0.2 and booster 5 it is (4 + 2 + 5) / 20 * 100
    // = 55.
    if (s == 0) return 0;
    return (s * startBonusSpeed + s * skinSpeedAdd + boosterSpeed) / s * 100.0f;
}

Player::ECurrencyType Player::GetCurrencyType(GameItemType type) {
    switch (type) {
        case GameItemType::Beads: return ECurrencyType::Christmas_Beads;
        case GameItemType::Leaves: return ECurrencyType::Christmas_Leaves;
        case GameItemType::Bells: return ECurrencyType::Christmas_Bells;
        case GameItemType::SantaGloves: return ECurrencyType::Christmas_SantaGloves;
        case GameItemType::Cane: return ECurrencyType::Christmas_Cane;
        case GameItemType::Pudding: return ECurrencyType::Snack_Pudding;
        case GameItemType::CupCake_Blue: return ECurrencyType::Snack_CupCake_Blue;
        case GameItemType::CupCake_Pink: return ECurrencyType::Snack_CupCake_Pink;
        case GameItemType::Donut_Black: return ECurrencyType::Snack_Donut_Black;
        case GameItemType::Donut_Pink: return ECurrencyType::Snack_Donut_Pink;
        // Feed and the other items without an event currency end here; OnGetItem takes Unknown to
        // mean that nothing is tallied.
        default: return ECurrencyType::Unknown;
    }
}

float Player::OutlineWidth() const {
    switch (_transformationLevel) {
        case 1:
        case 2: return 0.42f;
        case 3: return 0.36f;
        // Taken by level 0 as well as by levels above 3.
        default: return 0.6f;
    }
}

engine::Vector2 Player::VisibleDistRange() const {
    // Both ends of the band grow by half their base value per transformation, so level 2 doubles
    // them.
    const float k = 1.0f + 0.5f * static_cast<float>(_transformationLevel);
    return {_visibleDistRange.x * k, _visibleDistRange.y * k};
}

bool Player::IsWallCollide() const {
    SnakeHead* head = Head();
    return head && head->IsWallCollide();
}

// ---------------------------------------------------------------- creation and set-up

void Player::Awake() {
    // Guards against a second subscription, since only one token is kept for OnDestroy to remove.
    if (!_nickNameSubscribed) {
        engine::Ref<Player> self(this);
        _nickNameToken = UserData::OnChangedNickNameEvent.Add([self](const std::string& name) {
            if (Player* p = self.get()) p->RefreshNickName(name);
        });
        _nickNameSubscribed = true;
    }
    {
        // The rewarded pre-match boosts act on this snake while it lives.
        engine::Ref<Player> self(this);
        // The hooks are shared by the whole program, so the last player to wake replaces the
        // callbacks of an earlier one. The Ref makes a call after this snake's death in the scene
        // do nothing.
        RVRewardManager::Hooks.SetStartBonusSpeed = [self](float factor) {
            if (Player* p = self.get()) p->SetStartBonusSpeed(factor);
        };
        RVRewardManager::Hooks.TryAddBody = [self](bool levelUp, bool skipBounce) {
            if (Player* p = self.get()) p->TryAddBody(levelUp, skipBounce);
        };
        _hookOwner = this;
    }
    // The level label shows the object's name, so the name is set before anything writes the
    // label.
    gameObject()->SetName(UserData::NickName);
    BuildLabelBounce();
    SnakeBase::Awake();
}

void Player::OnDestroy() {
    // The progress record outlives every play scene: a listener left behind would call a dead snake.
    if (_nickNameSubscribed) {
        UserData::OnChangedNickNameEvent.Remove(_nickNameToken);
        _nickNameSubscribed = false;
    }
    // Only the player recorded as the owner clears the hooks.
    if (_hookOwner == this) {
        RVRewardManager::Hooks.SetStartBonusSpeed = nullptr;
        RVRewardManager::Hooks.TryAddBody = nullptr;
        _hookOwner = nullptr;
    }
    // The sequence does not end itself after playing, so it has to be killed here.
    if (_levelUpBounceSequence) _levelUpBounceSequence.Kill();
}

// Builds the label's bounce once and leaves it paused; LevelUp restarts the same sequence each
// time. It holds Refs, so a destroyed label or player makes its callbacks do nothing.
void Player::BuildLabelBounce() {
    engine::TextMesh* label = _levelTMP.get();
    if (!label) return;
    Transform* lt = label->transform();
    engine::Ref<Player> self(this);
    engine::Ref<Transform> ltRef(lt);
    auto resetScale = [ltRef] {
        if (Transform* t = ltRef.get()) t->SetLocalScale(Vector3::one());
    };
    _levelUpBounceSequence = engine::Tweens::Sequence();
    _levelUpBounceSequence
        .AppendCallback([self, resetScale] {
            // A restart can interrupt a running bounce, so the scale returns to 1 before the next
            // one begins; otherwise the label could start out enlarged.
            resetScale();
            // Level and name are read when the bounce starts, not when the sequence is built.
            if (Player* p = self.get()) p->WriteLabel();
        })
        .Append(engine::DOScale(lt, 1.5f, 0.07f).SetLoops(2, engine::LoopType::Yoyo))
        .SetEase(engine::Ease::Linear)
        .SetAutoKill(false)
        .OnComplete(resetScale)
        .Pause();
}

void Player::WriteLabel() {
    if (engine::TextMesh* label = _levelTMP.get()) WriteLevelLabel(label->text, _level, gameObject()->name());
}

// Prepares the snake for a match. The values left from an earlier one are cleared before
// ApplyAbillity adds the skin's bonus.
void Player::Init(std::function<void()> onDie) {
    // Without a current skin the one already held stays.
    if (auto skin = SkinManager::GetCurSkinItem()) _skinItem = skin;
    SnakeBase::Init(std::move(onDie));
    UserData::IsCurStageTryReviveAttempt = false;
    if (ObjectManager* manager = ObjectManager::Instance()) _originOutlineColor = manager->PlayerOriginOutlineColor();
    _level = 1;
    _transformationLevel = 0;
    // Must be cleared along with the level, because ApplyAbillity subtracts it first. A leftover 3
    // would turn level 1 into 1 - 3 + 3 = 1 and lose the bonus, where 4 is due.
    _skinLevel_Add = 0;
    WriteLabel();
    Transform* head = SnakeBase::HeadTF();
    // Movement steers from HeadRotation, so it starts from the way the head really faces.
    if (head) HeadRotation = head->eulerAngles();
    for (auto& ref : _snakeParts)
        if (SnakePart* p = ref.get(); p && p != Head()) p->transform()->SetPositionAndRotation(Vector3::zero(), Quaternion::identity());
    // The last three segments in one straight line behind the head.
    const size_t n = _snakeParts.size();
    // Each segment is placed from the one just set, so the order matters: with a _bodyDistance of
    // 1 they lie 1, 2 and 3 behind the head. Four parts are the least that hold a head and three
    // segments.
    if (head && n >= 4) {
        Transform* third = _snakeParts[n - 3]->transform();
        third->SetPositionAndRotation(head->position() - head->forward() * _bodyDistance, head->rotation());
        Transform* second = _snakeParts[n - 2]->transform();
        second->SetPositionAndRotation(third->position() - third->forward() * _bodyDistance, third->rotation());
        Transform* tail = _snakeParts[n - 1]->transform();
        tail->SetPositionAndRotation(second->position() - second->forward() * _bodyDistance, second->rotation());
    }
    // Without a skin both only log that none is set.
    RefreshSkin();
    SetFX();
    ApplyAbillity();
}

// Can be called again at any time: it takes back the level bonus it gave before and clears the
// other two before reading the skin. At level 6 with a bonus of 5, changing to a gold skin leaves
// level 1.
void Player::ApplyAbillity() {
    _level -= _skinLevel_Add;
    _skinLevel_Add = 0;
    _skinGold_Mult = 0;
    _skinSpeed_Add = 0;
    if (_skinItem) {
        const float v = _skinItem->AbilityValue();
        if (v > 0) {
            switch (_skinItem->AbilityType()) {
                // Ability values are percentages, so 15 becomes 0.15; the level bonus below is a
                // whole number and drops any fraction.
                case EAbilityType::Gold_Amount: _skinGold_Mult = v * 0.01f; break;
                case EAbilityType::Move_Speed: _skinSpeed_Add = v * 0.01f; break;
                case EAbilityType::Start_Level:
                    _skinLevel_Add = static_cast<int>(v);
                    _level += _skinLevel_Add;
                    break;
                default: break;
            }
        }
    }
    WriteLabel();
}

void Player::OnStart() {
    _score = 0;
    const int lo = static_cast<int>(_basicCoinRange.x);
    const int hi = static_cast<int>(_basicCoinRange.y);
    // An equal or reversed range skips the draw and gives its lower end. The assignment also
    // discards the coins of the previous match.
    _earnedCoin = hi > lo ? engine::Random::Range(lo, hi) : lo;
}

// ---------------------------------------------------------------- movement

engine::Routine Player::Co_MoveHead() {
    // Ends at death; Revive clears the flag and starts movement again.
    while (!_isDead) {
        SnakeHead* head = Head();
        // During wall contact the callback in OnCollideWall writes the head's position and yaw, so
        // this routine must not step the head too. Scale and label still ease, and _buffSpeed
        // keeps its last value.
        if (head && !head->IsWallCollide()) {
            const float s = head->Speed();
            MoveHeadStep(SpeedFor(s, UserData::SpeedUpgradeCount, _skinSpeed_Add, _startBonusSpeed, _scaleSpeed,
                                  _boosterSpeed, _transformationLevel));
            _buffSpeed = BuffSpeedFor(s, _skinSpeed_Add, _startBonusSpeed, _boosterSpeed);
        } else {
            EaseScaleAndLabel();
        }
        co_await engine::NextFrame();
    }
}

// Advances only when called, and TryAddBody allows a body bounce only once this exceeds
// _bounceDelay. Eating many items in quick succession therefore does not restart the bounce each
// time.
void Player::RefreshParticleTimer() { _bounceTimer += engine::Time::deltaTime(); }

// ---------------------------------------------------------------- growth

void Player::TryAddBody(bool levelUp, bool skipBounce) {
    if (_isDead) return;
    // Comes before the segment test below, which has to see the new level.
    if (levelUp) LevelUp(skipBounce);
    OnChangeScale();
    if (_bounceTimer > _bounceDelay) {
        _bounceTimer = 0;
        Bounce();
    }
    if (_level % ADD_BODY_UNIT == 0 && PartCount() <= MAX_PART_COUNT) AddBody();
}

// Raises the level and, when RaiseLevel reports a transformation, picks up a changed skin and
// plays the effects that go with it.
void Player::LevelUp(bool skipBounce) {
    const bool transformed = RaiseLevel();
    // Written here as well as in the bounce, so the label is right even when the bounce is
    // skipped.
    WriteLabel();
    if (transformed) {
        if (auto skin = SkinManager::GetCurSkinItem(); skin && skin != _skinItem) {
            _skinItem = skin;
            RefreshSkin();
        }
        if (Transform* head = SnakeBase::HeadTF())
            if (EffectPool* fx = EffectPool::Instance()) fx->SpawnParticle(true, InGameEffectType::LevelUp, head->position());
        Helper::Haptic(HapticTypes::LightImpact);
        if (SoundManager* sound = SoundManager::Instance()) sound->PlayLevelUpClip();
        if (AddNavigationOffsetHook) AddNavigationOffsetHook(30.0f);
        // The step grows with the transformation level: 12 at level 1, 24 at level 2.
        if (CameraManager* cam = CameraManager::Instance()) cam->AddOrthoSize(12.0f * static_cast<float>(_transformationLevel));
    }
    // Restart rewinds a bounce that is still running, so quick level-ups do not stack.
    if (!skipBounce && _levelUpBounceSequence) _levelUpBounceSequence.Restart();
}

// ---------------------------------------------------------------- items and score

void Player::OnGetItem(GameItem* item) {
    if (!item) return;
    const int r = static_cast<int>(engine::Random::Range(_earndCoinRange.x, _earndCoinRange.y));
    // Every item pays coins, feed included, and the skin's share is rounded down: r = 3 with a
    // multiplier of 0.5 adds 3 + 1 = 4.
    _earnedCoin += r + static_cast<int>(std::floor(_skinGold_Mult * static_cast<float>(r)));
    SoundManager* sound = SoundManager::Instance();
    if (item->Type() == GameItemType::Feed) {
        if (sound) sound->PlayEatFeedClip();
        AddScore(1);
    } else {
        if (sound) sound->PlayGetEventItem();
        if (const ECurrencyType c = GetCurrencyType(item->Type()); c != ECurrencyType::Unknown) AddEventItem(c, 1);
    }
    ApplyItem(item);
}

void Player::AddScore(int amount) {
    _score += amount;
    // The running total across matches; OnStart resets only _score.
    UserData::TotalScore += amount;
}

void Player::AddEventItem(ECurrencyType type, int count) {
    auto entry = std::find_if(_eventItemCountDict.begin(), _eventItemCountDict.end(),
                              [type](const auto& e) { return e.first == type; });
    // The first item of a type starts its entry at 0. The iterator is taken from insert, because
    // end() refers to no element.
    if (entry == _eventItemCountDict.end()) entry = _eventItemCountDict.insert(entry, {type, 0});
    const int tally = (entry->second += count);
    // Listeners get the new total of that type, not the amount just added.
    if (auto it = _eventItemCallbackDict.find(type); it != _eventItemCallbackDict.end()) it->second.Invoke(tally);
}

engine::EventToken Player::RegistOnGetEventItem(ECurrencyType type, EventItemListener listener) {
    // Creates the type's event on first use. The token works only together with the same type when
    // unregistering.
    return _eventItemCallbackDict[type].Add(std::move(listener));
}

void Player::UnregistOnGetEventItem(ECurrencyType type, engine::EventToken token) {
    // Looks the type up with find, so removing from a type nobody registered adds no empty event.
    if (auto it = _eventItemCallbackDict.find(type); it != _eventItemCallbackDict.end()) it->second.Remove(token);
}

int Player::GetGetEventItemCount(ECurrencyType type) const {
    for (const auto& [t, n] : _eventItemCountDict)
        if (t == type) return n;
    return 0;
}

// ---------------------------------------------------------------- death and revive

void Player::Die() {
    // A dead snake has nothing left to keep: a second death must not shrink what the revive brings.
    if (_isDead) return;
    // Leaves out the head, which Revive does not rebuild: 8 parts store 7. It is counted before
    // SnakeBase::Die runs, while the parts are still there.
    _bodyCount = PartCount() - 1;
    Helper::Haptic(HapticTypes::LightImpact);
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayEatHeadClip();
    SnakeBase::Die();
}

void Player::Revive() {
    gameObject()->SetActive(true);
    // Cleared before StartMove, because Co_MoveHead leaves its loop at once for a dead snake.
    _isDead = false;
    if (engine::TextMesh* label = _levelTMP.get()) label->gameObject()->SetActive(true);
    SnakeBase::StartMove();
    if (SnakeHead* head = Head()) head->OnRevive();
    // A snake that died very short still comes back with at least MIN_BODY_COUNT segments.
    _bodyCount = std::max(_bodyCount, MIN_BODY_COUNT);
    for (int i = 0; i < _bodyCount; ++i) AddBody();
    ActiveInvincible();
    BoostSpeed();
    // Done after the segments are added, since the trail belongs on the new tail; a lone head gets
    // none.
    if (_activeSpeedFX)
        if (SnakePart* tail = TailNode(); tail && tail != Head()) ShowFX(_speedFX.get(), tail->FXTF());
    // Init clears this flag for the next match, while the two counters keep growing. All three are
    // set before Save so that it sees them.
    UserData::IsCurStageTryReviveAttempt = true;
    ++UserData::StageReviveAttempts;
    ++UserData::TotalReviveAttempts;
    UserData::Save();
}

void Player::MoveTailFX() {
    SnakeBase::MoveTailFX();
    if (!_activeSpeedFX) return;
    engine::GameObject* fx = _speedFX.get();
    if (!fx) return;
    SnakePart* tail = TailNode();
    // With only the head left there is no tail to carry the trail, so it is hidden.
    if (!tail || tail == Head()) {
        fx->SetActive(false);
        return;
    }
    ShowFX(fx, tail->FXTF());
}

void Player::SetStartBonusSpeed(float amount) {
    // The bonus is a fraction of the base speed and counts even when the trail or the tail is
    // missing and the method returns below.
    _startBonusSpeed = amount;
    engine::GameObject* fx = _speedFX.get();
    Transform* tail = SnakeBase::TailTF();
    if (!fx || !tail) return;
    fx->transform()->SetParent(tail, false);
    fx->transform()->SetLocalPosition(Vector3::zero());
    fx->transform()->SetLocalRotation(Quaternion::Euler(-180, 0, 0));
    fx->SetActive(true);
    // From here on MoveTailFX and Revive keep the trail on the current tail.
    _activeSpeedFX = true;
}

// ---------------------------------------------------------------- boss fight, skin, reactions

void Player::OnBossFight() {
    // Stops Co_MoveHead along with the rest. Only the body and label routines start again, which
    // leaves the head free for the fight's own curves.
    StopAllCoroutines();
    StartCoroutine(Co_MoveBody());
    StartCoroutine(Co_SetLevelText());
    // A routine stopped above can no longer end invincibility or a boost, so both are cleared here
    // by hand.
    SnakeBase::Invincibility = false;
    SetOutlineWidth(false);
    _boostSpeed.reset();
    _boosterSpeed = 0;
    if (SnakeHead* head = Head()) head->Reset();
}

void Player::ChangeSkin(SnakeSkin::SkinPtr skinItem) {
    // A null skin is logged and leaves the current skin, effects and bonuses untouched.
    if (!skinItem) {
        engine::Debug::LogError(kNullSkin);
        return;
    }
    _skinItem = std::move(skinItem);
    // The old skin's own effects go; the speed trail is the snake's and stays.
    for (engine::Ref<engine::GameObject>* fx : {&_headFX, &_tailFX}) {
        // The speed trail may be held in one of these two slots, so it is compared before
        // destroying; the slot itself is emptied either way.
        if (engine::GameObject* go = fx->get(); go && go != _speedFX.get()) engine::Object::Destroy(go);
        fx->reset();
    }
    RefreshSkin();
    SetFX();
    // Takes back the old skin's level bonus before adding the new one, so changing skins
    // repeatedly does not pile up levels.
    ApplyAbillity();
}

void Player::OnCollideWall() {
    SnakeHead* head = Head();
    if (!head) return;
    // Called from the head's own routine, so the head is there; its owner is this snake while it
    // lives. A bare pointer keeps the callback small (no function wrapper on the heap).
    head->OnCollideWall([head](const Vector3& pos, const Quaternion& rot) {
        if (auto* p = dynamic_cast<Player*>(head->GetSnakeBase())) {
            p->HeadPosition = pos;
            // Only the yaw is taken over; pitch and roll of HeadRotation stay. With the position
            // above it, movement resumes from where the wall left the head.
            p->HeadRotation.y = rot.eulerAngles().y;
        }
    });
}

void Player::OnDenyEat() {
    Helper::Haptic(HapticTypes::LightImpact);
    if (SnakeHead* head = Head()) head->OnCollideBody();
}

void Player::OnEatHead() {
    Helper::Haptic(HapticTypes::LightImpact);
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayEatHeadClip();
}

void Player::OnEatBody() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayEatFeedClip();
}

void Player::RefreshNickName(const std::string& nickname) {
    // The name goes first because WriteLabel reads it from the object.
    gameObject()->SetName(nickname);
    WriteLabel();
}

void Player::Reflect(engine::FieldVisitor& v) {
    // The base class's fields come first. Coins, score and skin bonuses are not visited, as
    // OnStart and ApplyAbillity set them anew.
    SnakeBase::Reflect(v);
    v.Field("_visibleDistRange", _visibleDistRange);
    v.Field("_basicCoinRange", _basicCoinRange);
    v.Field("_earndCoinRange", _earndCoinRange);
    v.Field("_bounceDelay", _bounceDelay);
    v.Field("_speedFX", _speedFX);
}

}  // namespace Ashgrove
