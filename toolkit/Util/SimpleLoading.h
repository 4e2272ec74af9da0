#pragma once
// The busy indicator (a dim panel with a turning icon over part of the screen) and a full-screen
// cover that fades in and out, on one overlay view made on first use and kept for the run.
//
//     SimpleLoading::ShowPartsOfScreen();
//     AdsHelper::RewardedVideo::Show(placement, [](bool ok) { SimpleLoading::HidePartsOfScreen(); ... });
//
// The busy indicator has no show count: one hide ends it however many shows came before. While
// the full cover is visible the indicator can be neither shown nor hidden.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/resources/Resources.h"

namespace engine {
class CanvasGroup;
class Image;
class RectTransform;
class Sprite;
}  // namespace engine

namespace Korvane::Util {

class SimpleLoadingSettings : public engine::SettingsAsset {
public:
    enum class EPartsOfScreenIconDirectingStyle { Rotation = 0, HeartBeat = 1 };

    struct FullOfScreen {
        engine::Color DimdColor{0, 0, 0, 1};
        std::shared_ptr<engine::Sprite> Thumbnail;
        float Duration_show = 0.25f;
        float Duration_hide = 0.25f;
        void Reflect(engine::FieldVisitor& v);
    };
    struct PartsOfScreen {
        engine::Color DimdColor{0, 0, 0, 0};
        std::shared_ptr<engine::Sprite> LoadingIcon;
        EPartsOfScreenIconDirectingStyle DirectingStyle = EPartsOfScreenIconDirectingStyle::Rotation;
        float DirectingSpeed = 1;  // turns per second
        void Reflect(engine::FieldVisitor& v);
    };

    const FullOfScreen& FullOfScreenInfo() const { return _fullOfScreen; }
    const PartsOfScreen& PartsOfScreenInfo() const { return _partsOfScreen; }

    void Reflect(engine::FieldVisitor& v) override;

    FullOfScreen _fullOfScreen;
    PartsOfScreen _partsOfScreen;
};

class SimpleLoadingView : public engine::Behaviour {
public:
    using Callback = std::function<void()>;

    struct ScreenInfo {
        engine::Ref<engine::GameObject> Self;
        engine::Ref<engine::CanvasGroup> CanvasGroup;
        engine::Ref<engine::Image> Dimd;
        engine::Ref<engine::Image> Thumbnail;
        engine::Ref<engine::RectTransform> ThumbnailRtf;
        void Reflect(engine::FieldVisitor& v);
    };

    void Init(std::shared_ptr<SimpleLoadingSettings> settings);
    void ShowPartsOfScreen();
    void HidePartsOfScreen();
    void ShowFullOfScreen(Callback doneCallback);
    void HideFullOfScreen(Callback doneCallback);

    bool IsVisibleFullOfScreen = false;
    bool IsVisiblePartsOfScreen = false;
    // The busy icon's angle in degrees, within one turn (negative: clockwise).
    float IconAngle() const { return _rotZ_partsOfScreenIcon; }

    void Reflect(engine::FieldVisitor& v) override;

    ScreenInfo _fullOfScreen;
    ScreenInfo _partsOfScreen;
    // A faint full ring behind the busy icon; given the generated ring when it has no picture.
    engine::Ref<engine::Image> _partsOfScreenIconTrack;

private:
    engine::Routine Co_Rotation();
    engine::Routine Co_HeartBeat();
    engine::Routine Co_Fade(float from, float to, float duration);
    void EndFullTransition();

    std::shared_ptr<SimpleLoadingSettings> _settings;
    Callback _doneCallback_fullOfScreen;
    engine::Coroutine _coFullOfScreen;
    engine::Coroutine _coPartsOfScreen;
    float _rotZ_partsOfScreenIcon = 0;
};

class SimpleLoading {
public:
    static constexpr const char* FOLDER_SETTINGS = "Korvane";
    static constexpr const char* FILE_SETTINGS = "SimpleLoadingSettings";
    static std::string SettingsPath() { return std::string(FOLDER_SETTINGS) + "/" + FILE_SETTINGS; }
    static constexpr const char* ViewPath = "SimpleLoadingView";

    static void Init();
    static void ShowPartsOfScreen();
    static void HidePartsOfScreen();
    // Without a view the callback runs at once.
    static void ShowFullOfScreen(std::function<void()> doneCallback);
    static void HideFullOfScreen(std::function<void()> doneCallback);
    static bool IsVisibleFullOfScreen();
    static bool IsVisiblePartsOfScreen();

    static SimpleLoadingView* View();
    // Forgets the settings and the view (tests).
    static void ResetForTests();

private:
    static inline std::shared_ptr<SimpleLoadingSettings> _settings;
    static inline engine::Ref<SimpleLoadingView> _view;
};

}  // namespace Korvane::Util
