/*
 * Decides what a snake's head does when it touches heads, bodies, walls and items, and moves the
 * head while it is knocked back or turned from a wall. Mouth and magnet triggers find the item
 * behind a collider through one shared lookup table and pass it to a callback. An item is claimed
 * by one taker at a time: the magnet must release its claim before passing the item on, because
 * OnEnterItem refuses a taken one. Flights finish later, so their callbacks check that the item is
 * still in the same use. Knock-back and wall turn share one flag, so neither starts while the
 * other runs.
 */
#include "gameplay/Snake/SnakeHead.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Reflect.h"
#include "gameplay/CameraManager.h"
#include "gameplay/Effects/EffectPool.h"
#include "gameplay/Helper.h"
#include "gameplay/Items/GameItem.h"
#include "gameplay/ObjectLayer.h"
#include "gameplay/Snake/SnakeBase.h"

namespace Ashgrove {

ENGINE_REGISTER_COMPONENT(SnakeHead, "Ashgrove::SnakeHead");
ENGINE_REGISTER_COMPONENT(SnakeMouth, "Ashgrove::SnakeMouth");
ENGINE_REGISTER_COMPONENT(SnakeMagnet, "Ashgrove::SnakeMagnet");

using engine::Quaternion;
using engine::Vector3;

namespace {
// Open addressing on the collider's address; grows (rarely) at half load, so a lookup that adds
// an item allocates nothing.
class ItemTable {
public:
    // Probing stops at the first empty slot. That works because single entries are never removed,
    // only the whole table at once, and because the table is kept at most half full, so an empty
    // slot exists.
    GameItem* Find(const engine::Collider* col) const {
        if (_slots.empty()) return nullptr;
        for (size_t i = Hash(col);; i = (i + 1) & (_slots.size() - 1)) {
            const Slot& s = _slots[i];
            if (!s.key) return nullptr;
            if (s.key == col) return s.item.get();
        }
    }
    void Put(const engine::Collider* col, GameItem* item) {
        // The first Put on an empty table makes 4096 slots. With 2048 of them used, the next Put
        // tests 2049 * 2 = 4098 > 4096 and doubles the table to 8192.
        if ((_used + 1) * 2 > _slots.size()) Grow();
        for (size_t i = Hash(col);; i = (i + 1) & (_slots.size() - 1)) {
            Slot& s = _slots[i];
            // Counts new keys only; a key already present has its item replaced in the same slot.
            if (!s.key) ++_used;
            if (!s.key || s.key == col) {
                s.key = col;
                s.item = engine::Ref<GameItem>(item);
                return;
            }
        }
    }
    void Clear() {
        _slots.clear();
        _used = 0;
    }

private:
    struct Slot {
        const engine::Collider* key = nullptr;
        engine::Ref<GameItem> item;
    };
    size_t Hash(const engine::Collider* col) const {
        // The mask replaces a modulo and needs a slot count that is a power of two, which 4096 and
        // its doublings keep. It binds last: multiply, shift, then mask.
        return (reinterpret_cast<uintptr_t>(col) >> 4) * 0x9E3779B97F4A7C15ull >> 20 & (_slots.size() - 1);
    }
    void Grow() {
        std::vector<Slot> old;
        old.swap(_slots);
        _slots.resize(old.empty() ? 4096 : old.size() * 2);
        // Put counts each entry again as it is reinserted. The new array is already in place by
        // then, so these calls find enough room and do not grow it again.
        _used = 0;
        for (Slot& s : old)
            if (s.key) Put(s.key, s.item.get());
    }
    std::vector<Slot> _slots;
    size_t _used = 0;
};

ItemTable& ItemLookup() {
    static ItemTable table;
    return table;
}

// A first claim only: an item someone already holds (this head's own flight included) is left.
bool TakeFirst(GameItem* item, const engine::Object* taker) {
    return item && !item->IsTaken() && item->TryTake(taker);
}

void ShowObject(engine::Component* c, bool show) {
    if (c) c->gameObject()->SetActive(show);
}
}  // namespace

GameItem* ItemOf(const engine::Collider* col) {
    if (!col) return nullptr;
    ItemTable& table = ItemLookup();
    // A remembered item counts only while its main collider is still this one. Otherwise the
    // component is looked up again and overwrites the entry. Colliders without an item are not
    // remembered, so they cost a component lookup each time.
    if (GameItem* item = table.Find(col); item && item->MainCollider() == col) return item;
    GameItem* item = col->gameObject()->GetComponent<GameItem>();
    if (item) table.Put(col, item);
    return item;
}

void ClearItemLookup() { ItemLookup().Clear(); }

// ---------------------------------------------------------------- head

int SnakeHead::ANI_IDLE() {
    static const int id = engine::Animator::StringToHash("idle");
    return id;
}
int SnakeHead::ANI_EAT() {
    static const int id = engine::Animator::StringToHash("eat");
    return id;
}

void SnakeHead::Awake() {
    SnakePart::Awake();
    // Swept against the walls, so that a fast head never passes through one between two passes.
    if (engine::Collider* c = _mainCollider.get()) c->SetContinuous(true);
    ShowObject(_magnetParticle.get(), false);
}

void SnakeHead::SetMesh(const engine::MeshShape* mesh) {
    if (!mesh) return;
    // The skin renderer is preferred; the main renderer is used only when no skin is set.
    if (engine::MeshRenderer* r = _skin ? _skin.get() : _mainRenderer.get()) r->shape = *mesh;
}

int SnakeHead::Level() const {
    SnakeBase* owner = GetSnakeBase();
    // A head without an owner reports level 0.
    return owner ? owner->Level() : 0;
}

void SnakeHead::PlayEat() {
    if (engine::Animator* a = _animator.get()) a->SetTrigger(ANI_EAT());
}

void SnakeHead::OnTriggerEnter(engine::Collider* other) {
    SnakeBase* self = GetSnakeBase();
    if (!other || !self) return;
    const int layer = other->gameObject()->layer();
    if (layer == ObjectLayer::HeadPartLayerID()) {
        SnakePart* part = Identify(other);
        SnakeBase* them = part ? part->GetSnakeBase() : nullptr;
        // Contacts with the snake's own parts, or with a part that has no owner, are ignored.
        if (!them || them == self) return;
        if (self->GetWin(them->Level())) {
            if (them->Invincibility) {
                self->OnDenyEat();
            } else {
                PlayEat();
                self->OnEatHead();
            }
        } else {
            // The death is only queued, so the other head can still read this snake's level and
            // owner in the same contact pass. SnakeBase::Update applies it.
            self->QueueDie();
        }
    } else if (layer == ObjectLayer::BodyPartLayerID()) {
        SnakePart* part = Identify(other);
        SnakeBase* them = part ? part->GetSnakeBase() : nullptr;
        if (!them || them == self) return;
        // Only this snake's reaction is chosen here. The touched segment queues its own cut in
        // SnakeBody::OnTriggerEnter, using its owner's GetWin.
        if (self->GetWin(them->Level()) && !them->Invincibility) {
            PlayEat();
            self->OnEatBody();
        } else {
            self->OnDenyEat();
        }
    } else if (layer == ObjectLayer::WallLayerID()) {
        self->OnCollideWall();
        if (EffectPool* effects = EffectPool::Instance()) {
            const Vector3 pos = transform()->position();
            const Vector3 ts = self->TargetScale();
            effects->SpawnParticle(self->IsPlayer(), InGameEffectType::Shield, pos, ts * 0.8f);
            effects->SpawnParticle(self->IsPlayer(), InGameEffectType::ShieldAttack, pos, ts * 7.0f);
        }
    }
}

void SnakeHead::OnEnterItem(GameItem* item) {
    SnakeBase* self = GetSnakeBase();
    // The claim comes before any effect, so a second contact with the same item during its flight
    // ends here.
    if (!self || !TakeFirst(item, this)) return;
    // With the head off screen, the item is applied at once, without animation or flight.
    if (!CameraManager::IsInViewport(transform()->position())) {
        self->OnGetItem(item);
        return;
    }
    PlayEat();
    item->SpawnEffect(self->IsPlayer(), EatPoint()->position(), self->TargetScale() + Vector3::one());
    // Remembered so that the later callbacks can tell whether the item was recycled during the
    // flight. If the generation differs or the item is in the pool, they leave it alone.
    const uint32_t generation = item->Generation();
    engine::Ref<GameItem> ref(item);
    engine::Ref<SnakeHead> me(this);
    Helper::AbsorbWith(
        self->gameObject(), kEatFlightTime, item->transform(), EatPoint(),
        [ref] {
            // With its collider off, the flying item sets off no further contacts.
            if (GameItem* i = ref.get())
                if (engine::Collider* c = i->MainCollider()) c->SetEnabled(false);
        },
        [ref, me, generation] {
            GameItem* i = ref.get();
            if (!i || i->Generation() != generation || i->IsInPool()) return;
            // Undoes the start of the flight: the collider works again and the claim is released,
            // so the item can be taken anew.
            if (engine::Collider* c = i->MainCollider()) c->SetEnabled(true);
            i->ReleaseTake(me.get());
        },
        [ref, me, generation] {
            GameItem* i = ref.get();
            SnakeHead* head = me.get();
            if (!i || !head || i->Generation() != generation || i->IsInPool()) return;
            if (SnakeBase* owner = head->GetSnakeBase()) owner->OnGetItem(i);
        },
        _magnetAniCurve);
}

void SnakeHead::OnCollideBody() {
    if (_isWallCollide) return;
    StartCoroutine(Co_KnockBack());
}

bool SnakeHead::MeetsWallAt(const Vector3& at) const {
    const auto* circle = dynamic_cast<const engine::SphereCollider*>(MainCollider());
    // Without a sphere collider no wall is ever reported, so the push is not stopped. The negative
    // layer is ruled out before it is used as a shift count below.
    if (!circle || ObjectLayer::WallLayerID() < 0) return false;
    const Vector3 ls = circle->transform()->lossyScale();
    // The larger horizontal scale counts: radius 0.5 at scale (2, 1, 3) tests a circle of 1.5.
    const float r = circle->radius() * std::max(std::fabs(ls.x), std::fabs(ls.z));
    static std::vector<engine::Collider*> hits;
    return engine::Physics::OverlapCircle(at, r, 1 << ObjectLayer::WallLayerID(), hits) > 0;
}

engine::Routine SnakeHead::Co_KnockBack() {
    _isWallCollide = true;
    SnakeBase* self = GetSnakeBase();
    const float back = self ? self->TargetScale().x * 5.0f : 5.0f;
    // Fixed before the head is turned, so the push goes straight back from the old heading. At
    // scale 2 it aims 10 units behind.
    const Vector3 target = transform()->position() - transform()->forward() * back;
    // Turns the head by 130 to 230 degrees, roughly back the way it came.
    if (self) self->SetHeadRotation(180.0f + engine::Random::Range(-50.0f, 50.0f), true);
    float elapsed = 0;
    bool stopped = false;
    while (elapsed < kKnockBackTime) {
        // Each frame covers a share of the distance left: at 0.02 s the share is 0.1, so a 10 unit
        // push starts with 1 unit and then slows. The clamp keeps a long frame from overshooting.
        const float k = engine::Mathf::Clamp01(engine::Time::deltaTime() * 5.0f);
        const Vector3 p = Vector3::Lerp(transform()->position(), target, k);
        // A big snake is pushed further than a wall is thick: the push ends at the wall, where
        // wall contacts (ignored while it lasts) would otherwise let it through out of the field.
        stopped = stopped || MeetsWallAt(p);
        if (!stopped) {
            transform()->SetPosition(p);
            // The snake keeps its own copy of the head position, which must follow the pushed
            // transform.
            if (SnakeBase* s = GetSnakeBase()) s->HeadPosition = p;
        }
        co_await engine::NextFrame();
        elapsed += engine::Time::deltaTime();
    }
    _isWallCollide = false;
}

void SnakeHead::OnCollideWall(std::function<void(const Vector3&, const Quaternion&)> callback) {
    if (_isWallCollide) return;
    StartCoroutine(Co_Wall(std::move(callback)));
}

engine::Routine SnakeHead::Co_Wall(std::function<void(const Vector3&, const Quaternion&)> callback) {
    _isWallCollide = true;
    Vector3 toCentre = Vector3::zero() - transform()->position();
    // Flattened so that the head turns without tilting.
    toCentre.y = 0;
    // At the centre there is no direction to look along, so the current rotation is kept.
    const Quaternion dir =
        toCentre.sqrMagnitude() > 1e-8f ? Quaternion::LookRotation(toCentre, Vector3::up()) : transform()->rotation();
    float elapsed = 0;
    while (elapsed < kWallTime) {
        const float dt = engine::Time::deltaTime();
        transform()->SetRotation(Quaternion::Slerp(transform()->rotation(), dir, dt * 10.0f));
        // Moves at 10 units per second towards the origin, 0.2 units in a 0.02 s frame, and stops
        // there without overshooting.
        transform()->SetPosition(Vector3::MoveTowards(transform()->position(), Vector3::zero(), dt * 10.0f));
        co_await engine::NextFrame();
        elapsed += engine::Time::deltaTime();
    }
    // Receives the rotation aimed at, not the one the easing has reached. The flag is still set
    // during the call, so a new knock-back or wall turn cannot start from inside it.
    if (callback) callback(transform()->position(), dir);
    _isWallCollide = false;
}

void SnakeHead::OnCut(bool showFX) {
    SnakeBase* owner = GetSnakeBase();
    const Vector3 pos = transform()->position();
    if (showFX && owner && CameraManager::IsInViewport(pos)) {
        if (EffectPool* effects = EffectPool::Instance()) {
            if (SnakeInk* splash = effects->GetInk(owner->InkColorType())) {
                splash->transform()->SetPosition({pos.x, 0.12f, pos.z});
                splash->SetScale(owner->TargetScale() * 3.0f);
                splash->gameObject()->SetActive(true);
            }
            effects->SpawnParticle(owner->IsPlayer(), InGameEffectType::Bubble, pos,
                                   owner->TargetScale() + Vector3::one());
        }
    }
    if (_magnetCollider && _magnetParticle) {
        _magnetCollider->SetEnabled(false);
        ShowObject(_magnetParticle.get(), false);
    }
    // Unlike a body segment, the head is not pooled and keeps its owner; OnRevive switches the
    // same object back on.
    gameObject()->SetActive(false);
}

void SnakeHead::OnRevive() {
    gameObject()->SetActive(true);
    if (engine::Animator* a = _animator.get()) a->Play(ANI_IDLE());
}

void SnakeHead::Reset() {
    StopAllCoroutines();
    // Stopping the coroutines skips their closing lines, so the flag, the magnet collider and its
    // particle are reset by hand. A flag left set would block every later knock-back and wall
    // turn.
    _isWallCollide = false;
    for (size_t i = 0; i < _boosterParticles.size() && i < 2; ++i) ShowObject(_boosterParticles[i].get(), false);
    if (_magnetCollider) _magnetCollider->SetEnabled(false);
    ShowObject(_magnetParticle.get(), false);
}

void SnakeHead::ActiveBoostPS(bool active) {
    for (auto& ps : _boosterParticles) ShowObject(ps.get(), active);
}

void SnakeHead::ActiveMagnet(float duration) {
    if (!_magnetCollider || !_magnetParticle) return;
    // A new period replaces the running one, so the magnet stays on until the later end.
    if (_magnetRoutine) _magnetRoutine.Stop();
    _magnetRoutine = StartCoroutine(Co_Magnet(duration));
}

engine::Routine SnakeHead::Co_Magnet(float duration) {
    ShowObject(_magnetParticle.get(), true);
    _magnetCollider->SetEnabled(true);
    float elapsed = 0;
    while (elapsed < duration) {
        if (engine::ParticleSystem* ps = _magnetParticle.get()) {
            SnakeBase* owner = GetSnakeBase();
            const float up = owner ? owner->TargetScale().y : 1.0f;
            // Placed again each frame so that it follows the head, raised by the snake's height
            // scale: 3 units up at scale 3.
            ps->transform()->SetPosition(transform()->position() + Vector3(0, up, 0));
        }
        co_await engine::NextFrame();
        elapsed += engine::Time::deltaTime();
    }
    // Checked again because the collider may have gone during the waits.
    if (_magnetCollider) _magnetCollider->SetEnabled(false);
    ShowObject(_magnetParticle.get(), false);
}

void SnakeHead::Reflect(engine::FieldVisitor& v) {
    SnakePart::Reflect(v);
    v.Field("_skin", _skin);
    v.Field("_animator", _animator);
    v.Field("_boosterParticles", _boosterParticles);
    v.Field("_eatPoint", _eatPoint);
    v.Field("_magnetCollider", _magnetCollider);
    v.Field("_magnetParticle", _magnetParticle);
    v.Field("_magnetAniCurve", _magnetAniCurve);
    v.Field("_speed", _speed);
}

// ---------------------------------------------------------------- mouth and magnet

void SnakeMouth::OnTriggerEnter(engine::Collider* other) {
    if (!other || other->gameObject()->layer() != ObjectLayer::GameItemLayerID()) return;
    GameItem* item = ItemOf(other);
    // Filters without claiming: the receiver takes the item itself, as SnakeHead::OnEnterItem
    // does.
    if (!item || item->IsTaken() || item->IsInPool()) return;
    if (_onEnterItem) _onEnterItem(item);
}

void SnakeMagnet::Init(std::function<void(GameItem*)> onEnterItem, engine::Transform* headTF, bool isPlayer) {
    _onEnterItem = std::move(onEnterItem);
    _headTF = headTF;
    _isPlayer = isPlayer;
}

void SnakeMagnet::OnTriggerEnter(engine::Collider* other) {
    if (!other || other->gameObject()->layer() != ObjectLayer::GameItemLayerID()) return;
    GameItem* item = ItemOf(other);
    // Magnet items are not pulled in; they have to reach the mouth.
    if (!item || item->Type() == GameItemType::Magnet) return;
    if (!CameraManager::IsInViewport(transform()->position())) {
        // Passed on unclaimed, since a receiver such as SnakeHead::OnEnterItem must be able to
        // take it.
        if (!item->IsTaken() && _onEnterItem) _onEnterItem(item);
        return;
    }
    // Held by the magnet while it flies, then handed to the head.
    if (!TakeFirst(item, this)) return;
    const uint32_t generation = item->Generation();
    engine::Ref<GameItem> ref(item);
    engine::Ref<SnakeMagnet> me(this);
    Helper::AbsorbWith(
        gameObject(), kPullTime, item->transform(), _headTF.get(),
        [ref] {
            if (GameItem* i = ref.get())
                if (engine::Collider* c = i->MainCollider()) c->SetEnabled(false);
        },
        [ref, me, generation] {
            GameItem* i = ref.get();
            if (!i || i->Generation() != generation || i->IsInPool()) return;
            if (engine::Collider* c = i->MainCollider()) c->SetEnabled(true);
            i->ReleaseTake(me.get());
        },
        [ref, me, generation] {
            GameItem* i = ref.get();
            SnakeMagnet* m = me.get();
            if (!i || !m || i->Generation() != generation || i->IsInPool()) return;
            // Must come before the hand-over: the head's TakeFirst would refuse an item the magnet
            // still holds.
            i->ReleaseTake(m);
            if (m->_onEnterItem) m->_onEnterItem(i);
        },
        _magnetAniCurve);
}

void SnakeMagnet::Reflect(engine::FieldVisitor& v) { v.Field("_magnetAniCurve", _magnetAniCurve); }

}  // namespace Ashgrove
