#pragma once
// Canvases (screen-space overlay), their scaler, canvas groups and the safe-area fitter.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas : public Behaviour {
public:
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;  // all draw as overlays here

    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int o) { sortingOrder_ = o; }
    // A nested canvas with this set draws on its own at its sorting order.
    bool overrideSorting = false;
    // The scale from canvas units to screen pixels (set by a CanvasScaler when present).
    float scaleFactor() const;
    void SetScaleFactor(float f) { scaleFactor_ = f; }
    float referencePixelsPerUnit = 100;

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    RectTransform* rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }
    // Sorting order that applies (inherited from the canvas that draws this one).
    int effectiveSortingOrder() const;

    // Fits a root canvas's rect to the screen (done by the UI each frame; cheap when unchanged).
    void FitToScreen();
    static void ForceUpdateCanvases();

    void OnEnable() override;
    void OnDisable() override;
    void Reflect(FieldVisitor& v) override;

    // Order in which it was enabled, the tie-breaker between equal sorting orders.
    uint64_t enableSerial() const { return enableSerial_; }

private:
    friend class UISystem;
    int sortingOrder_ = 0;
    float scaleFactor_ = 1;
    uint64_t enableSerial_ = 0;
};

class CanvasScaler : public Behaviour {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{900, 1600};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;  // 0 width, 1 height
    float scaleFactor = 1;         // for constant pixel size
    float referencePixelsPerUnit = 100;

    // The factor for a screen of this size.
    float ComputeScaleFactor(float screenWidth, float screenHeight) const;
    void Reflect(FieldVisitor& v) override;
};

class CanvasGroup : public Behaviour {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    void Reflect(FieldVisitor& v) override;

    // The combined state of every enabled group on `go` and its ancestors (stopping at one that
    // ignores its parents). `limiting` receives the nearest group that turns off interaction,
    // raycasts or alpha, when there is one.
    struct State {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
        const CanvasGroup* notInteractable = nullptr;
        const CanvasGroup* noRaycasts = nullptr;
        const CanvasGroup* transparent = nullptr;
    };
    static State Combined(const GameObject* go);
};

// Our own: keeps its rect on the screen's safe area (notches, rounded corners).
class SafeArea : public Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;
    // Applies Screen::safeArea() when it or the screen size changed.
    void Refresh(bool force = false);

private:
    Rect applied_{-1, -1, -1, -1};
    Vector2 appliedScreen_;
};

}  // namespace engine
