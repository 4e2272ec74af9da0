#pragma once
// The match manager of the season-event play scenes ("Christmas", "Snack"). An event match has
// no stage, clock, revive or boss: it opens with a fade and the start countdown, runs through the
// phases of its EventModeData (each phase sets the spawn, respawn and growth tuning), scatters the
// event's collectibles on their own timer, announces an interstitial at a remote-configured
// interval, and ends when the player's snake dies. The event result screen credits what was
// collected.
#include <functional>
#include <memory>

#include "engine/core/Routine.h"
#include "gameplay/EventMode/EventModeData.h"
#include "gameplay/IngameManager.h"

namespace Ashgrove {

class IngameManager_SeasonEvent : public IngameManager {
public:
    static constexpr const char* PATH_INGAMEVIEW = "UI/InGameView_SeasonEvent";
    // From the start countdown's beginning to the end of the opening (HUD rank rows and item
    // counters in, middle bar out).
    static constexpr float HIDE_MIDDLEVIEW_DELAY = 7.5f;
    // The collectible timer starts this far below zero: the first one comes this much later.
    static constexpr float FIRST_EVENT_ITEM_EXTRA_DELAY = 10.0f;

    // Makes the event HUD on first use; the screens set it at start-up to the shipped HUD from
    // PATH_INGAMEVIEW (EventHudAdapter::Install). Unset or giving null: the match runs without one.
    static std::function<std::unique_ptr<IEventMatchView>()> CreateView;
    // Run at the end of every event match, after the match's own end; the season events set it at
    // start-up to bring the Snack quests up to date.
    static inline std::function<void()> OnEventMatchEnd;

    IMatchView* InGameView() override { return EventView(); }
    IEventMatchView* EventView();
    float FeedSpawnDistance() override;
    float ItemSpawnDelay() override;
    float GrowDelay() override;
    int GrowCount() override;
    int GrowLevel() override;
    int GrowMaxLevel() override;
    float RespawnDelay() override;
    engine::Vector2 RespawnLevelRange() override;

    void OnInit() override;
    void AtStart() override;
    void OnPlaying() override;
    void End(EGameMode mode) override;
    void OnDiePlayer() override;

    EGameMode EventMode() const { return _mode; }
    int Phase() const { return _phase; }
    float PhaseTime() const { return _phaseTime; }
    float PhaseTimer() const { return _timer; }
    float EventSpawnTimer() const { return _eventSpawnTimer; }
    float InterstitialInterval() const { return _interstitalInterval; }
    const std::shared_ptr<EventModeData>& EventData() const { return _eventData; }

    void Reflect(engine::FieldVisitor& v) override;
    void Awake() override;

    EGameMode _mode = EGameMode::Unknown;
    std::shared_ptr<EventModeData> _eventData;

private:
    void SpawnEventItem();
    void SwitchPhase();
    void CheckInterstitial();
    GameItemType GetEventItemTypeByProb();
    void StartCountDown();
    engine::Routine Co_Opening();

    float _timer = 0;
    int _phase = 0;
    float _phaseTime = 0;
    float _eventSpawnTimer = -FIRST_EVENT_ITEM_EXTRA_DELAY;
    float _interstitalInterval = 0;
    bool _viewMissingLogged = false;
    std::unique_ptr<IEventMatchView> _ingameView;
};

}  // namespace Ashgrove
