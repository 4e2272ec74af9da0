/*
 * Runs a computer snake on top of SnakeBase. Co_MoveHead steps the head once a frame until death,
 * while sensor reports, wall contacts and denied bites steer by rewriting HeadRotation.y. The
 * sensor hands its contacts to CheckAI through the callback that Init installs; CheckAI asks
 * EnemyAI::Decide for a reaction and starts Co_Rotate, which keeps the sensor off until it
 * finishes. Growth goes one level at a time through TryAddBody, or straight to a given level
 * through SetLevel when Revive brings the snake back.
 */
#include "gameplay/Enemy.h"

#include <cmath>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Reflect.h"
#include "gameplay/Effects/EffectPool.h"
#include "gameplay/Helper.h"
#include "gameplay/IngameManager.h"
#include "gameplay/Items/ObjectManager.h"
#include "gameplay/ObjectLayer.h"
#include "gameplay/Snake/SnakePart.h"
#include "toolkit/Util/CoroutineUtil.h"

namespace Ashgrove {

ENGINE_REGISTER_COMPONENT(Enemy, "Ashgrove::Enemy");

using engine::Transform;
using engine::Vector3;

// x comes first in atan2 because yaw 0 looks along +z: (0, 0, 1) gives 0 degrees, (1, 0, 0) gives
// 90 and (-1, 0, 0) gives -90.
float Enemy::YawOf(const Vector3& dir) { return std::atan2(dir.x, dir.z) * engine::Mathf::Rad2Deg; }

float Enemy::OutlineWidthFor(int playerTransformationLevel) {
    switch (playerTransformationLevel) {
        case 1:
        case 2: return 0.7f;
        case 3: return 0.6f;
        default: return 1.0f;
    }
}

float Enemy::OutlineWidth() const {
    // Enemies are outlined to read well next to the player, so the player's size decides.
    IngameManager* manager = IngameManager::Instance();
    // Without a manager or a player that is a SnakeBase, level 0 is used, which OutlineWidthFor
    // maps to the full width of 1.0.
    const auto* player = manager ? dynamic_cast<const SnakeBase*>(manager->Player()) : nullptr;
    return OutlineWidthFor(player ? player->TransformationLevel() : 0);
}

void Enemy::Reflect(engine::FieldVisitor& v) {
    SnakeBase::Reflect(v);
    v.Field("_ai", _ai);
}

// ---------------------------------------------------------------- set-up

void Enemy::Awake() {
    if (engine::TextMesh* label = LevelTMP()) {
        Transform* lt = label->transform();
        lt->SetLocalScale(Vector3::one());
        RefreshLabel();
        // Built once and left paused; SetAutoKill(false) keeps it alive after it completes, so
        // RestartLabelBounce can replay it at each level-up. The label grows to 1.5 and returns,
        // 0.07 s each way.
        _levelUpBounceSequence = engine::Tweens::Sequence();
        _levelUpBounceSequence.Append(engine::DOScale(lt, 1.5f, 0.07f).SetLoops(2, engine::LoopType::Yoyo).SetEase(engine::Ease::Linear))
            .OnComplete([ref = engine::Ref<Transform>(lt)] {
                if (Transform* t = ref.get()) t->SetLocalScale(Vector3::one());
            })
            .SetAutoKill(false)
            .SetTarget(lt);
        _levelUpBounceSequence.Pause();
    }
    SnakeBase::Awake();
    // The sensor shares the owner of the snake's segments, so it never hears of its own snake.
    if (EnemyAI* ai = _ai.get())
        if (engine::Collider* c = ai->SensorCollider()) c->SetOwner(static_cast<SnakeBase*>(this));
}

void Enemy::Update() { SnakeBase::Update(); }

void Enemy::Init(Action onDie) {
    SnakeBase::Init(std::move(onDie));
    if (EnemyAI* ai = _ai.get()) {
        // The sensor stores this callback, so it captures a Ref rather than a bare pointer and
        // does nothing once the enemy is gone.
        ai->Init([ref = engine::Ref<Enemy>(this)](engine::Collider* other) {
            if (Enemy* self = ref.get()) self->CheckAI(other);
        });
    }
    SetLevelDirect(1);
    RefreshLabel();
    // Pitch and roll are taken from the head as it stands; only the yaw is then replaced by a
    // random one.
    if (Transform* head = SnakeBase::HeadTF()) HeadRotation = head->eulerAngles();
    HeadRotation.y = engine::Random::Range(0.0f, 360.0f);
    _originOutlineColor = engine::Color::black();
}

void Enemy::OnInit(std::shared_ptr<Skin::SkinItem> skinItem) {
    SetSkinItem(std::move(skinItem));
    RefreshSkin();
    SetFX();
}

void Enemy::RefreshLabel() {
    if (engine::TextMesh* label = LevelTMP()) WriteLevelLabel(label->text, _level, gameObject()->name());
}

void Enemy::RestartLabelBounce() {
    // A restart can interrupt a bounce halfway, so the label goes back to scale 1 first and the
    // new bounce starts from there.
    if (engine::TextMesh* label = LevelTMP()) label->transform()->SetLocalScale(Vector3::one());
    _levelUpBounceSequence.Restart();
}

// ---------------------------------------------------------------- movement and steering

engine::Routine Enemy::Co_MoveHead() {
    while (!_isDead) {
        // Fetched again on each pass because the routine is suspended between frames and the head
        // may change or go meanwhile.
        const SnakeHead* head = Head();
        // A big head stays in a wall's contact for a while after turning from it; steered outward
        // again meanwhile (fleeing, chasing) it would pass through and roam outside the field. The
        // field's middle is the origin.
        if (head) {
            const Vector3 at = head->transform()->position();
            // -at points to the middle, so a negative dot product means the head faces outward. At
            // (40, 0, 0) facing (1, 0, 0) it is -40 and the snake turns round; facing (-1, 0, 0)
            // it is 40 and the snake keeps its course although it still touches the wall.
            if (Vector3::Dot(head->transform()->forward(), -at) < 0 && head->MeetsWallAt(at)) OnDenyEat();
        }
        MoveHeadStep((head ? head->Speed() : 0.0f) + _scaleSpeed + _boosterSpeed);
        co_await engine::NextFrame();
    }
}

void Enemy::CheckAI(engine::Collider* other) {
    if (_isDead || !other) return;
    Transform* own = SnakeBase::HeadTF();
    if (!own) return;
    const int layer = other->gameObject()->layer();
    const bool isItem = layer == ObjectLayer::GameItemLayerID();
    const SnakeHead* otherHead = nullptr;
    if (layer == ObjectLayer::HeadPartLayerID()) {
        // Identify is tried first and a SnakeHead component on the object is the fallback. The
        // snake's own head is then dropped, so it counts as no head at all and Decide returns
        // None.
        otherHead = dynamic_cast<const SnakeHead*>(SnakePart::Identify(other));
        if (!otherHead) otherHead = other->gameObject()->GetComponent<SnakeHead>();
        if (otherHead == Head()) otherHead = nullptr;
    }
    const auto decision = EnemyAI::Decide(isItem, otherHead != nullptr, otherHead ? otherHead->Level() : 0, _level);
    if (decision == EnemyAI::Decision::None) return;
    Vector3 dir = other->transform()->position() - own->position();
    // Height is removed before normalising, so the direction lies flat on the field even when the
    // other collider sits higher or lower than the head.
    dir.y = 0;
    dir = dir.normalized();
    switch (decision) {
        case EnemyAI::Decision::Eat:
            HeadRotation.y = YawOf(dir);
            // Eating and chasing hold the new course for 0.5 to 1.5 s before the wobble, while
            // fleeing passes 0 and wobbles at once. A chase also wobbles for at most 0.5 s instead
            // of 1 s.
            StartRotate(engine::Random::Range(0.5f, 1.5f), engine::Random::Range(0.0f, 1.0f));
            break;
        case EnemyAI::Decision::Flee:
            HeadRotation.y = YawOf(-dir);
            StartRotate(0.0f, engine::Random::Range(0.0f, 1.0f));
            break;
        case EnemyAI::Decision::Chase:
            HeadRotation.y = YawOf(dir);
            StartRotate(engine::Random::Range(0.5f, 1.5f), engine::Random::Range(0.0f, 0.5f));
            break;
        case EnemyAI::Decision::None: break;
    }
}

void Enemy::StartRotate(float waitTime, float rotateTime) {
    // Only one rotation may run at a time. A replaced routine never reaches the line that switches
    // the sensor back on, so the new one takes over that duty.
    if (_rotate) StopCoroutine(_rotate);
    _rotate = StartCoroutine(Co_Rotate(waitTime, rotateTime));
}

engine::Routine Enemy::Co_Rotate(float waitTime, float rotateTime) {
    if (EnemyAI* ai = _ai.get()) ai->SetEnable(false);
    co_await Korvane::Util::CoroutineUtil::WaitForSeconds(waitTime);
    // Drawn once, so the whole wobble bends to one side instead of jittering; a value near 0
    // leaves the course almost straight.
    const float turnPower = engine::Random::Range(-5.0f, 5.0f);
    float elapsed = 0;
    while (elapsed < rotateTime) {
        HeadRotation.y += turnPower;
        co_await engine::NextFrame();
        elapsed += engine::Time::deltaTime();
    }
    if (EnemyAI* ai = _ai.get()) ai->SetEnable(true);
}

void Enemy::OnDenyEat() {
    Transform* head = SnakeBase::HeadTF();
    if (!head) return;
    // Turns back the way the head came, give or take 5 degrees: facing (1, 0, 0), the reverse yaw
    // is -90 and the result lies between -95 and -85.
    HeadRotation.y = YawOf(-head->forward()) + engine::Random::Range(-5.0f, 5.0f);
}

void Enemy::OnCollideWall() { OnDenyEat(); }

// ---------------------------------------------------------------- growth and levels

void Enemy::TryAddBody(bool levelUp, bool skipBounce) {
    if (_isDead) return;
    // The level rises first because the size and segment checks below read it. With levelUp false
    // they run against the unchanged level.
    if (levelUp) LevelUp(skipBounce);
    OnChangeScale();
    if (_level % ADD_BODY_UNIT == 0 && PartCount() <= MAX_PART_COUNT) {
        AddBody();
        // Reached only when a segment was just added, so a multiple of BOUNCE_LEVEL brings no wave
        // once the part limit blocks growth.
        if (_level % BOUNCE_LEVEL == 0) Bounce();
    }
}

void Enemy::LevelUp(bool skipBounce) {
    const bool transformed = RaiseLevel();
    RefreshLabel();
    // The particle appears only when RaiseLevel reports a transformation, and skipBounce
    // suppresses it along with the label's bounce. The false argument charges it to the other
    // snakes' rate limit, not the player's.
    if (transformed && !skipBounce)
        if (EffectPool* fx = EffectPool::Instance())
            if (Transform* head = SnakeBase::HeadTF()) fx->SpawnParticle(false, InGameEffectType::LevelUp, head->position());
    if (!skipBounce) RestartLabelBounce();
}

// Levels below 1 become 1, and _bodyCount is clamped to its limits before it drives the loop. The
// loop adds that many segments without looking at how many the snake already has.
void Enemy::SetLevel(int level) {
    _level = level < 1 ? 1 : level;
    RefreshLabel();
    _bodyCount = _bodyCount < MIN_BODY_COUNT ? MIN_BODY_COUNT : (_bodyCount > MAX_BODY_COUNT ? MAX_BODY_COUNT : _bodyCount);
    for (int i = 0; i < _bodyCount; ++i) AddBody();
    SetScale(_level);
    _transformationLevel = TransformationLevelFor(_level);
    RefreshSkin();
}

void Enemy::Revive(const Vector3& pos, int level) {
    gameObject()->SetActive(true);
    // Must be cleared before movement starts: Co_MoveHead ends as soon as it sees the flag, and
    // CheckAI, TryAddBody and RefreshOutline return early on it.
    _isDead = false;
    if (Transform* head = SnakeBase::HeadTF()) head->SetPosition(pos);
    SnakeBase::Invincibility = false;
    RefreshSkin();
    if (SnakeHead* head = Head()) head->OnRevive();
    HeadRotation.y = engine::Random::Range(0.0f, 360.0f);
    SnakeBase::StartMove();
    SetLevel(level);
    // A Co_Rotate cut short before its last line leaves the sensor off, so a revived snake has to
    // switch it on itself.
    if (EnemyAI* ai = _ai.get()) ai->SetEnable(true);
}

// ---------------------------------------------------------------- looks and the boss fight

void Enemy::RefreshOutline(int stage, int playerLevel) {
    if (_isDead) return;
    SnakeHead* head = Head();
    // Strictly higher: at player level 5 an enemy of level 6 gets the red label and the manager's
    // outline colour, while one of level 5 keeps the black outline and a label coloured by stage.
    const bool dangerous = _level > playerLevel;
    engine::Color outline = engine::Color::black();
    if (dangerous)
        if (ObjectManager* manager = ObjectManager::Instance()) outline = manager->EnemyOriginOutlineColor();
    if (engine::TextMesh* label = LevelTMP())
        label->color = dangerous ? engine::Color::red() : (stage == 1 ? engine::Color::black() : engine::Color::white());
    engine::MeshRenderer* headRenderer = head ? head->MainRenderer() : nullptr;
    // Read before the head's outline changes, so the segments below start from this material and
    // then receive the same outline colour themselves.
    const auto headMat = headRenderer ? headRenderer->sharedMaterial() : nullptr;
    if (headRenderer) Helper::ChangeOutlineMat(headRenderer, outline);
    for (auto& ref : _snakeParts) {
        SnakePart* p = ref.get();
        if (!p || p == head) continue;
        engine::MeshRenderer* r = p->MainRenderer();
        if (!r) continue;
        if (headMat) r->SetSharedMaterial(headMat);
        Helper::ChangeOutlineMat(r, outline);
    }
}

// Only hides the snake; its level and _isDead stay as they are, and Revive makes the object active
// again.
void Enemy::OnBossFight() { gameObject()->SetActive(false); }

}  // namespace Ashgrove
