#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cmath>
#include <deque>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugLabels.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/runtime/FrameLoop.h"

namespace engine {

namespace {
int g_animToken = 0, g_renderToken = 0;
double g_buildSeconds = 0;

void RenderFrame() {
    DebugLabels::EndFrame();
    Painter* p = CurrentPainter();
    if (!p) return;
    const auto t0 = std::chrono::steady_clock::now();
    p->Clear(Color::black());
    RunDrawPasses(*p);
    g_buildSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The sort keys are copied in, so sorting reads no renderer.
struct Item {
    Renderer* r;
    float depth;
    int sortingOrder;
    unsigned order;  // creation order, for ties
    bool text;  // world texts go over the camera's other renderers
};

// Every cache line of `size` bytes from `p` (asking never faults, even past an object's end).
void PrefetchBytes(const void* p, size_t size) {
    if (!p) return;
    const uintptr_t a = reinterpret_cast<uintptr_t>(p);
    for (uintptr_t line = a & ~uintptr_t{63}; line < a + size; line += 64)
        __builtin_prefetch(reinterpret_cast<const void*>(line));
}
template <class T>
void PrefetchObject(const T* p) {
    PrefetchBytes(p, sizeof(T));
}
// A renderer as large as the largest common kind.
void PrefetchRenderer(const Renderer* r) { PrefetchBytes(r, sizeof(MeshRenderer)); }

void PrefetchDraw(const std::vector<Item>& items, size_t i) {
    // Meshes drawn round kept what they need from MayShow: their own object is enough.
    if (i + 4 < items.size()) PrefetchRenderer(items[i + 4].r);
}

// Collecting reads, for each renderer: itself, its object, the object's transform and its
// material's outline width. Each link is asked for some renderers ahead, once the one it hangs
// from has had time to arrive.
void PrefetchCollect(const std::vector<Renderer*>& list, size_t i, size_t end) {
    if (i + 24 < end) PrefetchRenderer(list[i + 24]);
    if (i + 16 < end) {
        Renderer* r = list[i + 16];
        PrefetchObject(r->gameObject());
        if (const Material* m = r->drawnMaterial()) __builtin_prefetch(&m->outlineWidth());
    }
    if (i + 8 < end)
        if (const GameObject* go = list[i + 8]->gameObject()) PrefetchObject(go->transform());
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

double RenderSystem::lastBuildSeconds() { return g_buildSeconds; }

int RenderSystem::TextPixelHeight(float pixels) {
    if (!(pixels >= 1.0f)) return 0;
    return std::clamp(static_cast<int>(std::lround(pixels)), kMinTextPixels, kMaxTextPixels);
}

void RenderSystem::DrawWorld(Painter& p) {
    static std::vector<Camera*> cams;  // kept: no heap work per frame
    Camera::allCameras(cams);
    // Insertion sort: stable and without a buffer; there are few cameras.
    for (size_t i = 1; i < cams.size(); ++i)
        for (size_t j = i; j > 0 && cams[j - 1]->depth > cams[j]->depth; --j) std::swap(cams[j - 1], cams[j]);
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

    // Kept from frame to frame (a camera drawn from inside a pass gets its own list).
    static std::deque<std::vector<Item>> lists;  // a deque: growing keeps the outer lists in place
    static size_t nesting = 0;
    if (lists.size() <= nesting) lists.resize(nesting + 1);
    std::vector<Item>& items = lists[nesting];
    items.clear();
    // Only the renderers on active objects: most of the rest are pooled and switched off.
    const std::vector<Renderer*>& drawable = Renderer::Drawable();
    if (items.capacity() < drawable.size()) items.reserve(drawable.size() * 2);
    for (size_t i = 0; i < drawable.size(); ++i) {
        PrefetchCollect(drawable, i, drawable.size());
        Renderer* r = drawable[i];
        // isVisible() without its life check: a renderer leaves the list as it is destroyed.
        const GameObject* go = r->gameObject();
        if (!r->enabled() || r->IsDestroyRequested() || !go || !go->activeInHierarchy()) continue;
        if ((cam.cullingMask & (1 << (go->layer() & 31))) == 0) continue;
        const float d = view.Depth(r->SortPosition());
        if (d < cam.nearClipPlane || d > cam.farClipPlane) continue;
        if (!r->MayShow(view)) continue;  // most of the field is off screen: not sorted, not drawn
        items.push_back({r, d, r->sortingOrder, r->creationOrder(), r->isText()});
    }
    // In place (a stable sort would take a buffer): creation order breaks ties.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.text != b.text) return b.text;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.order < b.order;
    });
    ++nesting;
    p.PushClip(topLeft);
    for (size_t i = 0; i < items.size(); ++i) {
        PrefetchDraw(items, i);
        items[i].r->Draw(view);
    }
    --nesting;
    p.PopClip();
}

}  // namespace engine
