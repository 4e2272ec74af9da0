/*
 * Keeps a snake as an ordered list of segments, head at index 0 and tail last, beside a path of
 * points the body follows. MoveHeadStep integrates the head; FollowStep lays points behind it and
 * places each segment between two of them, so AddBody, CutBody and RemovePart must change the list
 * and the path together. Queued cuts, removals and a pending death wait for Update, which carries
 * them out in that order, and Invincibility refuses them at that moment. The level selects a
 * transformation stage, and the stage selects the meshes and the boost peak. Boost, bounce,
 * flashing and movement run as coroutines over several frames.
 */
#include "gameplay/Snake/SnakeBase.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "appcore/UserData.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/resources/Reflect.h"
#include "gameplay/CameraManager.h"
#include "gameplay/EGameState.h"
#include "gameplay/GameItemType.h"
#include "gameplay/Helper.h"
#include "gameplay/Items/GameItem.h"
#include "gameplay/Items/ObjectManager.h"

namespace Ashgrove {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {
constexpr const char* kNoSkin = "스킨 아이템이 설정되어있지 않습니다.";
// Routine tags; short enough to stay inside a string (a pick-up makes no heap work).
constexpr const char* kInvincibleTag = "invincible";
constexpr const char* kInvincibleFlashTag = "invincible.fx";
// Room for a full snake with some to spare, so that growing up to that size does not reallocate
// the part list.
constexpr size_t kPartReserve = SnakeBase::MAX_PART_COUNT + 14;

// World rotation that faces along v. A vector too short to have a direction gives identity, which
// happens when a segment has not moved away from its target.
Quaternion LookAlong(const Vector3& v) {
    const float sq = v.sqrMagnitude();
    if (sq < 1e-12f) return Quaternion::identity();
    const float flat = v.x * v.x + v.z * v.z;
    // A slope above about 1e-5 of the length, or a vector with almost no ground component, needs
    // the full look rotation. The second test also keeps the division by the ground length below
    // away from zero.
    if (v.y * v.y > 1e-10f * sq || flat < 1e-12f) return Quaternion::LookRotation(v / std::sqrt(sq), Vector3::up());
    // On the ground the look is a yaw alone: half-angle of atan2(x, z) without the trigonometry.
    const float inv = 1.0f / std::sqrt(flat);
    // c is the cosine of the yaw, and the half-angle formulas give the quaternion directly. For v
    // = (1, 0, 0), c = 0 and both halves are 0.707, a yaw of 90 degrees; for (0, 0, -2), c = -1
    // gives 1 and 0, a half turn. Rounding can push c just past 1 in size, hence the max with zero
    // before each root.
    const float c = v.z * inv;
    const float half_s = std::sqrt(std::max(0.0f, (1.0f - c) * 0.5f));
    const float half_c = std::sqrt(std::max(0.0f, (1.0f + c) * 0.5f));
    // The root loses the sign, so it is taken from x: a negative x turns to the left.
    return Quaternion(0, v.x < 0 ? -half_s : half_s, 0, half_c);
}

// Returns a reference, so the fallback is a static: a temporary would be gone before the caller
// reads the name.
const std::string& OutlineWidthName() {
    static const std::string fallback = Helper::kOutlineWidth;
    const std::string& name = Helper::PropertyName(Helper::OutlineWidthShaderPropertyID);
    return name.empty() ? fallback : name;
}
}  // namespace

// ---------------------------------------------------------------- state

Transform* SnakeBase::HeadTF() const {
    SnakeHead* h = _head.get();
    return h ? h->transform() : nullptr;
}

Transform* SnakeBase::TailTF() const {
    SnakePart* t = TailNode();
    return t ? t->transform() : nullptr;
}

// The stage is the number of thresholds already reached. With thresholds 10 and 20, for instance,
// level 9 gives 0, level 10 gives 1 and level 25 gives 2.
int SnakeBase::TransformationLevelFor(int level) {
    int n = 0;
    for (int threshold : TransformationLevels)
        if (level >= threshold) ++n;
    return n;
}

// Builds text such as "Lv12", a line break and the name in the caller's string, reusing its
// capacity. The 16 digits of room hold any 32-bit int, whose longest form is 11 characters with
// the sign.
void SnakeBase::WriteLevelLabel(std::string& out, int level, const std::string& name) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, level).ptr;
    out.assign("Lv");
    out.append(digits, end);
    out.push_back('\n');
    out.append(name);
}

// Sets level and stage together but touches no mesh; the new stage shows only once RefreshSkin has
// run.
void SnakeBase::SetLevelDirect(int level) {
    _level = level;
    _transformationLevel = TransformationLevelFor(level);
}

// Returns true when this step reached a new stage and the skin was refreshed. The current stage
// doubles as the index of the next threshold, so the table has to be ascending, and level and
// stage must agree beforehand, as SetLevelDirect leaves them. The size check stops the lookup once
// the last stage is reached.
bool SnakeBase::RaiseLevel() {
    ++_level;
    if (_transformationLevel < static_cast<int>(TransformationLevels.size()) &&
        _level == TransformationLevels[static_cast<size_t>(_transformationLevel)]) {
        ++_transformationLevel;
        RefreshSkin();
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- creation and set-up

void SnakeBase::Awake() {
    _snakeParts.reserve(kPartReserve);
    // The segments are children of the root.
    transform()->ReserveChildren(static_cast<size_t>(transform()->childCount()) + kPartReserve);
    _snakeParts.clear();
    // The head goes in first because index 0 means the head everywhere below: cuts, bounces and
    // following all start at index 1.
    SnakeHead* head = _head.get();
    if (head) {
        head->SetSnakeBase(this);
        _snakeParts.emplace_back(head);
    }
    std::vector<SnakePart*> found;
    gameObject()->GetComponentsInChildren(found, true);
    for (SnakePart* part : found) {
        // The child search can also return the head, which is already in the list; a second entry
        // would let the head be treated as a body segment.
        if (part == head) continue;
        part->SetSnakeBase(this);
        // Segments must hang directly under the root, because FollowStep places such children with
        // a single inverse of the root's matrix. The part is moved over with its world pose kept.
        if (part->transform()->parent() != transform()) part->transform()->SetParent(transform(), true);
        _snakeParts.emplace_back(part);
    }
    // The mouth, magnet and head colliders of one snake never meet its own body.
    if (SnakeMouth* mouth = _mouth.get())
        if (auto* c = mouth->gameObject()->GetComponent<engine::Collider>()) c->SetOwner(this);
    if (SnakeMagnet* magnet = _magnet.get())
        if (auto* c = magnet->gameObject()->GetComponent<engine::Collider>()) c->SetOwner(this);
    if (head)
        if (engine::Collider* c = head->MagnetCollider()) c->SetOwner(this);
    // These are the base values from which SetScale rebuilds size and spacing. The base spacing is
    // the constant, not the current _bodyDistance.
    _originScale = transform()->localScale();
    _targetScale = _originScale;
    _originBodyDistance = ORIGIN_BODY_DISTANCE;
}

void SnakeBase::OnDisable() { StopAllCoroutines(); }

int SnakeBase::IndexOf(const SnakePart* part) const {
    for (size_t i = 0; i < _snakeParts.size(); ++i)
        if (_snakeParts[i].get() == part) return static_cast<int>(i);
    return -1;
}

// Remembers a cut for the next Update instead of changing the list now. The head and segments of
// another snake are ignored, since their index is 0 or -1.
void SnakeBase::QueueCut(SnakePart* body) {
    const int idx = IndexOf(body);
    if (idx <= 0) return;
    // Several cuts in one pass: the one nearest the head takes the rest with it.
    const int held = _pendingCut ? IndexOf(_pendingCut.get()) : -1;
    // With index 8 held, a request for 5 replaces it and a later one for 12 is dropped. A held
    // segment that has left the body meanwhile has index -1, so any valid request replaces it.
    if (held <= 0 || idx < held) _pendingCut = body;
}

// Holds single-segment removals for Update, each segment once. When the fixed table is full, the
// segment is removed on the spot rather than lost.
void SnakeBase::QueueRemove(SnakePart* body) {
    if (!body) return;
    for (size_t i = 0; i < _pendingRemoveCount; ++i)
        if (_pendingRemoves[i].get() == body) return;
    if (_pendingRemoveCount == kMaxPendingRemoves) {
        RemovePart(body, true);
        return;
    }
    _pendingRemoves[_pendingRemoveCount++] = body;
}

void SnakeBase::Update() {
    // The cut comes before the removals: a queued segment that the cut has already taken is no
    // longer found by RemovePart, which then does nothing. Requests refused because of
    // Invincibility are dropped, not tried again later.
    if (SnakePart* cut = _pendingCut.get()) {
        _pendingCut.reset();
        CutBody(cut);
    }
    for (size_t i = 0; i < _pendingRemoveCount; ++i) {
        SnakePart* p = _pendingRemoves[i].get();
        _pendingRemoves[i].reset();
        if (p) RemovePart(p, true);
    }
    _pendingRemoveCount = 0;
    if (_pendingDie) {
        // Cleared before Die, so a death refused by Invincibility is forgotten instead of striking
        // when the effect ends.
        _pendingDie = false;
        Die();
    }
}

void SnakeBase::Init(std::function<void()> onDie) {
    _onDie = std::move(onDie);
    // Mouth and magnet both report items to the head through this callback. It holds a Ref and
    // looks the snake up at every call, so an item arriving after the snake or its head is gone
    // has no effect.
    auto toHead = [ref = engine::Ref<SnakeBase>(this)](GameItem* item) {
        if (SnakeBase* self = ref.get())
            if (SnakeHead* h = self->Head()) h->OnEnterItem(item);
    };
    if (SnakeMouth* mouth = _mouth.get()) mouth->Init(toHead);
    if (SnakeMagnet* magnet = _magnet.get()) magnet->Init(toHead, HeadTF(), IsPlayer());
    // Makes the present size the goal, so the easing in MoveHeadStep does not pull the root back
    // to an earlier target.
    _targetScale = transform()->localScale();
    if (engine::TextMesh* label = _levelTMP.get()) {
        // Stage 1 uses the second label material with black text, other stages the first with
        // white. A missing manager or material leaves the label's material as it is, while the
        // colour is still set.
        const bool first = UserData::Stage == 1;
        if (ObjectManager* manager = ObjectManager::Instance()) {
            const auto& mats = manager->LevelTMPMats();
            const size_t idx = first ? 1 : 0;
            if (idx < mats.size() && mats[idx]) label->SetSharedMaterial(mats[idx]);
        }
        label->color = first ? engine::Color::black() : engine::Color::white();
        label->gameObject()->SetActive(true);
    }
}

void SnakeBase::Reflect(engine::FieldVisitor& v) {
    v.Field("_head", _head);
    v.Field("_mouth", _mouth);
    v.Field("_magnet", _magnet);
    v.Field("_bodyDistance", _bodyDistance);
    v.Field("_scaleAmount", _scaleAmount);
    v.Field("_distanceAmount", _distanceAmount);
    v.Field("_levelTMP", _levelTMP);
}

// ---------------------------------------------------------------- movement

void SnakeBase::StartMove() {
    // Ends whatever routines still run, so a second StartMove cannot leave two movement loops
    // moving the same snake.
    StopAllCoroutines();
    _isDead = false;
    _pendingDie = false;
    gameObject()->SetActive(true);
    // The path restarts with one point for each live segment at its present place, head first, so
    // the body begins where it stands and does not snap into a line.
    _headPosPath.clear();
    for (auto& ref : _snakeParts)
        if (SnakePart* p = ref.get()) _headPosPath.push_back(p->transform()->position());
    Transform* head = HeadTF();
    if (engine::TextMesh* label = _levelTMP.get()) {
        if (head) {
            const Vector3 hl = head->localPosition();
            Transform* lt = label->transform();
            lt->SetLocalPosition({hl.x, lt->localPosition().y, hl.z});
        }
        label->gameObject()->SetActive(true);
    }
    // MoveHeadStep adds to HeadPosition and writes it back to the head; without this copy the head
    // would jump to the old value.
    if (head) HeadPosition = head->position();
    if (_headPosPath.empty()) return;
    StartCoroutine(Co_MoveHead());
    StartCoroutine(Co_MoveBody());
}

void SnakeBase::StopMove() { StopAllCoroutines(); }

engine::Routine SnakeBase::Co_MoveBody() {
    while (!_headPosPath.empty()) {
        FollowStep();
        co_await engine::NextFrame();
    }
}

// Moves the body after the head. Points lie one spacing apart, and a new one is laid each time the
// head is a full spacing beyond point 0.
void SnakeBase::FollowStep() {
    Transform* head = HeadTF();
    if (!head || _headPosPath.empty()) return;
    const Vector3 hp = head->position();
    // The lower limit keeps the division below defined and makes each pass of the loop shorten d,
    // so the loop ends.
    float s = std::max(_bodyDistance, 1e-3f);
    float d = Vector3::Distance(hp, _headPosPath[0]);
    const size_t n = _headPosPath.size();
    // Example with spacing 0.5, four points and the head 10.2 away: the limit is 2.5, skip is 20 -
    // 4 = 16, and point 0 moves 8 forward. The 2.2 left over lays four points, which replace all
    // the old ones, so the result is that of twenty steps.
    if (d >= s * static_cast<float>(n + 1)) {
        // A jump longer than the whole body: the points it would drop again are skipped.
        const float skip = std::floor(d / s) - static_cast<float>(n);
        const Vector3 dir = (hp - _headPosPath[0]).normalized();
        _headPosPath[0] = _headPosPath[0] + dir * (skip * s);
        d -= skip * s;
    }
    while (d >= s) {
        const Vector3 dir = (hp - _headPosPath[0]).normalized();
        const Vector3 next = _headPosPath[0] + dir * s;
        // Adding in front and dropping the last keeps the number of points equal to the number of
        // segments; each segment thereby inherits the point of the one ahead.
        _headPosPath.push_front(next);
        _headPosPath.pop_back();
        d -= s;
        s = std::max(_bodyDistance, 1e-3f);
    }
    // Share of the way to the next point. With spacing 0.5 and the head 0.2 past point 0, t is
    // 0.4, and segment 3 stands 40% of the way from point 3 to point 2. As t nears 1 a new point
    // shifts the indices and t falls back to 0, so the motion has no jump.
    const float t = engine::Mathf::Clamp01(d / s);
    // Segments are children of the root: one inverse of it serves them all.
    Transform* root = transform();
    const engine::Matrix4x4 toWorld = root->localToWorldMatrix();
    const engine::Matrix4x4 toLocal = toWorld.inverse();
    const Quaternion toLocalRot = Quaternion::Inverse(root->rotation());
    Vector3 prev = hp;
    const size_t count = std::min(_snakeParts.size(), _headPosPath.size());
    for (size_t i = 1; i < count; ++i) {
        SnakePart* part = _snakeParts[i].get();
        // prev is left alone here, so the segment behind a destroyed one looks at the nearest live
        // one ahead.
        if (!part) continue;
        Transform* tf = part->transform();
        const Vector3& a = _headPosPath[i];
        const Vector3 pos = a + (_headPosPath[i - 1] - a) * t;
        if (tf->parent() == root) {
            // The look direction runs from where this segment stood before the move to the new
            // place of the one ahead, so the old position must be read before it is overwritten.
            const Vector3 before = toWorld.MultiplyPoint3x4(tf->localPosition());
            tf->SetLocalPositionAndRotation(toLocal.MultiplyPoint3x4(pos), toLocalRot * LookAlong(prev - before));
        } else {
            tf->SetPositionAndRotation(pos, LookAlong(prev - tf->position()));
        }
        prev = pos;
    }
}

void SnakeBase::EaseScaleAndLabel() {
    const float dt = engine::Time::deltaTime();
    Transform* root = transform();
    // Covers a share of the remaining gap each frame, about 8% at 60 frames per second; the clamp
    // stops a frame longer than 0.2 s from overshooting.
    root->SetLocalScale(Vector3::Lerp(root->localScale(), _targetScale, engine::Mathf::Clamp01(dt * 5.0f)));
    engine::TextMesh* label = _levelTMP.get();
    Transform* head = HeadTF();
    if (label && head) {
        Transform* lt = label->transform();
        const Vector3 cur = lt->localPosition();
        const Vector3 hl = head->localPosition();
        lt->SetLocalPosition(Vector3::Lerp(cur, {hl.x, cur.y, hl.z}, engine::Mathf::Clamp01(dt * 10.0f)));
    }
}

void SnakeBase::MoveHeadStep(float speed) {
    Transform* head = HeadTF();
    if (!head) return;
    // Travels along the rotation the head was last given. HeadRotation is applied further down, so
    // a turn steers the following step.
    HeadPosition += head->forward() * (speed * engine::Time::deltaTime());
    // The size eases first: the root's scale moves its children, so the head is placed after it
    // and stands exactly where it was integrated to.
    const float dt = engine::Time::deltaTime();
    Transform* root = transform();
    root->SetLocalScale(Vector3::Lerp(root->localScale(), _targetScale, engine::Mathf::Clamp01(dt * 5.0f)));
    head->SetPositionAndRotation(HeadPosition, Quaternion::Euler(HeadRotation));
    if (engine::TextMesh* label = _levelTMP.get()) {
        Transform* lt = label->transform();
        const Vector3 cur = lt->localPosition();
        const Vector3 hl = head->localPosition();
        lt->SetLocalPosition(Vector3::Lerp(cur, {hl.x, cur.y, hl.z}, engine::Mathf::Clamp01(dt * 10.0f)));
    }
}

// Only stores the yaw, either added to the present one or replacing it; the head turns at the next
// MoveHeadStep.
void SnakeBase::SetHeadRotation(float eulerAngle, bool isAddAngle) {
    HeadRotation.y = isAddAngle ? HeadRotation.y + eulerAngle : eulerAngle;
}

// ---------------------------------------------------------------- growth

void SnakeBase::ApplyOutlineWidth(SnakePart* part, float width) {
    if (engine::MeshRenderer* r = part ? part->MainRenderer() : nullptr) r->material()->SetFloat(OutlineWidthName(), width);
}

// Appends one segment from the pool behind the tail; with an empty pool the snake stays as it is.
// The former tail changes to the body mesh, unless it is the head, and the new segment takes the
// tail mesh.
void SnakeBase::AddBody() {
    ObjectManager* manager = ObjectManager::Instance();
    SnakeBody* body = manager ? manager->GetSnakePart() : nullptr;
    if (!body) {
        engine::Debug::Log("풀에 스네이크 파츠가 없습니다");
        return;
    }
    SnakePart* last = TailNode();
    Transform* lt = last ? last->transform() : nullptr;
    const Vector3 p = lt ? lt->position() : HeadPosition;
    const Vector3 f = lt ? lt->forward() : Vector3::forward();
    const float s = _bodyDistance;
    // One spacing behind the last segment, on the ground. A tail at (2, 0, 3) facing +z with
    // spacing 0.5 puts the new one at (2, 0, 2.5).
    const Vector3 pos{p.x - f.x * s, 0, p.z - f.z * s};
    if (last && last != _head.get()) {
        last->SetMesh(SnakeSkin::BodyMesh(_skinItem, _transformationLevel));
        Helper::ChangeOutlineMat(last->MainRenderer(), _originOutlineColor);
    }
    body->SetSnakeBase(this);
    body->transform()->SetParent(transform(), true);
    body->transform()->SetPositionAndRotation(pos, LookAlong(p - pos));
    // Takes the resting scale of the last segment, not its current one, which may be in the middle
    // of a bounce. It is set after the parenting because it is relative to the root.
    body->transform()->SetLocalScale(last ? last->OriginScale() : Vector3::one());
    body->SetOriginScale(body->transform()->localScale());
    body->SetMesh(SnakeSkin::TailMesh(_skinItem, _transformationLevel));
    // Without a skin the new segment wears what the last one wears.
    std::shared_ptr<engine::Material> mat = SnakeSkin::Material(_skinItem);
    if (!mat && last && last->MainRenderer()) mat = last->MainRenderer()->sharedMaterial();
    if (mat)
        if (engine::MeshRenderer* r = body->MainRenderer()) r->SetSharedMaterial(std::move(mat));
    // Outline width and colour are applied after the material is assigned, since the width is
    // written into whatever material the renderer then holds.
    ApplyOutlineWidth(body, OutlineWidth());
    Helper::ChangeOutlineMat(body->MainRenderer(), _originOutlineColor);
    body->SetEnableCollider(true);
    body->gameObject()->SetActive(true);
    _snakeParts.emplace_back(body);
    _headPosPath.push_back(pos);
    MoveTailFX();
}

// One growth step of target size and spacing together. The limit is checked before adding, so the
// last step may end slightly above MAX_SCALE_SIZE. The root eases to the target later, but the
// spacing changes at once.
void SnakeBase::OnChangeScale() {
    if (_targetScale.x >= MAX_SCALE_SIZE) return;
    _scaleSpeed += 0.05f;
    _targetScale += Vector3::one() * _scaleAmount;
    _bodyDistance += _distanceAmount;
}

// Replays the steps from the base values, so repeated calls do not add up. With base 1, a step of
// 0.1 and level 3 the target is 1.3, provided the limit is not met first.
void SnakeBase::SetScale(int level) {
    _scaleSpeed = 0;
    _targetScale = _originScale;
    _bodyDistance = _originBodyDistance;
    for (int i = 0; i < level; ++i) OnChangeScale();
}

// ---------------------------------------------------------------- cutting and death

void SnakeBase::CutBody(SnakePart* body) {
    if (Invincibility) return;
    size_t index = 0;
    for (size_t i = 1; i < _snakeParts.size(); ++i)
        if (_snakeParts[i].get() == body) {
            index = i;
            break;
        }
    // Index 0 stands for both the head and not found. A null body needs its own test, because the
    // search above would match the empty slot of a destroyed segment.
    if (index == 0 || !body) {
        engine::Debug::Log(gameObject()->name() + " 타겟 노드를 찾을 수 없습니다.");
        return;
    }
    // Drops segments from the tail up to and including body. With ten parts and a cut at index 6,
    // parts 9, 8 and 7 get OnCut(false), part 6 gets OnCut(true), and part 5 becomes the tail.
    // Each part leaves the list and path before its OnCut runs.
    while (_snakeParts.size() > 1) {
        SnakePart* tail = _snakeParts.back().get();
        if (!_headPosPath.empty()) _headPosPath.pop_back();
        _snakeParts.pop_back();
        if (!tail) continue;  // destroyed meanwhile: nothing to cut
        if (tail == body) {
            tail->OnCut(true);
            if (SnakePart* newTail = TailNode(); newTail && newTail != _head.get())
                newTail->SetMesh(SnakeSkin::TailMesh(_skinItem, _transformationLevel));
            MoveTailFX();
            return;
        }
        tail->OnCut(false);
    }
}

// Takes out a single segment and keeps those behind it. The double gap left in the path shifts
// towards the tail as new points are laid, so the rear segments catch up gradually.
void SnakeBase::RemovePart(SnakePart* body, bool showFX) {
    if (Invincibility || !body) return;
    for (size_t i = 1; i < _snakeParts.size(); ++i) {
        if (_snakeParts[i].get() != body) continue;
        // In the next step, a path shorter than the list loses its last point instead. For an
        // empty path the subtraction wraps to a huge value, the minimum is i, and erase ignores an
        // index out of range.
        _snakeParts.erase(_snakeParts.begin() + static_cast<std::ptrdiff_t>(i));
        // The point of the segment goes with it, so the others stay on their own breadcrumbs.
        _headPosPath.erase(std::min(i, _headPosPath.size() - 1));
        body->OnCut(showFX);
        if (SnakePart* newTail = TailNode(); newTail && newTail != _head.get())
            newTail->SetMesh(SnakeSkin::TailMesh(_skinItem, _transformationLevel));
        MoveTailFX();
        return;
    }
}

// Takes effect once per StartMove, and not while invincible. During play the whole body is cut
// from index 1 and the object is switched off; in other states both stay. The callback runs last,
// when the snake is already in its final state.
void SnakeBase::Die() {
    if (_isDead || Invincibility) return;
    _isDead = true;
    if (SnakeMagnet* magnet = _magnet.get()) magnet->Stop();
    StopAllCoroutines();
    _boostSpeed.reset();
    if (engine::TextMesh* label = _levelTMP.get()) label->gameObject()->SetActive(false);
    if (SnakeHead* head = _head.get()) head->OnCut(true);
    if (GameStateSource::IsPlaying()) {
        if (_snakeParts.size() > 1) CutBody(_snakeParts[1].get());
        gameObject()->SetActive(false);
    }
    RunOnDie();
}

void SnakeBase::RunOnDie() {
    if (_onDie) _onDie();
}

// ---------------------------------------------------------------- skin look

void SnakeBase::RefreshSkin() {
    if (!_skinItem) {
        engine::Debug::LogError(kNoSkin);
        return;
    }
    const auto mat = SnakeSkin::Material(_skinItem);
    const engine::MeshShape* bodyMesh = SnakeSkin::BodyMesh(_skinItem, _transformationLevel);
    // Every part gets the body mesh first, then head and tail are overwritten. The tail is skipped
    // when it is the head, or a lone head would end up with the tail mesh.
    for (auto& ref : _snakeParts) {
        SnakePart* p = ref.get();
        if (!p) continue;
        p->SetMesh(bodyMesh);
        if (mat)
            if (engine::MeshRenderer* r = p->MainRenderer()) r->SetSharedMaterial(mat);
    }
    if (SnakeHead* head = _head.get()) head->SetMesh(SnakeSkin::HeadMesh(_skinItem, _transformationLevel));
    if (SnakePart* tail = TailNode(); tail && tail != _head.get())
        tail->SetMesh(SnakeSkin::TailMesh(_skinItem, _transformationLevel));
    SetOutlineWidth(false);
}

void SnakeBase::SetFX() {
    if (!_skinItem) {
        engine::Debug::LogError(kNoSkin);
        return;
    }
    // Each effect is created only if none exists, so calling this again does not stack copies.
    if (!_headFX)
        if (auto fx = SnakeSkin::HeadFX(_skinItem); fx && _head) {
            if (engine::GameObject* go = engine::Instantiate(fx, _head->FXTF())) {
                go->transform()->SetLocalPosition(Vector3::zero());
                _headFX = go;
            }
        }
    if (!_tailFX)
        if (auto fx = SnakeSkin::TailFX(_skinItem); fx && TailNode()) {
            if (engine::GameObject* go = engine::Instantiate(fx, TailNode()->FXTF())) {
                go->transform()->SetLocalPosition(Vector3::zero());
                _tailFX = go;
            }
        }
}

// Has to run after every change at the end of the list, because it attaches the effect to the
// current tail. With only the head left the effect is hidden, not destroyed, and returns with the
// next AddBody.
void SnakeBase::MoveTailFX() {
    engine::GameObject* fx = _tailFX.get();
    if (!fx) return;
    SnakePart* tail = TailNode();
    if (!tail || tail == _head.get()) {
        fx->SetActive(false);
        return;
    }
    fx->transform()->SetParent(tail->FXTF(), false);
    fx->transform()->SetLocalPosition(Vector3::zero());
    fx->SetActive(true);
}

void SnakeBase::SetOutlineWidth(bool expand) {
    SnakeHead* head = _head.get();
    if (!head) return;
    ApplyOutlineWidth(head, expand ? OutlineWidth() * 2.0f : OutlineWidth());
    Helper::ChangeOutlineMat(head->MainRenderer(), _originOutlineColor);
}

// ---------------------------------------------------------------- bounce and the boss fight

void SnakeBase::Bounce() {
    Transform* head = HeadTF();
    if (!head || !CameraManager::IsInViewport(head->position())) return;
    // Longer snakes pass the wave on faster: 50 parts give 0.035 s per segment, 100 parts reach
    // the floor of 0.02 s.
    const float step =
        std::clamp(0.05f - 0.0003f * static_cast<float>(_snakeParts.size()), 0.02f, 0.05f);
    // Back to resting scale first, so a new wave does not start from sizes left by an unfinished
    // one.
    for (size_t i = 1; i < _snakeParts.size(); ++i)
        if (SnakePart* p = _snakeParts[i].get()) p->transform()->SetLocalScale(p->OriginScale());
    StartCoroutine(Co_Bounce(step));
}

engine::Routine SnakeBase::Co_Bounce(float step) {
    // One routine for the wave: the segment at index i bounces (i - 1) x step after now, each on
    // the frame its own wait would have ended (a very long body hands the rest to one routine
    // each).
    struct Due {
        engine::Ref<SnakePart> part;
        // The place in the body, not in the array: missing segments are skipped above, and timing
        // by this index keeps their beat empty instead of closing up.
        uint16_t index = 0;
    };
    constexpr size_t kWave = 64;
    std::array<Due, kWave> wave;
    size_t count = 0;
    for (size_t i = 1; i < _snakeParts.size(); ++i) {
        SnakePart* p = _snakeParts[i].get();
        if (!p) continue;
        if (count < kWave)
            wave[count++] = {engine::Ref<SnakePart>(p), static_cast<uint16_t>(i)};
        else
            StartCoroutine(Co_BounceAt(engine::Ref<SnakePart>(p), static_cast<float>(i - 1) * step));
    }
    const double start = engine::Time::timeAsDouble();
    for (size_t k = 0; k < count; ++k) {
        // Due times count from the start, so frame lengths do not add up as delay and several
        // segments may bounce in one frame. With step 0.02 and frames of 0.033 s, index 2 plays in
        // the first frame, indices 3 and 4 (due at 0.04 and 0.06) both in the second.
        const double due = start + static_cast<double>(static_cast<float>(wave[k].index - 1) * step);
        while (engine::Time::timeAsDouble() < due) co_await engine::NextFrame();
        if (SnakePart* p = wave[k].part.get()) p->PlayBounce();
        wave[k].part.reset();
    }
}

engine::Routine SnakeBase::Co_BounceAt(engine::Ref<SnakePart> part, float delay) {
    co_await engine::WaitForSeconds(delay);
    if (SnakePart* p = part.get()) p->PlayBounce();
}

void SnakeBase::MoveBezier(std::vector<engine::Ref<Transform>> curvePoints, float duration,
                           std::function<void()> begin, std::function<void()> after) {
    Helper::DoMoveToBezierCurve(HeadTF(), duration, true, std::move(begin), std::move(after), std::move(curvePoints))
        .SetEase(engine::Ease::Linear);
}

void SnakeBase::CheckDead() {
    if (gameObject()->activeInHierarchy()) StartCoroutine(Co_WaitDead());
}

engine::Routine SnakeBase::Co_WaitDead() {
    while (!_isDead) co_await engine::NextFrame();
    if (Transform* head = HeadTF()) engine::DOKill(head, false);
}

// Puts the label straight over the head each frame, without the easing used in MoveHeadStep, keeps
// its height and gives it the boss fight rotation.
engine::Routine SnakeBase::Co_SetLevelText() {
    while (!_isDead) {
        engine::TextMesh* label = _levelTMP.get();
        Transform* head = HeadTF();
        if (label && head) {
            Transform* lt = label->transform();
            const Vector3 hl = head->localPosition();
            lt->SetLocalPosition({hl.x, lt->localPosition().y, hl.z});
            lt->SetRotation(Quaternion::Euler(CameraManager::BossFightRot()));
        }
        co_await engine::NextFrame();
    }
}

// ---------------------------------------------------------------- item effects

float SnakeBase::ItemEffectDuration() const {
    return IsPlayer() ? 3.0f + 0.1f * static_cast<float>(UserData::ItemUpgradeCount) : 3.0f;
}

float SnakeBase::MagnetItemDuration() const {
    return IsPlayer() ? 0.5f + 0.1f * static_cast<float>(UserData::ItemUpgradeCount) : 0.5f;
}

float SnakeBase::BoostPeak() const {
    switch (_transformationLevel) {
        case 2:
            return 23.0f;
        case 3:
            return 30.0f;
        default:
            return BASIC_BOOST_SPEED;
    }
}

void SnakeBase::ApplyItem(GameItem* item) {
    if (!item) return;
    switch (item->Type()) {
        case GameItemType::Speed:
            BoostSpeed();
            break;
        case GameItemType::Invincibility:
            ActiveInvincible();
            break;
        case GameItemType::Magnet:
            ActiveMagnet(MagnetItemDuration());
            break;
        case GameItemType::Feed:
            TryAddBody(true, false);
            break;
        default:
            break;
    }
    // The item is handed back whatever its type, even if the effect was refused because the snake
    // is inactive.
    item->Return();
}

void SnakeBase::BoostSpeed() {
    if (!gameObject()->activeInHierarchy()) return;
    // A running boost is stopped first, otherwise two routines would write _boosterSpeed in the
    // same frame. The new one ramps up from zero again.
    if (_boostSpeed) _boostSpeed.Stop();
    _boostSpeed = StartCoroutine(Co_Boost(ItemEffectDuration(), BoostPeak()));
}

// A fifth of the time rises, three fifths hold and a fifth falls: for 3 s that is 0.6, 1.8 and
// 0.6. The zero checks cover a duration of 0.
engine::Routine SnakeBase::Co_Boost(float duration, float peak) {
    if (SnakeHead* h = _head.get()) h->ActiveBoostPS(true);
    const float rampUp = 0.2f * duration;
    float timer = 0;
    _boosterSpeed = 0;
    while (timer <= rampUp) {
        timer += engine::Time::deltaTime();
        _boosterSpeed = peak * engine::Mathf::Clamp01(rampUp > 0 ? timer / rampUp : 1.0f);
        co_await engine::NextFrame();
    }
    co_await engine::WaitForSeconds(0.6f * duration);
    const float rampDown = 0.2f * duration;
    timer = 0;
    while (timer <= rampDown) {
        timer += engine::Time::deltaTime();
        // Scales the already reduced speed, so it falls faster than a straight line. With a peak
        // of 30, a 0.6 s ramp and 0.1 s frames it goes 25, 16.7, 8.3, where a straight line would
        // be at 15.
        _boosterSpeed =
            std::max(0.0f, _boosterSpeed * (1.0f - engine::Mathf::Clamp01(rampDown > 0 ? timer / rampDown : 1.0f)));
        co_await engine::NextFrame();
    }
    _boosterSpeed = 0;
    if (SnakeHead* h = _head.get()) h->ActiveBoostPS(false);
    _boostSpeed.reset();
}

void SnakeBase::ActiveInvincible() {
    if (!gameObject()->activeInHierarchy()) return;
    // A new period replaces a running one: invincible until the later end.
    engine::Routines::StopTagged(this, kInvincibleTag, true);
    engine::Routines::Start(this, Co_Invincible(ItemEffectDuration()), kInvincibleTag);
}

engine::Routine SnakeBase::Co_Invincible(float duration) {
    // While this is set, CutBody, RemovePart and Die return at once. The flashing covers the
    // segments present now; those added later do not join in.
    Invincibility = true;
    SetOutlineWidth(true);
    for (auto& ref : _snakeParts)
        if (ref) engine::Routines::Start(this, Co_Flash(ref, duration), kInvincibleFlashTag);
    float elapsed = 0;
    while (elapsed < duration) {
        co_await engine::NextFrame();
        elapsed += engine::Time::deltaTime();
    }
    SetOutlineWidth(false);
    Invincibility = false;
}

engine::Routine SnakeBase::Co_Flash(engine::Ref<SnakePart> part, float duration) {
    float elapsed = 0;
    while (elapsed < duration) {
        if (SnakePart* p = part.get())
            Helper::ChangeOutlineMat(p->MainRenderer(), engine::Color(engine::Random::Range(0.0f, 1.0f),
                                                                      engine::Random::Range(0.0f, 1.0f),
                                                                      engine::Random::Range(0.0f, 1.0f), 1.0f));
        co_await engine::NextFrame();
        elapsed += engine::Time::deltaTime();
    }
    // The colour comes from the snake that owns the segment now, which need not be the one that
    // started the flash; a segment without an owner is left as it is.
    if (SnakePart* p = part.get())
        if (SnakeBase* owner = p->GetSnakeBase()) Helper::ChangeOutlineMat(p->MainRenderer(), owner->_originOutlineColor);
}

void SnakeBase::ActiveMagnet(float duration) {
    if (!gameObject()->activeInHierarchy()) return;
    if (SnakeHead* h = _head.get()) h->ActiveMagnet(duration);
}

}  // namespace Ashgrove
