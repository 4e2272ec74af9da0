#pragma once
// The rewarded pre-match boosts: their values for the scene's mode (read by the lobby's boost
// buttons), the operations that apply them, and the process-wide flag that a rewarded video
// asked for by a lobby button is pending (only one may be at a time).
//
// The effects on the player's snake go through MatchHooks, which the match fills once its
// player exists; an unset hook does nothing, so a boost taken without a match is a no-op there.
#include <functional>

#include "appcore/EGameMode.h"

namespace Ashgrove {

class RVRewardManager {
public:
    // Remote-configuration keys of the boost values.
    static constexpr const char* KEY_MAIN_MAGNET = "L_B_MAGNET";
    static constexpr const char* KEY_MAIN_SPEED = "L_B_SPEED";
    static constexpr const char* KEY_MAIN_LEVEL = "L_B_LEVEL";
    static constexpr const char* KEY_EVENT_MAGNET = "EVENT_MAGNET";
    static constexpr const char* KEY_EVENT_SPEED = "EVENT_SPEED";
    static constexpr const char* KEY_EVENT_LEVEL = "EVENT_LEVEL";

    struct MatchHooks {
        // Shows the magnet effect at the player's head, waits (polled once per frame) until the
        // match is Playing, then hides it and gives the snake a magnet for that many seconds.
        // The waiting routine belongs to the match: it must end with its scene.
        std::function<void(float seconds)> ActiveMagnet;
        // Player::SetStartBonusSpeed.
        std::function<void(float factor)> SetStartBonusSpeed;
        // SnakeBase::TryAddBody on the player's snake.
        std::function<void(bool levelUp, bool skipBounce)> TryAddBody;
    };
    static inline MatchHooks Hooks;

    static inline bool IsShowing = false;
    static inline float MagnetSec = 0;
    static inline float BonusSpeed = 0;
    static inline int BonusLevel = 0;
    static inline int BonusCoin = 0;

    // Reads the values for the scene's mode (Unknown keeps the three read values) and the coin
    // boost from the upgrade counts of the progress record.
    static void Init(EGameMode mode);
    static EGameMode Mode() { return _mode; }
    // floor(((L + S + I) x 1000 + 3000) / 3 (whole-number division) x 1.5).
    static int CoinBoostFor(int levelCount, int speedCount, int itemCount);

    static void ActiveMagnet();
    static void ActiveBonusSpeed();
    static void AddLevel();
    // Coins += BonusCoin, saved at once.
    static void GetCoin();

    // Values, flag, mode and hooks back to the start of a run (tests).
    static void ResetForTests();

private:
    static inline EGameMode _mode = EGameMode::Unknown;
};

}  // namespace Ashgrove
