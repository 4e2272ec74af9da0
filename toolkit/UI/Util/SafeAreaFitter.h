#pragma once
// Anchors its rectangle to the screen's safe area on the chosen sides, or (isOuter) to the strips
// outside it, such as the band behind a notch. Fits at creation and again after every frame
// when the safe area or the screen size changed.
//
// Code inside Korvane::UI that means the toolkit's Korvane::Util should spell it out in full
// once this header is included, since this namespace is Korvane::UI::Util.
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/ui/RectTransform.h"

namespace Korvane::UI::Util {

class SafeAreaFitter : public engine::Behaviour {
public:
    enum class AreaType : int {
        None = 0,
        Top = 1,
        Bottom = 2,
        Vertical = Top | Bottom,
        Left = 4,
        Right = 8,
        Horizontal = Left | Right,
    };
    friend constexpr AreaType operator|(AreaType a, AreaType b) {
        return static_cast<AreaType>(static_cast<int>(a) | static_cast<int>(b));
    }
    friend constexpr bool HasFlag(AreaType set, AreaType flag) {
        return (static_cast<int>(set) & static_cast<int>(flag)) != 0;
    }

    // Set in the editor.
    bool isOuter = false;
    AreaType type = AreaType::Vertical;

    engine::Ref<engine::RectTransform> rectTransform;
    engine::Rect lastSafeArea;

    void Awake() override;
    void LateUpdate() override;
    void Reflect(engine::FieldVisitor& v) override;

    // Fits now unless nothing changed since the last fit.
    void Fit();
    // The anchors for a safe area on a screen of width w and height h.
    static void CalcAnchors(const engine::Rect& safeArea, float w, float h, AreaType type, bool isOuter,
                            engine::Vector2& anchorMin, engine::Vector2& anchorMax);

private:
    engine::Vector2 _lastScreenSize;
};

}  // namespace Korvane::UI::Util
