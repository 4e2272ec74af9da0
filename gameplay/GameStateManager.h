#pragma once
// The root of a play scene's gameplay. At creation it loads the progress record and resolves the
// physics layers; before its first frame it initialises every gameplay service of the scene in
// one fixed order and enters Ready; while Playing its per-frame update runs the match step. It
// also remembers, for the whole process, the mode of the match that ended last.
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "appcore/EGameMode.h"

#include "gameplay/EGameState.h"

namespace Ashgrove {

const char* NameOf(EGameState state);

class GameStateManager : public engine::Behaviour {
public:
    // The scene's manager; looked up in the loaded scene (inactive objects too) when the slot is
    // empty. Null, with an error line, when the scene has none.
    static GameStateManager* Instance();
    static EGameMode Mode();
    static EGameState State();
    static EGameMode PrePlayGameMode() { return _prePlayGameMode; }

    void OnStart();
    void OnEnd();

    EGameMode mode() const { return _mode; }
    EGameState state() const { return _state; }

    // The steps of the initialisation that start services of the screens and season events; they
    // plug in at start-up. An unset step is skipped.
    struct StartLinks {
        std::function<void()> CurrencyRegeneratorInit;   // the event-currency regeneration's Init
        std::function<void()> EventRVRewardManagerInit;  // the event result screen's reward table
        std::function<void()> WorldRankingRefresh;       // the world ranking's Refresh(true, true)
    };
    static StartLinks& Links() {
        static StartLinks links;
        return links;
    }
    // Told the name of each initialisation step just before it runs (tests).
    static inline std::function<void(const char* step)> OnInitStep;
    // Back to process-start state (tests).
    static void ResetStatics();

    void Reflect(engine::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool pauseStatus) override;
    void OnApplicationQuit() override;

    EGameMode _mode = EGameMode::Main;
    EGameState _state = EGameState::Ready;

private:
    bool _inert = false;
    static inline EGameMode _prePlayGameMode = EGameMode::Unknown;
};

}  // namespace Ashgrove
