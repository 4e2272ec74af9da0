#include "toolkit/Util/FrameHelper.h"

#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/DebugLabels.h"
#include "engine/render/Screen.h"

namespace Korvane::Util {

FrameHelper::State FrameHelper::s_;

void FrameHelper::Init(bool useAvg, int avgCount) {
    s_.useAvg = useAvg;
    s_.avgCount = avgCount;
    if (s_.comp) return;
    auto* go = engine::GameObject::Create("[FrameHelper]");
    if (!go) {
        engine::Debug::LogError("[FrameHelper.Init] 프레임 헬퍼 오브젝트를 생성하지 못했습니다.");
        return;
    }
    engine::GameObject::DontDestroyOnLoad(go);
    auto* comp = go->AddComponent<Comp>();
    if (!comp) {
        engine::Debug::LogError("[FrameHelper.Init] 프레임 헬퍼 컴포넌트를 생성하지 못했습니다.");
        return;
    }
    s_.comp = comp;
}

void FrameHelper::Clear() {
    s_.fps = 0;
    s_.maxFps = 0;
    s_.minFps = 300;
}

engine::EventToken FrameHelper::AddOnChangeFrameListener(Listener listener) {
    return s_.onChangeFrame.Add(std::move(listener));
}

void FrameHelper::RemoveOnChangeFrameListener(engine::EventToken token) { s_.onChangeFrame.Remove(token); }

void FrameHelper::RemoveallOnChangeFrameListeners() { s_.onChangeFrame.Clear(); }

void FrameHelper::Reset() {
    if (auto* c = s_.comp.get()) engine::Object::DestroyImmediate(c->gameObject());
    s_.onChangeFrame.Clear();
    s_.comp.reset();
    s_.useAvg = false;
    s_.avgCount = 10;
    s_.visible = false;
    s_.fps = 0;
    s_.minFps = 3.40282347e+38f;
    s_.maxFps = 0;
    s_.oldAvgFps = 0;
    s_.avgFps = 0;
    s_.validAvgFps = false;
}

void FrameHelper::Comp::Start() {
    _useAvg = s_.useAvg && s_.avgCount > 0;
    if (!_useAvg) return;
    _avgFpsList.assign(static_cast<size_t>(s_.avgCount), 0.0f);
    _avgIndex = 0;
    _sumFps = 0;
}

void FrameHelper::Comp::Update() {
    _temp = engine::Time::unscaledDeltaTime();
    // A frame that took no time (a paused or stepped clock) has no rate: measuring it would put
    // an infinity into the ring, and the sum would stay NaN for good.
    if (!(_temp > 0) || !std::isfinite(_temp)) return;
    const float fps = 1.0f / _temp;
    if (!std::isfinite(fps)) return;
    s_.fps = fps;
    if (fps > s_.maxFps) s_.maxFps = fps;
    if (fps < s_.minFps) s_.minFps = fps;
    if (!_useAvg) return;

    auto& slot = _avgFpsList[static_cast<size_t>(_avgIndex)];
    _sumFps -= slot;
    slot = fps;
    _sumFps += fps;
    const float count = static_cast<float>(_avgFpsList.size());
    s_.avgFps = _sumFps / count;
    if (++_avgIndex >= static_cast<int>(_avgFpsList.size())) {
        _avgIndex = 0;
        // Once per window the running sum is rebuilt, so rounding never drifts it.
        _sumFps = 0;
        for (float f : _avgFpsList) _sumFps += f;
        if (!s_.validAvgFps) {
            Clear();
            s_.validAvgFps = true;
            s_.oldAvgFps = s_.avgFps;
        }
    }
    if (s_.validAvgFps && std::fabs(s_.oldAvgFps - s_.avgFps) >= 1.0f) {
        s_.oldAvgFps = s_.avgFps;
        s_.onChangeFrame.Invoke(s_.avgFps);
    }
}

void FrameHelper::Comp::LateUpdate() {
    if (s_.visible) DrawOverlay();
}

namespace {
// Math.Round(v, 1): halves to even.
float Round1(float v) { return static_cast<float>(std::nearbyint(static_cast<double>(v) * 10.0) / 10.0); }
}  // namespace

void FrameHelper::DrawOverlay() {
    const float W = static_cast<float>(engine::Screen::width());
    const float H = static_cast<float>(engine::Screen::height());
    const engine::Rect safe = engine::Screen::safeArea();
    float top = 15;
    if (safe.height < H) top += H - (safe.y + safe.height);
    // The labels are 0.1 W wide as laid out, but their text is meant to run on past that box;
    // debug labels clip, so the box reaches to the screen's edge.
    const float width = std::max(0.1f * W, W - 15);
    const float height = 0.02f * H;
    engine::TextStyle style;
    style.pixelSize = 30;
    auto label = [&](float y, const std::string& text, const engine::Color& c) {
        engine::DebugLabels::Label(engine::Rect{15, y, width, height}, text, style, c);
    };
    const bool averaging = s_.comp && s_.comp->_useAvg;
    if (averaging) label(top, engine::Format("{0} FPS (AVG)", Round1(s_.avgFps)), engine::Color::yellow());
    else label(top, engine::Format("{0} FPS", Round1(s_.fps)), engine::Color::black());
    label(top + 0.0225f * H, engine::Format("{0} FPS (MIN)", Round1(s_.minFps)), engine::Color::red());
    label(top + 0.045f * H, engine::Format("{0} FPS (MAX)", Round1(s_.maxFps)), engine::Color::green());
}

}  // namespace Korvane::Util
