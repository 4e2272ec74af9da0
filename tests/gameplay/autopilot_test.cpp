// The autopilot's steering decision on hand-made situations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "gameplay/Autopilot.h"

using Ashgrove::Autopilot;
using engine::Vector2;

namespace {

// The field of the "Main" scene.
constexpr Autopilot::Field kField{true, -45, 45, -55, 55};

// One situation: the player at `head` going `heading` at 10 units a second, head radius 1.
struct Case {
    std::string name;
    Vector2 head{0, 0};
    Vector2 heading{0, 1};
    std::vector<Autopilot::Target> targets;
    std::vector<Autopilot::Threat> threats;
    std::vector<Autopilot::Obstacle> obstacles;
    Autopilot::Field field = kField;
    std::function<bool(const Case&, Vector2)> expect;
    std::string expectation;

    explicit Case(std::string n) : name(std::move(n)) {}
    Case& At(Vector2 p, Vector2 h) {
        head = p;
        heading = h;
        return *this;
    }
    Case& Food(Vector2 p, float value = 1) {
        targets.push_back({p, value});
        return *this;
    }
    Case& Head(Vector2 p, Vector2 v, float radius = 2) {
        threats.push_back({p, v, radius});
        return *this;
    }
    Case& Body(Vector2 p, Vector2 v, float radius = 2) {
        obstacles.push_back({p, radius, v});
        return *this;
    }
    Case& Unbounded() {
        field = {};
        return *this;
    }
    Case& Expect(std::string what, std::function<bool(const Case&, Vector2)> f) {
        expectation = std::move(what);
        expect = std::move(f);
        return *this;
    }
};

constexpr float kSpeed = 10;

Vector2 Decide(const Case& c) {
    Autopilot::Situation s;
    s.head = c.head;
    s.heading = c.heading;
    s.speed = kSpeed;
    s.radius = 1;
    s.targets = c.targets;
    s.threats = c.threats;
    s.obstacles = c.obstacles;
    s.field = c.field;
    return Autopilot::Decide(s);
}

// Within `within` (a cosine) of `dir`.
std::function<bool(const Case&, Vector2)> Toward(Vector2 dir, float within = 0.98f) {
    dir = dir.normalized();
    return [dir, within](const Case&, Vector2 d) { return Vector2::Dot(d, dir) >= within; };
}
std::function<bool(const Case&, Vector2)> AwayFrom(Vector2 dir, float atMost) {
    dir = dir.normalized();
    return [dir, atMost](const Case&, Vector2 d) { return Vector2::Dot(d, dir) <= atMost; };
}

// The closest a straight run of `length` from `from` along `d` comes to `p`.
float Miss(Vector2 from, Vector2 d, float length, Vector2 p) {
    const float along = std::clamp(Vector2::Dot(p - from, d), 0.0f, length);
    return (p - (from + d * along)).magnitude();
}

// Going along `d`, the player's head stays clear of every head as they move, for two seconds.
bool ClearOfHeads(const Case& c, Vector2 d) {
    for (const auto& th : c.threats)
        for (float t = 0; t <= 2.0f; t += 0.02f)
            if ((c.head + d * (kSpeed * t) - (th.position + th.velocity * t)).magnitude() <= th.radius * 1.25f)
                return false;
    return true;
}

TEST(AutopilotDecide, SteersByTheTable) {
    // A wall of body segments across the way to the food at (12, 0).
    std::vector<Autopilot::Obstacle> bodyWall;
    for (float z = -4; z <= 4; z += 1) bodyWall.push_back({{4, z}, 2, {}});

    const std::vector<Case> cases = {
        Case("toward the only food").Food({10, 0}).Expect("straight at (10, 0)", Toward({1, 0})),
        Case("the nearest of two feeds").Food({10, 0}).Food({0, -5}).Expect("at the feed 5 away", Toward({0, -1})),
        Case("a boost is worth a longer way")
            .Food({0, 8})
            .Food({-12, 0}, 3)
            .Expect("at the boost (12 / 3 < 8 / 1)", Toward({-1, 0})),
        Case("no food: keeps its heading").At({0, 0}, {1, 1}).Expect("along the heading", Toward({1, 1})),
        Case("a stronger head coming straight at it")
            .Head({0, 6}, {0, -8})
            .Expect("out of its way", [](const Case& c, Vector2 d) { return ClearOfHeads(c, d); }),
        Case("food beside a stronger head is left alone")
            .Food({6, 0})
            .Head({7, 1}, {0, 0})
            .Expect("not toward the guarded food", AwayFrom({1, 0}, 0.5f)),
        Case("a stronger head far away does not matter")
            .Food({6, 0})
            .Head({-30, 30}, {0, 0})
            .Expect("at the food", Toward({1, 0})),
        Case("food across a stronger head's path")
            .Food({0, 12})
            .Head({-8, 6}, {10, 0})
            .Expect("toward the food's side but clear of the head",
                    [](const Case& c, Vector2 d) { return d.y > 0 && ClearOfHeads(c, d); }),
        Case("back from the east wall").At({43, 0}, {1, 0}).Expect("no longer toward the wall", AwayFrom({1, 0}, 0)),
        Case("food at the wall is not worth the wall")
            .At({42, 0}, {0, 1})
            .Food({44.5f, 0})
            .Expect("not into the wall", AwayFrom({1, 0}, 0.5f)),
        Case("outside the field: straight back in")
            .At({50, 10}, {1, 0})
            .Food({60, 10})
            .Expect("toward the middle", Toward({-50, -10})),
        Case("an unbounded field has no walls")
            .At({500, 0}, {1, 0})
            .Food({510, 0})
            .Unbounded()
            .Expect("at the food", Toward({1, 0})),
    };
    for (const Case& c : cases) {
        const Vector2 d = Decide(c);
        EXPECT_NEAR(d.magnitude(), 1.0f, 1e-4f) << c.name;
        EXPECT_TRUE(c.expect(c, d)) << c.name << ": expected " << c.expectation << ", got (" << d.x << ", " << d.y
                                 << ")";
    }

    // A stronger body across the way: around it, not through it, and still toward the food side.
    Case around("around a body");
    around.At({0, 0}, {1, 0}).Food({12, 0}).obstacles = bodyWall;
    const Vector2 d = Decide(around);
    float closest = 1e9f;
    for (const auto& o : bodyWall) closest = std::min(closest, Miss(around.head, d, 5, o.position));
    EXPECT_GT(closest, 2.0f) << "(" << d.x << ", " << d.y << ")";
    EXPECT_GT(d.x, -0.2f) << "(" << d.x << ", " << d.y << ")";
}

// Flying straight along `d`: for a second no stronger head touches the player's, whether it keeps
// going or turns straight at the player now (as a chaser does); for half a second no body it would
// bounce off (as the bodies slide along) and no wall.
bool Survives(const Case& c, Vector2 d) {
    for (float t = 0; t <= 1.0f; t += 0.01f) {
        const Vector2 p = c.head + d * (kSpeed * t);
        for (const auto& th : c.threats) {
            const Vector2 aim = (c.head - th.position).normalized() * th.velocity.magnitude();
            if ((p - (th.position + th.velocity * t)).magnitude() <= th.radius ||
                (p - (th.position + aim * t)).magnitude() <= th.radius)
                return false;
        }
        if (t > 0.5f) continue;
        for (const auto& o : c.obstacles)
            if ((p - (o.position + o.velocity * t)).magnitude() <= o.radius) return false;
        if (c.field.bounded &&
            (p.x < c.field.minX + 1 || p.x > c.field.maxX - 1 || p.y < c.field.minZ + 1 || p.y > c.field.maxZ - 1))
            return false;
    }
    return true;
}

TEST(AutopilotDecide, KeepsClearOfWhatIsComing) {
    std::vector<Case> cases;
    {
        // A stronger snake's body sliding across the way to the food: clear now, in the way in 0.4 s.
        Case c("a body cutting across the path");
        c.Food({0, 14}).Head({-1, 5}, {14, 0}, 1);  // its head already past the line, going away
        for (float x = -3; x >= -15; x -= 1.5f) c.Body({x, 5}, {14, 0});
        cases.push_back(c);
    }
    cases.push_back(Case("a faster head cutting in from the side")
                        .Food({0, 14})
                        .Head({-14, 8}, {22, 0}, 2.5f));
    cases.push_back(Case("a faster chaser close behind").Food({0, 14}).Head({0, -5}, {0, 16}, 2.5f));
    cases.push_back(Case("a head coming in, food beyond it").Food({0, 20}).Head({2, 12}, {0, -10}, 2.5f));
    cases.push_back(Case("chased into a wall corner")
                        .At({41, 51}, {1, 1})
                        .Food({44, 54})
                        .Head({33, 43}, {11, 11}, 2.5f));
    {
        // A body wall ahead with a gap on the right only; a chaser behind.
        Case c("a pocket between a body and a chaser");
        c.Food({-6, 10}).Head({0, -10}, {0, 14}, 2.5f);
        for (float x = -20; x <= 4; x += 1.5f) c.Body({x, 5}, {0, 0});
        cases.push_back(c);
    }
    for (const Case& c : cases) {
        const Vector2 d = Decide(c);
        EXPECT_NEAR(d.magnitude(), 1.0f, 1e-4f) << c.name;
        EXPECT_TRUE(Survives(c, d)) << c.name << ": (" << d.x << ", " << d.y << ") runs into something";
    }
}

TEST(AutopilotDecide, AStrongerHeadOutweighsFoodOnlyWhenItIsNear) {
    // The food straight ahead; the same stronger head beside the way, nearer and nearer.
    for (float side : {40.0f, 20.0f, 6.0f, 3.0f}) {
        Case c("side " + std::to_string(side));
        c.Food({0, 10}).Head({side, 5}, {0, 0});
        const Vector2 d = Decide(c);
        const bool toward = Vector2::Dot(d, {0, 1}) > 0.98f;
        if (side >= 20) {
            EXPECT_TRUE(toward) << c.name << ": (" << d.x << ", " << d.y << ")";
        }
        if (side <= 3) {
            EXPECT_FALSE(toward) << c.name << ": (" << d.x << ", " << d.y << ")";
        }
        // Whatever it does, it never steers into the head.
        EXPECT_GT(Miss(c.head, d, 12, c.threats[0].position), 2.0f) << c.name;
    }
}

}  // namespace
