#pragma once
// One-line notices that slide up and fade in (0.25 s), stay 2 s, and slide on up while fading
// out (0.25 s). One notice is on screen at a time: a new one replaces the current one at once,
// and the replaced notice's callback is never called.
//
//     SimpleToastMessage::Show("NOT ENOUGH COINS", nullptr);
//
// The view is made on first use from the settings "Korvane/SimpleToastMessageSettings" and the
// template "SimpleToastMessageView", and lives for the rest of the run.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/resources/Resources.h"

namespace engine {
class Canvas;
class CanvasGroup;
class Image;
class RectTransform;
class Sprite;
class Text;
}  // namespace engine

namespace Korvane::Util::STM {

class SimpleToastMessageSettings : public engine::SettingsAsset {
public:
    static constexpr const char* ResourcePath = "Korvane/SimpleToastMessageSettings";

    const std::shared_ptr<engine::Sprite>& BgSprite() const { return _bgSprite; }
    const engine::Color& BgColor() const { return _bgColor; }
    const engine::Vector2& PositionOffset() const { return _posOffset; }
    // Our labels draw with the engine's faces; the font is kept for callers that ask for it.
    const std::shared_ptr<engine::Asset>& FontAsset() const { return _fontAsset; }
    const std::shared_ptr<engine::Asset>& FontMaterial() const { return _fontMaterial; }
    int SortingOrder() const { return _sortingOrder; }

    void Reflect(engine::FieldVisitor& v) override;

    std::shared_ptr<engine::Sprite> _bgSprite;
    engine::Color _bgColor{0, 0, 0, 0.5f};
    engine::Vector2 _posOffset;
    std::shared_ptr<engine::Asset> _fontAsset;
    std::shared_ptr<engine::Asset> _fontMaterial;
    int _sortingOrder = 20;
};

class SimpleToastMessageItemView : public engine::Behaviour {
public:
    using Callback = std::function<void()>;

    static constexpr float kFadeSeconds = 0.25f;
    static constexpr float kHoldSeconds = 2.0f;
    static constexpr engine::Vector2 kShownPos{0, 50};
    static constexpr engine::Vector2 kGonePos{0, 120};

    void Init(std::shared_ptr<engine::Sprite> bgSprite, const engine::Color& bgColor, std::shared_ptr<engine::Asset> font,
              std::shared_ptr<engine::Asset> material);
    void Show(const std::string& message, Callback doneCallback);
    void SetFont(std::shared_ptr<engine::Asset> font, std::shared_ptr<engine::Asset> material);
    bool IsShowing() const { return _coShow.IsRunning(); }

    void Reflect(engine::FieldVisitor& v) override;

    engine::Ref<engine::Image> _imageBg;
    engine::Ref<engine::Text> _tmpMessage;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::AnimationCurve _curve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::Ref<engine::RectTransform> _rtfSelf;

private:
    engine::Routine Co_Show(Callback doneCallback);
    engine::Routine Co_Fade(engine::Vector2 from, engine::Vector2 to, bool fadeIn);
    void Place(const engine::Vector2& pos, float alpha);

    engine::Coroutine _coShow;
    std::shared_ptr<engine::Asset> _font;
};

class SimpleToastMessageView : public engine::Behaviour {
public:
    void Init(const engine::Vector2& offset, std::shared_ptr<engine::Sprite> bgSprite, const engine::Color& bgColor,
              std::shared_ptr<engine::Asset> font, std::shared_ptr<engine::Asset> material);
    void SetSortingOrder(int order);
    void Show(const std::string& message, std::function<void()> callback);
    void SetFont(std::shared_ptr<engine::Asset> font, std::shared_ptr<engine::Asset> material);

    SimpleToastMessageItemView* ItemView() const { return _itemView.get(); }
    engine::Canvas* Canvas();

    void Reflect(engine::FieldVisitor& v) override;

    engine::Ref<engine::RectTransform> _rtfAlign;
    engine::Ref<SimpleToastMessageItemView> _itemView;

private:
    std::optional<engine::Vector2> _orgAlignPos;
    engine::Ref<engine::Canvas> _canvas;
};

class SimpleToastMessage {
public:
    static constexpr const char* ViewPath = "SimpleToastMessageView";

    // An empty message shows nothing and never calls `doneCallback`.
    static void Show(const std::string& message, std::function<void()> doneCallback);
    static void SetFont(std::shared_ptr<engine::Asset> font, std::shared_ptr<engine::Asset> material);

    static SimpleToastMessageView* View();
    // Forgets the settings and the view (tests).
    static void ResetForTests();

private:
    static bool Init();
    static inline std::shared_ptr<SimpleToastMessageSettings> _settings;
    static inline engine::Ref<SimpleToastMessageView> _view;
};

}  // namespace Korvane::Util::STM
