/*
 * Holds the widgets, sprites and colours of one row and ties the row to its object pool. The
 * layouts call SetWorldPosition and Refresh after taking a row, while the pool's overrides lead to
 * Init, Show, Hide and Release. The widgets are Refs named in Reflect and are tested before use,
 * so a row still works when some are not set.
 */
#pragma once
// One ranked row of the leader board: rank (a medal for the top three), name and score, in the
// player's colours when it is the player. A pooled object: the pool's hooks show and hide it.
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/math/Math.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "gameplay/Helper.h"
#include "toolkit/Util/PoolBase.h"

namespace Ashgrove::WorldRanking::UI {

class RankerNodeView : public BehaviourBase, public Korvane::Util::IPoolObject {
public:
    static constexpr const char* ANI_IDLE = "Idle";
    static constexpr const char* ANI_SHOW = "Show";
    // Ranks up to and including this one get a medal instead of the plain number.
    static constexpr int TOP_3 = 3;
    static inline const engine::Color TXT_COLOR_PLAYER{1.0f, 0.9254f, 0.8627f, 1.0f};
    static inline const engine::Color TXT_COLOR{1, 1, 1, 1};
    static inline const engine::Color BG_COLOR_PLAYER{1, 1, 1, 1};
    // About half transparent, whereas the player's background colour is opaque white.
    static inline const engine::Color BG_COLOR{0.0784f, 0.0509f, 0.3725f, 0.5019f};

    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::Image> _imgBG;
    engine::Ref<engine::TMP_Text> _txtRank;
    engine::Ref<engine::Image> _imgMedal;
    engine::Ref<engine::TMP_Text> _txtMedal;
    engine::Ref<engine::TMP_Text> _txtName;
    engine::Ref<engine::TMP_Text> _txtScore;
    std::shared_ptr<engine::Sprite> _sprBG;
    std::shared_ptr<engine::Sprite> _sprPlayerBG;
    std::shared_ptr<engine::Sprite> _sprBronze;
    std::shared_ptr<engine::Sprite> _sprSilver;
    std::shared_ptr<engine::Sprite> _sprGold;

    // isPlayer affects the colours and the background sprite; the rank alone decides between medal
    // and number.
    void Refresh(int rank, const std::string& name, int score, bool isPlayer);
    void SetWorldPosition(const engine::Vector3& position);
    void Show();
    void Hide();
    void Init();
    void Release();

    // What the last Refresh showed.
    int Rank() const { return _rank; }
    bool IsPlayer() const { return _isPlayer; }

    // Held as a plain pointer: the row neither uses nor deletes the pool.
    void SetOwnPool(Korvane::Util::IPoolBase* pool) override { _ownPool = pool; }
    Korvane::Util::IPoolBase* OwnPool() const override { return _ownPool; }
    void OnGenerate() override { Init(); }
    void OnGet() override;
    // Hide does nothing on an inactive row, so the idle state is played only if the row is still
    // active when this is called.
    void OnReturn() override { Hide(); }
    void OnTerminate() override { Release(); }

    void Reflect(engine::FieldVisitor& v) override;

private:
    void Play(const char* state);

    Korvane::Util::IPoolBase* _ownPool = nullptr;
    // Stays 0 until the first Refresh and keeps its last value after the row goes back to the
    // pool.
    int _rank = 0;
    bool _isPlayer = false;
};

}  // namespace Ashgrove::WorldRanking::UI
