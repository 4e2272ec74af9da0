#pragma once
// The autopilot of test, soak and benchmark runs (--autoplay). Every Playing frame it steers the
// player's snake toward the nearest field item, away from the heads of stronger snakes, around
// the bodies of the others and back from the walls. Without a script it also plays the screens
// the plain way (starts from the lobby, turns down the revive, leaves the results), so that a run
// plays match after match.
#include <span>

#include "engine/math/Math.h"
#include "engine/runtime/HostOptions.h"

namespace Ashgrove {

class Autopilot {
public:
    // Something to eat.
    struct Target {
        engine::Vector2 position;  // world x, z
        float value = 1;           // the pilot takes the least distance over value
    };
    // A head the player must not meet: one of a higher level (the player wins ties), or an
    // invincible one (it throws the player back).
    struct Threat {
        engine::Vector2 position;  // world x, z
        engine::Vector2 velocity;  // world units per second
        float radius = 0;          // the centre distance at which the two heads touch
    };
    // A body segment that turns the head back on contact (a stronger or invincible snake's).
    struct Obstacle {
        engine::Vector2 position;  // world x, z
        float radius = 0;          // the centre distance at which the head touches it
        engine::Vector2 velocity;  // world units per second: along the body toward the head
    };
    // The field between the wall corners; an unbounded field has no wall rule.
    struct Field {
        bool bounded = false;
        float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
    };
    // Look-aheads are in seconds of the player's travel, so they hold at every size and speed.
    // A hazard's weight is 1 for a contact now, falling toward the end of its look-ahead.
    struct Tuning {
        int directions = 48;            // candidate headings around the circle
        float horizon = 1.2f;           // how far ahead a heading is checked against moving heads
        float hitShare = 1.25f;         // closer than this many contact distances is taken as a hit
        float threatSafety = 2.0f;      // a near miss closer than this many contact distances costs a little
        float chaseShare = 0.8f;        // weight of a head re-aimed at the player (chasers do that)
        float guardShare = 3.0f;        // items within this many contact distances of a threat are left
        float bodyLookAhead = 0.6f;     // seconds ahead a heading is checked against bodies
        float bodySafety = 1.15f;       // a body nearer the path than this many contact distances blocks it
        float bodyShare = 0.9f;         // a knock-back turns the head toward whoever follows
        float wallLookAhead = 0.6f;     // seconds ahead a heading is checked against the walls
        float wallShare = 0.7f;         // a wall takes the steering for a second
        float wallMargin = 4.0f;        // world units beyond that look-ahead that still cost a little
        float minLookAhead = 2.0f;      // world units, for a snake standing still
        float followUp = 0.35f;         // seconds along a heading before the best way on is checked
        int followDirections = 16;      // headings tried from there
        float followShare = 0.8f;       // weight of the best way on
        float hazardWeight = 10.0f;     // any hazard outweighs food
        float otherHazards = 0.3f;      // the hazards after the worst count this much
        float foodWeight = 1.0f;
        float keepWeight = 0.1f;  // a little preference for the current heading (no dithering)
        float threatWeight = 1.0f;  // of a near miss
        float wallWeight = 1.0f;    // of the wall margin
        float openWeight = 2.0f;    // pull toward the middle, growing toward the walls
    };
    // What the pilot sees, on the x-z plane (x = world x, y = world z).
    struct Situation {
        engine::Vector2 head;
        engine::Vector2 heading;  // the head's forward; any length
        float speed = 0;          // the player's, world units per second
        float radius = 0;         // the player's head, for the walls
        std::span<const Target> targets;
        std::span<const Threat> threats;
        std::span<const Obstacle> obstacles;
        Field field;
    };

    // The unit direction to steer toward (as the joystick's: x = world x, y = world z).
    static engine::Vector2 Decide(const Situation& s, const Tuning& t);
    static engine::Vector2 Decide(const Situation& s);

    // Turns the pilot on for the rest of the process: the match's steering hook and, when the run
    // has no script, the screen player in the frame loop. Logs "Autopilot on". Once only.
    static void Install(const engine::HostOptions& opts);
    // Takes both out again (tests).
    static void Uninstall();
    static bool IsInstalled();

    // One steering read of the live match (the steering hook); false without a live player.
    static bool SteerLive(engine::Vector2& direction);
    // One step of the screen player (the frame loop runs it at the end of every frame).
    static void PlayScreens();

    // Unscaled seconds between two looks at the screens, and how long the lobby is left to
    // appear before its start is pressed.
    static constexpr float kLookInterval = 0.25f;
    static constexpr float kLobbySettleSeconds = 1.5f;
    // Where the ranking board is tapped to continue (virtual pixels, top left): below the board.
    static constexpr float kContinueTapX = 450.0f, kContinueTapY = 1350.0f;
};

}  // namespace Ashgrove
