/*
 * Moves a snake's head round four field points until the boss fight takes over. OnInit sets skin
 * and level, turns the head's collider off, builds the endless tween sequence and hides the level
 * label. OnBossFight pauses that sequence, shows the label and turns the part colliders on.
 * ArrangeBody then lines the parts up behind the first one, and OnWin hides the label again. The
 * sequence is shared state: a new OnInit or OnDestroy kills it.
 */
#include "gameplay/Boss.h"

#include "engine/core/Format.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/resources/ComponentRegistry.h"
#include "gameplay/CameraManager.h"
#include "gameplay/IngameManager.h"
#include "gameplay/Items/GameItem.h"

namespace Ashgrove {

ENGINE_REGISTER_COMPONENT(Boss, "Ashgrove::Boss");

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {
void EnableCollider(SnakePart* part, bool enabled) {
    if (engine::Collider* c = part ? part->MainCollider() : nullptr) c->SetEnabled(enabled);
}
}  // namespace

// Level 0, levels above 3, and a missing player or one that is no SnakeBase all end at the default
// width of 1.
float Boss::OutlineWidth() const {
    // Follows the player's size on screen, not the boss's own (which never transforms).
    int tl = 0;
    if (IngameManager* manager = IngameManager::Instance())
        if (IMatchPlayer* player = manager->Player())
            if (auto* snake = dynamic_cast<SnakeBase*>(player)) tl = snake->TransformationLevel();
    switch (tl) {
        case 1:
        case 2: return 0.7f;
        case 3: return 0.6f;
        default: return 1.0f;
    }
}

void Boss::Init(std::function<void()> onDie) {
    SnakeBase::Init(std::move(onDie));
    _originOutlineColor = engine::Color::black();
    // The boss's mouth takes nothing: an item it claimed would hang, neither eaten nor free.
    if (SnakeMouth* mouth = Mouth()) {
        mouth->Init(nullptr);
        if (auto* c = mouth->gameObject()->GetComponent<engine::Collider>()) c->SetEnabled(false);
    }
}

void Boss::OnInit(int /*stage*/, std::shared_ptr<Skin::SkinItem> skinItem, int level,
                  const std::vector<engine::Ref<Transform>>& fieldMovePoints, float lineMoveDuration) {
    _skinItem = std::move(skinItem);
    _transformationLevel = 0;
    // Without a skin both only log that none is set.
    RefreshSkin();
    SetFX();
    gameObject()->SetActive(true);
    EnableCollider(Head(), false);
    _level = level;
    if (engine::TextMesh* label = _levelTMP.get()) label->text = engine::Format("Lv{0}", _level);

    // The loop below never ends by itself, so an earlier one would go on pulling the same head.
    if (_moveSequence) _moveSequence.Kill();
    Transform* head = SnakeBase::HeadTF();
    // With fewer than four points no sequence is built and nothing here moves the head; points
    // after the fourth are ignored.
    if (head && fieldMovePoints.size() >= 4) {
        Vector3 pts[4];
        for (size_t i = 0; i < 4; ++i) {
            Transform* p = fieldMovePoints[i].get();
            pts[i] = p ? p->position() : head->position();
        }
        // The callbacks run much later, so they hold a Ref and check it instead of keeping a bare
        // pointer.
        engine::Ref<Transform> headRef(head);
        auto lookAt = [headRef](Vector3 target) {
            return [headRef, target] {
                if (Transform* h = headRef.get()) {
                    const Vector3 d = target - h->position();
                    // On a target closer than a millionth of a unit there is no direction to look
                    // in, so the old facing stays.
                    if (d.sqrMagnitude() > 1e-12f) h->SetRotation(Quaternion::LookRotation(d, Vector3::up()));
                }
            };
        };
        _moveSequence = engine::Tweens::Sequence();
        // Legs to points 1, 2, 3, 0; after each the head looks toward the next leg's point.
        const int order[4] = {1, 2, 3, 0};
        for (int k = 0; k < 4; ++k) {
            // For k = 0 the head goes to point 1, then looks at point 2. For k = 3 it goes to
            // point 0, and (3 + 1) % 4 wraps round to look at point 1, ready for the restart.
            const Vector3 to = pts[order[k]];
            const Vector3 next = pts[order[(k + 1) % 4]];
            _moveSequence.Append(engine::DOMove(head, to, lineMoveDuration).SetEase(engine::Ease::Linear));
            _moveSequence.AppendCallback(lookAt(next));
        }
        _moveSequence.SetLoops(-1, engine::LoopType::Restart).SetAutoKill(false);
    }
    SnakeBase::StartMove();
    if (engine::TextMesh* label = _levelTMP.get()) label->gameObject()->SetActive(false);
}

// Ends at once and adds no movement of its own, so it cannot compete with the tween sequence for
// the head's position.
engine::Routine Boss::Co_MoveHead() { co_return; }

void Boss::OnGetItem(GameItem* item) {
    if (item) item->Return();
}

void Boss::OnBossFight() {
    if (_moveSequence) _moveSequence.Pause();
    if (engine::TextMesh* label = _levelTMP.get()) {
        label->gameObject()->SetActive(true);
        if (Transform* head = SnakeBase::HeadTF()) {
            Transform* lt = label->transform();
            const Vector3 hl = head->localPosition();
            // Takes the head's local x and z but keeps the label's own height; this relies on both
            // sharing one parent space.
            lt->SetLocalPosition({hl.x, lt->localPosition().y, hl.z});
        }
        // The same angles as CameraManager::BossFightRot, so the text lies parallel to the view;
        // change them together.
        label->transform()->SetRotation(Quaternion::Euler(37, -15, 0));
    }
    for (auto& ref : _snakeParts) EnableCollider(ref.get(), true);
}

// Works from front to back, because each part is placed from the one before it. With a body
// distance of 2 and the first part at z = 10 facing +z, the next ones land at z = 8 and z = 6, all
// facing +z.
void Boss::ArrangeBody() {
    SnakeBase::StopMove();
    for (size_t i = 1; i < _snakeParts.size(); ++i) {
        SnakePart* prev = _snakeParts[i - 1].get();
        SnakePart* part = _snakeParts[i].get();
        if (!prev || !part) continue;
        Transform* pt = prev->transform();
        const Vector3 pos = pt->position() - pt->forward() * _bodyDistance;
        const Vector3 d = pt->position() - pos;
        const Quaternion rot = d.sqrMagnitude() > 1e-12f ? Quaternion::LookRotation(d, Vector3::up()) : Quaternion::identity();
        part->transform()->SetPositionAndRotation(pos, rot);
    }
    SnakeBase::StartMove();
    StartCoroutine(Co_SetLevelText());
}

void Boss::OnWin() {
    if (engine::TextMesh* label = _levelTMP.get()) label->gameObject()->SetActive(false);
}

void Boss::OnDestroy() {
    if (_moveSequence) _moveSequence.Kill();
}

}  // namespace Ashgrove
