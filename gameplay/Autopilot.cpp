#include "gameplay/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/ScreenActions.h"
#include "engine/runtime/Script.h"
#include "gameplay/GameStateManager.h"
#include "gameplay/IngameManager.h"
#include "gameplay/Items/GameItem.h"
#include "gameplay/ObjectLayer.h"
#include "gameplay/Snake/SnakeBase.h"
#include "gameplay/Snake/SnakePart.h"

namespace Ashgrove {

namespace {
using engine::Vector2;
using engine::Vector3;

constexpr float kTau = 6.28318530718f;

bool Inside(const Autopilot::Field& f, Vector2 p) {
    return !f.bounded || (p.x >= f.minX && p.x <= f.maxX && p.y >= f.minZ && p.y <= f.maxZ);
}

// How far the head's centre goes along `d` before the head touches a wall (the field shrunk by
// `radius`): 0 when it is already there and `d` leads further out; infinity when never.
float DistanceToWall(const Autopilot::Field& f, Vector2 head, Vector2 d, float radius) {
    float best = std::numeric_limits<float>::infinity();
    auto axis = [&](float p, float dir, float lo, float hi) {
        lo += radius;
        hi -= radius;
        if (lo > hi) lo = hi = (lo + hi) / 2;
        if (dir > 1e-6f) best = std::min(best, p >= hi ? 0.0f : (hi - p) / dir);
        else if (dir < -1e-6f) best = std::min(best, p <= lo ? 0.0f : (lo - p) / dir);
    };
    axis(head.x, d.x, f.minX, f.maxX);
    axis(head.y, d.y, f.minZ, f.maxZ);
    return best;
}

// The first moment within `horizon` at which something at `r` from the head, moving at `w`
// relative to it, comes within `reach`; infinity when it does not. Already within reach: now, or
// half the horizon when it is moving off (better than coming closer, worse than clear).
float FirstContact(Vector2 r, Vector2 w, float reach, float horizon) {
    const float c = r.sqrMagnitude() - reach * reach;
    const float b = Vector2::Dot(r, w);
    if (c <= 0) return b >= 0 ? 0.5f * horizon : 0.0f;
    const float a = w.sqrMagnitude();
    if (a < 1e-8f || b >= 0) return std::numeric_limits<float>::infinity();
    const float disc = b * b - a * c;
    if (disc < 0) return std::numeric_limits<float>::infinity();
    const float t = (-b - std::sqrt(disc)) / a;
    return t <= horizon ? t : std::numeric_limits<float>::infinity();
}

// The least distance between the two within `horizon`.
float ClosestWithin(Vector2 r, Vector2 w, float horizon) {
    const float a = w.sqrMagnitude();
    const float t = a > 1e-8f ? std::clamp(-Vector2::Dot(r, w) / a, 0.0f, horizon) : 0.0f;
    return (r + w * t).magnitude();
}

// How bad a contact `when` seconds ahead is: 1 now, `late` at the horizon, 0 beyond it.
float Urgency(float when, float horizon, float late) {
    if (!(when < horizon)) return 0;
    return 1 - (1 - late) * when / horizon;
}

// How dangerous flying straight along `d` at the player's speed is, from `head` at `at` seconds
// from now (every other snake moved on by then as it goes): how soon the head would meet a
// stronger head (as it goes, or re-aimed at the player as a chaser does), a body that would throw
// it back (toward whoever follows), or a wall. The worst counts whole, the others in part.
// `nearMiss` gets how narrow the berth of the nearest head is (0 clear, 1 touching).
float Hazard(const Autopilot::Situation& s, const Autopilot::Tuning& t, Vector2 head, float at, Vector2 d,
             float* nearMiss) {
    const Vector2 u = d * std::max(s.speed, t.minLookAhead / std::max(t.horizon, 1e-3f));
    float worst = 0, total = 0, narrow = 0;
    auto hazard = [&](float danger) {
        worst = std::max(worst, danger);
        total += danger;
    };

    for (const Autopilot::Threat& th : s.threats) {
        if (th.radius <= 0) continue;
        const Vector2 r = th.position + th.velocity * at - head;
        const float dist = r.magnitude();
        const float reach = th.radius * t.hitShare;
        // As it goes, and as a chaser that has just aimed at the player's head.
        const Vector2 chase = dist > 1e-4f ? r * (-th.velocity.magnitude() / dist) : Vector2::zero();
        const float going = Urgency(FirstContact(r, th.velocity - u, reach, t.horizon), t.horizon, 0.5f);
        const float aimed =
            t.chaseShare * Urgency(FirstContact(r, chase - u, reach, t.horizon), t.horizon, 0.5f);
        hazard(std::max(going, aimed));
        if (nearMiss) {
            const float safe = th.radius * t.threatSafety;
            const float miss =
                std::min(ClosestWithin(r, th.velocity - u, t.horizon), ClosestWithin(r, chase - u, t.horizon));
            if (miss < safe) narrow = std::max(narrow, (safe - miss) / (safe - th.radius));
        }
    }

    // Bodies slide along themselves toward their heads: touching one knocks the head back.
    float body = 0;
    for (const Autopilot::Obstacle& o : s.obstacles) {
        if (o.radius <= 0) continue;
        const Vector2 r = o.position + o.velocity * at - head;
        if (Vector2::Dot(r, d) <= -o.radius) continue;  // behind
        body = std::max(body, Urgency(FirstContact(r, o.velocity - u, o.radius * t.bodySafety, t.bodyLookAhead),
                                      t.bodyLookAhead, 0.3f));
    }
    if (body > 0) hazard(t.bodyShare * body);

    // A wall contact takes the steering for a second.
    if (s.field.bounded)
        hazard(t.wallShare * Urgency(DistanceToWall(s.field, head, d, s.radius) / u.magnitude(), t.wallLookAhead, 0.3f));
    if (nearMiss) *nearMiss = narrow;
    return worst + t.otherHazards * (total - worst);
}

// One candidate heading. The stick turns the head at once, so every heading is reachable this
// frame; what counts is how dangerous it is, and how safe the best way on from where it leads
// (a heading into a pocket between a body and a chaser looks clear until it is too late). Food
// and the rest only decide between headings that are about as safe.
float Score(const Autopilot::Situation& s, const Autopilot::Tuning& t, Vector2 d, Vector2 heading,
            const Vector2* toTarget) {
    float nearMiss = 0;
    float danger = Hazard(s, t, s.head, 0, d, &nearMiss);
    if (t.followUp > 0 && t.followDirections > 0 && (!s.threats.empty() || !s.obstacles.empty())) {
        const Vector2 next = s.head + d * (s.speed * t.followUp);
        float onward = std::numeric_limits<float>::infinity();
        for (int i = 0; i < t.followDirections && onward > 0; ++i) {
            const float a = kTau * static_cast<float>(i) / static_cast<float>(t.followDirections);
            onward = std::min(onward, Hazard(s, t, next, t.followUp, {std::sin(a), std::cos(a)}, nullptr));
        }
        danger = std::max(danger, t.followShare * onward);
    }

    float score = t.keepWeight * Vector2::Dot(d, heading) - t.threatWeight * nearMiss - t.hazardWeight * danger;
    if (toTarget) score += t.foodWeight * Vector2::Dot(d, *toTarget);

    // Near the walls the middle is preferred, where a chased head has room to turn; a little
    // beyond the wall's look-ahead still costs a little.
    if (s.field.bounded) {
        const Vector2 centre{(s.field.minX + s.field.maxX) / 2, (s.field.minZ + s.field.maxZ) / 2};
        const Vector2 half{(s.field.maxX - s.field.minX) / 2, (s.field.maxZ - s.field.minZ) / 2};
        if (half.x > 0 && half.y > 0) {
            const float edge =
                std::max(std::fabs(s.head.x - centre.x) / half.x, std::fabs(s.head.y - centre.y) / half.y);
            const Vector2 in = (centre - s.head).normalized();
            score += t.openWeight * edge * edge * Vector2::Dot(d, in);
        }
        const float speed = std::max(s.speed, t.minLookAhead / std::max(t.horizon, 1e-3f));
        const float wall = DistanceToWall(s.field, s.head, d, s.radius) / speed;
        const float margin = t.wallMargin / speed;
        if (wall >= t.wallLookAhead && wall < t.wallLookAhead + margin)
            score -= t.wallWeight * (t.wallLookAhead + margin - wall) / margin;
    }
    return score;
}

// ---- the live pilot

struct LiveState {
    bool installed = false;
    int frameToken = -1;
    std::vector<Autopilot::Target> targets;
    std::vector<Autopilot::Threat> threats;
    std::vector<Autopilot::Obstacle> obstacles;
    std::vector<engine::Collider*> nearby;
    Vector2 lastHead;
    int lastFrame = -2;

    // The screen player.
    engine::Ref<engine::Behaviour> match;  // the match manager the looks below belong to
    float sinceLook = 0;
    float readyFor = 0;
    bool tapDown = false;
    Vector2 tapAt;
    std::string error;  // reused by every press
};

LiveState& L() {
    static LiveState s;
    return s;
}

Vector2 Flat(const Vector3& v) { return {v.x, v.z}; }

// A snake head's disc at scale 1 (the editor shape).
constexpr float kHeadRadius = 0.8f;
// The least radius the pilot looks around itself, in world units.
constexpr float kMinReach = 20.0f;

// How fast a snake's head moves now, as its movement step has it (the player's caps aside).
float Speed(const SnakeBase* snake) {
    const SnakeHead* head = snake->Head();
    return (head ? head->Speed() : 0.0f) + snake->ScaleSpeed() + snake->BoosterSpeed();
}

float ColliderRadius(const engine::Collider* c, const SnakeBase* owner) {
    if (const auto* circle = dynamic_cast<const engine::SphereCollider*>(c)) {
        const Vector3 ls = c->transform()->lossyScale();
        return circle->radius() * std::max(std::fabs(ls.x), std::fabs(ls.z));
    }
    return kHeadRadius * owner->TargetScale().x;
}

float HeadRadius(const SnakeBase* snake) {
    const SnakeHead* head = snake->Head();
    const engine::Collider* c = head ? head->MainCollider() : nullptr;
    return c ? ColliderRadius(c, snake) : kHeadRadius * snake->TargetScale().x;
}

// What an item is worth to the pilot: boosts and invincibility get it out of trouble.
float ValueOf(GameItemType type) {
    switch (type) {
        case GameItemType::Feed: return 1.0f;
        case GameItemType::Speed: return 3.0f;
        case GameItemType::Invincibility: return 4.0f;
        case GameItemType::Magnet: return 1.5f;
        default: return 1.0f;
    }
}

bool TryPress(const char* field) {
    LiveState& s = L();
    if (!engine::ScreenActions::Press(field, s.error)) return false;
    engine::Debug::Log(std::string("Autopilot pressed ") + field);
    return true;
}

}  // namespace

Vector2 Autopilot::Decide(const Situation& s, const Tuning& t) {
    Vector2 heading = s.heading.normalized();
    if (heading.sqrMagnitude() < 0.5f) heading = Vector2::up();

    // The item worth the least travel (distance over value) inside the field that no stronger
    // head is guarding.
    const Vector2* target = nullptr;
    float bestCost = 0;
    for (const Target& item : s.targets) {
        const Vector2& p = item.position;
        if (item.value <= 0 || !Inside(s.field, p)) continue;
        bool guarded = false;
        for (const Threat& th : s.threats) {
            const float r = th.radius * t.guardShare;
            if ((th.position - p).sqrMagnitude() < r * r) {
                guarded = true;
                break;
            }
        }
        if (guarded) continue;
        const float cost = (p - s.head).magnitude() / item.value;
        if (!target || cost < bestCost) {
            target = &p;
            bestCost = cost;
        }
    }
    Vector2 toTarget;
    const Vector2* toTargetPtr = nullptr;
    if (target) {
        toTarget = (*target - s.head).normalized();
        if (toTarget.sqrMagnitude() > 0.5f) toTargetPtr = &toTarget;
    }

    // The best of the candidate headings: the circle, the current heading and the exact aim.
    Vector2 best = heading;
    float bestScore = Score(s, t, heading, heading, toTargetPtr);
    auto consider = [&](Vector2 d) {
        const float sc = Score(s, t, d, heading, toTargetPtr);
        if (sc > bestScore) {
            bestScore = sc;
            best = d;
        }
    };
    if (toTargetPtr) consider(toTarget);
    const int n = std::max(4, t.directions);
    for (int i = 0; i < n; ++i) {
        const float a = kTau * static_cast<float>(i) / static_cast<float>(n);
        consider({std::sin(a), std::cos(a)});
    }
    return best;
}

Vector2 Autopilot::Decide(const Situation& s) { return Decide(s, Tuning()); }

bool Autopilot::SteerLive(Vector2& direction) {
    IngameManager* match = IngameManager::Instance();
    IMatchPlayer* player = match ? match->Player() : nullptr;
    auto* playerSnake = dynamic_cast<SnakeBase*>(player);
    if (!player || !playerSnake || player->IsDead()) return false;
    engine::Transform* headTF = player->HeadTF();
    if (!headTF) return false;
    LiveState& s = L();
    const Vector2 head = Flat(headTF->position());
    // The speed from the last frame's step; the head's own speed before there is one.
    const int frame = engine::Time::frameCount();
    const float dt = engine::Time::deltaTime();
    float speed = Speed(playerSnake);
    if (s.lastFrame == frame - 1 && dt > 0) speed = (head - s.lastHead).magnitude() / dt;
    s.lastHead = head;
    s.lastFrame = frame;
    if (player->IsWallCollide()) {
        // The wall handling owns the heading meanwhile.
        direction = Vector2::zero();
        return true;
    }
    const float playerRadius = HeadRadius(playerSnake);
    const Tuning t;

    s.targets.clear();
    if (engine::Transform* items = match->_activeItemPoolTF.get()) {
        for (int i = 0; i < items->childCount(); ++i) {
            engine::GameObject* go = items->GetChild(i)->gameObject();
            if (!go->activeInHierarchy()) continue;
            GameItem* item = go->GetComponent<GameItem>();
            if (!item || item->IsTaken() || item->IsInPool()) continue;
            if (engine::Collider* c = item->MainCollider(); !c || !c->enabled()) continue;
            s.targets.push_back({Flat(go->transform()->position()), ValueOf(item->Type())});
        }
    }

    // Heads and bodies near enough to matter within the horizon.
    s.threats.clear();
    s.obstacles.clear();
    s.nearby.clear();
    const int headLayer = ObjectLayer::HeadPartLayerID(), bodyLayer = ObjectLayer::BodyPartLayerID();
    int mask = 0;
    if (headLayer >= 0) mask |= 1 << headLayer;
    if (bodyLayer >= 0) mask |= 1 << bodyLayer;
    const float reach = std::max(kMinReach, 2.5f * speed * t.horizon);
    if (mask) engine::Physics::OverlapCircle(headTF->position(), reach, mask, s.nearby);
    const int level = player->Level();
    for (engine::Collider* c : s.nearby) {
        SnakePart* part = SnakePart::Identify(c);
        SnakeBase* owner = part ? part->GetSnakeBase() : nullptr;
        if (!owner || owner == playerSnake || owner->IsDead()) continue;
        engine::Transform* tf = c->gameObject()->transform();
        const Vector2 p = Flat(tf->position());
        // The player wins ties: only a higher level takes its head, and only a higher level or
        // an invincible snake turns it back from a body (others it bites through).
        const bool stronger = owner->Level() > level;
        if (!stronger && !owner->Invincibility) continue;
        if (c->gameObject()->layer() != headLayer) {
            // A segment faces the one before it, and follows it at the snake's speed.
            s.obstacles.push_back(
                {p, playerRadius + ColliderRadius(c, owner), Flat(tf->forward()).normalized() * Speed(owner)});
            continue;
        }
        const Vector2 forward = Flat(tf->forward()).normalized();
        s.threats.push_back({p, forward * Speed(owner), playerRadius + ColliderRadius(c, owner)});
    }

    Situation sit;
    sit.head = head;
    sit.heading = Flat(headTF->forward());
    sit.speed = speed;
    sit.radius = playerRadius;
    sit.targets = s.targets;
    sit.threats = s.threats;
    sit.obstacles = s.obstacles;
    if (match->_leftTopWallPoint && match->_rightBottomWallPoint) {
        const Vector3 lt = match->_leftTopWallPoint->position(), rb = match->_rightBottomWallPoint->position();
        sit.field = {true, lt.x, rb.x, rb.z, lt.z};
    }
    direction = Decide(sit, t);
    return true;
}

void Autopilot::PlayScreens() {
    LiveState& s = L();
    // A tap is down for one frame, then up, as the script's tap.
    if (s.tapDown) {
        engine::Script::Input().up(s.tapAt);
        s.tapDown = false;
        return;
    }
    const float dt = engine::Time::unscaledDeltaTime();
    IngameManager* match = IngameManager::Instance();
    if (!match) {
        s.match.reset();
        return;
    }
    if (s.match.get() != match) {
        s.match = engine::Ref<engine::Behaviour>(match);
        s.readyFor = 0;
        s.sinceLook = 0;
    }
    const EGameState state = GameStateManager::State();
    s.readyFor = state == EGameState::Ready ? s.readyFor + dt : 0;
    s.sinceLook += dt;
    if (s.sinceLook < kLookInterval) return;
    s.sinceLook = 0;

    switch (state) {
        case EGameState::Ready:
            // Popups over the lobby (the events' introduction, popup and shop) are closed first.
            for (const char* popup : {"SnackEventOnboardingPopup", "SnackEventView", "ChristmasEventView",
                                      "SnackShopView", "ChristmasShopView"})
                if (engine::ScreenActions::FindLiveView(popup)) {
                    if (s.readyFor >= kLobbySettleSeconds) TryPress((std::string(popup) + ".BTN_Close").c_str());
                    return;
                }
            if (s.readyFor >= kLobbySettleSeconds) TryPress("LobbyView.BTN_TapToStart");
            break;
        case EGameState::Playing:
            // Dead while Playing: the revive offer is open; turn it down once its button shows.
            if (IMatchPlayer* player = match->Player(); player && player->IsDead())
                TryPress("ReviveView.BTN_NoThanks");
            break;
        case EGameState::End:
            // The silhouette skin's popup opens over the reward screen when its count runs out.
            if (engine::ScreenActions::FindLiveView("SkinRewardView")) {
                TryPress("SkinRewardView.BTN_NoThanks") || TryPress("SkinRewardView.BTN_TapToContinue");
            } else if (engine::ScreenActions::FindLiveView("RewardView")) {
                TryPress("RewardView.BTN_NoThanks");
            } else if (engine::ScreenActions::FindLiveView("EventRewardView")) {
                TryPress("EventRewardView.BTN_NoThanks");
            } else if (engine::ScreenActions::FindLiveView("RankingView")) {
                // The board goes on at a touch anywhere.
                s.tapAt = engine::ScreenActions::ToScreen(kContinueTapX, kContinueTapY);
                engine::Script::Input().down(s.tapAt);
                s.tapDown = true;
                engine::Debug::Log("Autopilot tapped the ranking board");
            }
            break;
    }
}

void Autopilot::Install(const engine::HostOptions& opts) {
    LiveState& s = L();
    if (s.installed) return;
    s.installed = true;
    s.targets.reserve(1024);
    s.threats.reserve(64);
    s.obstacles.reserve(1024);
    s.nearby.reserve(1024);
    IngameManager::SteerOverride = [](Vector2& d) { return SteerLive(d); };
    if (opts.scriptFile.empty())
        s.frameToken = engine::FrameLoop::AddSystem(engine::FramePhase::EndOfFrame, [] { PlayScreens(); }, 50);
    engine::Debug::Log("Autopilot on");
}

void Autopilot::Uninstall() {
    LiveState& s = L();
    if (!s.installed) return;
    IngameManager::SteerOverride = nullptr;
    if (s.frameToken >= 0) engine::FrameLoop::RemoveSystem(s.frameToken);
    if (s.tapDown) engine::Script::Input().up(s.tapAt);
    s = LiveState();
}

bool Autopilot::IsInstalled() { return L().installed; }

}  // namespace Ashgrove
