#pragma once
// Frames-per-second meter with an optional moving average and an on-screen overlay (debug
// labels at the top left). One measuring object "[FrameHelper]" lives across scene loads.
//
//   FrameHelper::Init(true, 60);
//   FrameHelper::SetVisible(true);
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace Korvane::Util {

class FrameHelper {
public:
    using Listener = std::function<void(float)>;

    // Keeps the settings; makes the measuring object the first time only.
    static void Init(bool useAvg = false, int avgCount = 10);
    // FPS 0, MaxFPS 0, MinFPS 300.
    static void Clear();

    // Raised with the new average when it moves by 1 or more from the last one announced.
    static engine::EventToken AddOnChangeFrameListener(Listener listener);
    static void RemoveOnChangeFrameListener(engine::EventToken token);
    static void RemoveallOnChangeFrameListeners();

    static bool Visible() { return s_.visible; }
    static void SetVisible(bool v) { s_.visible = v; }
    static float FPS() { return s_.fps; }
    static void SetFPS(float v) { s_.fps = v; }
    static float MinFPS() { return s_.minFps; }
    static void SetMinFPS(float v) { s_.minFps = v; }
    static float MaxFPS() { return s_.maxFps; }
    static void SetMaxFPS(float v) { s_.maxFps = v; }
    static float OldAvgFPS() { return s_.oldAvgFps; }
    static void SetOldAvgFPS(float v) { s_.oldAvgFps = v; }
    static float AvgFPS() { return s_.avgFps; }
    static void SetAvgFPS(float v) { s_.avgFps = v; }
    static bool ValidAvgFPS() { return s_.validAvgFps; }
    static void SetValidAvgFPS(bool v) { s_.validAvgFps = v; }

    // The measuring behaviour on "[FrameHelper]".
    class Comp : public engine::Behaviour {
    public:
        void Start() override;
        void Update() override;
        void LateUpdate() override;  // the overlay

        float _temp = 0;
        bool _useAvg = false;
        std::vector<float> _avgFpsList;
        int _avgIndex = 0;
        float _sumFps = 0;
    };
    static Comp* Component() { return s_.comp.get(); }

    // Back to the start values, listeners dropped (tests).
    static void Reset();

private:
    struct State {
        engine::Ref<Comp> comp;
        bool useAvg = false;
        int avgCount = 10;
        engine::Event<float> onChangeFrame;
        bool visible = false;
        float fps = 0;
        float minFps = 3.40282347e+38f;
        float maxFps = 0;
        float oldAvgFps = 0;
        float avgFps = 0;
        bool validAvgFps = false;
    };
    static State s_;
    static void DrawOverlay();
};

}  // namespace Korvane::Util
