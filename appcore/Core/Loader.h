#pragma once
// The loading screen of the loading scene: the maker's logo (with a partner logo when the build
// settings carry one), then a progress gauge and a random loading picture; it waits until the
// app object has started, loads the first play scene, keeps covering the screen while the first
// ads have a short chance to load, then raises its done flag, offers the app-open ad and goes.
// The gauge follows one loading budget of 5.0 s, not real progress.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Korvane::Core {

class Loader : public engine::Behaviour {
public:
    static constexpr float LOADING_BUDGET = 5.0f;
    static constexpr float GAUGE_START_WIDTH = 15.0f;
    static constexpr float LOGO_SECONDS = 1.0f;
    static constexpr float DRAIN_SPEED = 5.0f;
    static constexpr const char* LOGO_STATE = "Logo";

    struct LogoInfo {
        engine::Ref<engine::Animator> _animator;
        engine::Ref<engine::Image> _mainLogo;
        std::vector<engine::Ref<engine::Image>> _subLogos;
        void Reflect(engine::FieldVisitor& v);
    };
    struct LogoKorvaneOnly {
        engine::Ref<engine::CanvasGroup> _canvasGroup;
        LogoInfo _korvane;
        void Reflect(engine::FieldVisitor& v);
    };
    struct LogoWithPartner {
        engine::Ref<engine::CanvasGroup> _canvasGroup;
        LogoInfo _korvane;
        LogoInfo _partner;
        void Reflect(engine::FieldVisitor& v);
    };

    // The build index of the scene to load.
    static inline int NextSceneIdx = 1;
    static bool IsDone() { return _isDone; }
    // Fired once when loading has finished, then dropped (null afterwards).
    static inline std::unique_ptr<engine::Event<>> OnLoadComplete = std::make_unique<engine::Event<>>();

    // Gauge size for a budget: start + (end - start) * clamp(1 - budget / 5, 0, 1).
    static engine::Vector2 GaugeSize(const engine::Vector2& start, const engine::Vector2& end, float budget);
    // The release check at destruction: the part after the last "." must parse as 0.
    static bool IsPromoVersion(const std::string& version);

    // Back to process-start state (tests).
    static void ResetStatics();

    // Editor-set references. The gauge is named by its object; its rect transform is the bar.
    engine::Ref<engine::GameObject> _loadingGauge;
    engine::Ref<engine::GameObject> _bar;
    engine::Ref<engine::Image> _loadingMessage;
    std::vector<std::shared_ptr<engine::Sprite>> _loadingMessageSprites;
    std::vector<std::shared_ptr<engine::Sprite>> _loadingMessageSprites_kr;
    std::vector<std::shared_ptr<engine::Sprite>> _loadingMessageSprites_jp;
    LogoKorvaneOnly _logoKorvaneOnly;
    LogoWithPartner _logoWithParnter;

    // What the routine is doing, for tests and the screenshot: the budget left.
    float Budget() const { return _budget; }

    void Reflect(engine::FieldVisitor& v) override;
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine Co_Start();
    engine::Routine Co_Loading();
    engine::RectTransform* Gauge() const;
    void UpdateGauge();
    static void ShowAppOpenAdIfAvailable();

    std::vector<engine::Ref<engine::Animator>> _animators;
    engine::Ref<engine::CanvasGroup> _fadeGroup;
    float _budget = LOADING_BUDGET;
    engine::Vector2 _gaugeStart{GAUGE_START_WIDTH, 0};
    engine::Vector2 _gaugeEnd{0, 0};

    static inline bool _isDone = false;
};

}  // namespace Korvane::Core
