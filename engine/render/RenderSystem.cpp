#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugLabels.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/runtime/FrameLoop.h"

namespace engine {

namespace {
int g_animToken = 0, g_renderToken = 0;

void RenderFrame() {
    DebugLabels::EndFrame();
    Painter* p = CurrentPainter();
    if (!p) return;
    p->Clear(Color::black());
    RunDrawPasses(*p);
}

const bool g_installed = [] {
    AddDrawPass(0, [](Painter& p) { RenderSystem::DrawWorld(p); });
    AddDrawPass(200, [](Painter& p) { DebugLabels::Draw(p); });
    RenderSystem::Install();
    return true;
}();
}  // namespace

void RenderSystem::Install() {
    FrameLoop::RemoveSystem(g_animToken);
    FrameLoop::RemoveSystem(g_renderToken);
    g_animToken = FrameLoop::AddSystem(FramePhase::Animation, [] { ParticleSystem::SimulateAll(Time::deltaTime()); }, 100);
    g_renderToken = FrameLoop::AddSystem(FramePhase::Render, RenderFrame, 0);
}

void RenderSystem::DrawWorld(Painter& p) {
    auto cams = Camera::allCameras();
    std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    for (const Camera* c : cams) DrawCamera(*c, p);
}

void RenderSystem::DrawCamera(const Camera& cam, Painter& p) {
    WorldView view = WorldView::For(cam, p);
    const Rect& pr = view.pixelRect;
    if (pr.width <= 0 || pr.height <= 0) return;
    Rect topLeft{pr.x, view.screenHeight - pr.y - pr.height, pr.width, pr.height};
    if (cam.clearFlags == CameraClearFlags::SolidColor || cam.clearFlags == CameraClearFlags::Skybox) {
        Color bg = cam.backgroundColor;
        bg.a = 1.0f;
        bool full = topLeft.x <= 0 && topLeft.y <= 0 && topLeft.xMax() >= p.width() && topLeft.yMax() >= p.height();
        if (full) p.Clear(bg);
        else p.FillRect(topLeft, bg);
    }

    struct Item {
        Renderer* r;
        float depth;
    };
    std::vector<Item> items;
    for (Renderer* r : Renderer::All()) {
        if (!r->isVisible()) continue;
        if ((cam.cullingMask & (1 << (r->gameObject()->layer() & 31))) == 0) continue;
        float d = view.Depth(r->SortPosition());
        if (d < cam.nearClipPlane || d > cam.farClipPlane) continue;
        items.push_back({r, d});
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.r->sortingOrder != b.r->sortingOrder) return a.r->sortingOrder < b.r->sortingOrder;
        return a.depth > b.depth;
    });
    p.PushClip(topLeft);
    for (auto& it : items) it.r->Draw(view);
    p.PopClip();
}

}  // namespace engine
