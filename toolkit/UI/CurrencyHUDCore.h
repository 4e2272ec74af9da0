#pragma once
// The shared body of the currency counters (CurrencyHUDBase for 32-bit amounts,
// CurrencyHUDBase_BigInt for big ones). Include one of those headers, not this one.
//
// A rise of the amount bursts icons out of the spread point that fly into the counter, and the
// shown number counts up as they arrive; a fall, or a rise while the counter is inactive, shows at
// once. All enabled counters of one concrete class are kept in step through a class-wide
// registry; only the most recently enabled one animates.
//
// Two changes of the amount in one frame both reach the counters (the second used to be dropped
// by the once-per-frame guard, which is only meant to swallow the duplicate calls of the other
// counters' listeners), and a count-up never shows more than its gain.
#include <algorithm>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/resources/Reflect.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "toolkit/UI/CurrencyEffector.h"

namespace Korvane::UI::detail {

template <class Traits>
class CurrencyHUD : public engine::Behaviour {
public:
    using Value = typename Traits::Value;
    using Part = typename Traits::Part;
    using ValueCallback = std::function<void(Value)>;

    struct ObtainInfo {
        Part Current{};  // the part of the gain already counted up
        Value Target{};  // the gain
    };
    struct HUDInfos {
        int LastRefreshFrame = 0;
        std::vector<engine::Ref<CurrencyHUD>> List;  // enabled counters, oldest first
        bool HasLastValue = false;
        Value LastRefreshValue{};
    };

    virtual float Interval_Anim() const { return 0.1f; }
    virtual float Interval_Haptic() const { return 0.1f; }

    void Refresh(Value value, bool useSkipAnim) { OnRefresh(value, useSkipAnim); }
    void Refresh(bool useSkipAnim) { OnRefresh(GetCurrencyValue_FromUserData(), useSkipAnim); }
    // The listener every enabled counter registers on its currency's change event.
    void RefreshAll_CurrentType(Value value) { RefreshAll(std::type_index(typeid(*this)), value, false); }

    // Shows `value` on every enabled counter of the class: the most recently enabled one may
    // animate, the others jump. Unforced, a repeat of the value already refreshed in this frame
    // does nothing.
    static void RefreshAll(std::type_index key, Value value, bool force) {
        auto* reg = Registry();
        if (!reg) return;
        auto it = reg->find(key);
        if (it == reg->end()) return;
        HUDInfos& info = it->second;
        const int frame = engine::Time::frameCount();
        if (!force && info.LastRefreshFrame == frame && info.HasLastValue && info.LastRefreshValue == value) return;
        info.LastRefreshFrame = frame;
        info.HasLastValue = true;
        info.LastRefreshValue = value;
        const auto list = info.List;  // a refresh may enable or disable counters
        bool first = true;
        for (auto i = list.rbegin(); i != list.rend(); ++i) {
            CurrencyHUD* hud = i->get();
            if (!hud) continue;
            hud->OnRefresh(value, !first);
            first = false;
        }
    }
    // The most recently enabled counter of the class, or null.
    static CurrencyHUD* GetFocusedHUD(std::type_index key) {
        auto* reg = Registry();
        if (!reg) return nullptr;
        auto it = reg->find(key);
        if (it == reg->end()) return nullptr;
        for (auto i = it->second.List.rbegin(); i != it->second.List.rend(); ++i)
            if (CurrencyHUD* hud = i->get()) return hud;
        return nullptr;
    }

    void SetSpreadPoint_FromUI(const engine::Vector3& worldPosition) {
        if (_fx) _fx->SetSpreadPoint_FromUI(worldPosition);
    }
    void SetAbsorbPoint_FromUI(const engine::Vector3& worldPosition) {
        if (_fx) _fx->SetAbsorbPoint_FromUI(worldPosition);
    }
    // A point of the 3D world, as seen by `worldCamera`, placed on the canvas `uiCanvasRect`.
    void SetSpreadPoint_FromWorld(const engine::Vector3& worldPos, const engine::Camera* worldCamera,
                                  const engine::RectTransform* uiCanvasRect) {
        if (!worldCamera || !uiCanvasRect) return;
        const engine::Vector3 s = worldCamera->WorldToScreenPoint(worldPos);
        const engine::Rect r = uiCanvasRect->rect();
        const float k = uiCanvasRect->localScale().x;
        const engine::Vector3 c = uiCanvasRect->position();
        SetSpreadPoint_FromUI({c.x + (s.x / engine::Screen::width() * r.width - r.width / 2) * k,
                               c.y + (s.y / engine::Screen::height() * r.height - r.height / 2) * k, c.z});
    }
    void SetIcon(std::shared_ptr<engine::Sprite> sprite) {
        if (_icon) _icon->SetSprite(std::move(sprite));
    }
    void SetFxInfo(std::shared_ptr<engine::Sprite> sprite, engine::Vector2 size) {
        _fxIcon = std::move(sprite);
        _fxSize = size;
    }
    void ClearFxInfo() {
        _fxIcon.reset();
        _fxSize = {};
    }
    bool UseAbsorbFx() const { return _useAbsorbFx; }
    void SetUseAbsorbFx(bool on) { _useAbsorbFx = on; }

    // The settled amount (gains still counting up not included) and the gains still pending.
    Value SettledValue() const { return _value; }
    const std::list<ObtainInfo>& PendingObtains() const { return _obtainInfos; }

    // Lifecycle; screens use the underscore hooks.
    void Awake() final {
        if (_fx) {
            _fx->Init();
            engine::Ref<CurrencyHUD> self(this);
            _fxToken = _fx->OnAbsorbParticle().Add([self] {
                if (auto* h = self.get()) h->OnAbsorbParticle();
            });
        }
        _Awake();
    }
    void OnEnable() final {
        auto*& reg = Registry();
        if (!reg) reg = new std::unordered_map<std::type_index, HUDInfos>();
        (*reg)[std::type_index(typeid(*this))].List.emplace_back(this);
        engine::Ref<CurrencyHUD> self(this);
        RegistEvent([self](Value v) {
            if (auto* h = self.get()) h->RefreshAll_CurrentType(v);
        });
        OnRefresh(GetCurrencyValue_FromUserData(), true);
        _OnEnable();
    }
    void OnDisable() final {
        _OnDisable();
        if (auto* reg = Registry()) {
            auto it = reg->find(std::type_index(typeid(*this)));
            if (it != reg->end())
                std::erase_if(it->second.List, [this](const engine::Ref<CurrencyHUD>& r) { return r.get() == this || !r; });
        }
        UnregistEvent();
    }
    void Start() final { _Start(); }
    void OnDestroy() final {
        if (_fx) _fx->OnAbsorbParticle().Remove(_fxToken);
        _obtainInfos.clear();
        _OnDestroy();
    }

    void Reflect(engine::FieldVisitor& v) override {
        v.Field("_useAbsorbFx", _useAbsorbFx);
        v.Field("_minFxMaxCountPerObtain", _minFxMaxCountPerObtain);
        v.Field("_maxFxMaxCountPerObtain", _maxFxMaxCountPerObtain);
        v.Field("_fxCountPerValue", _fxCountPerValue);
        v.Field("_fx", _fx);
        v.Field("_icon", _icon);
        v.Field("_iconAnim", _iconAnim);
        v.Field("_valueTMP", _valueTMP);
    }

    // Editor values.
    bool _useAbsorbFx = true;
    int _minFxMaxCountPerObtain = 1;
    int _maxFxMaxCountPerObtain = 30;
    float _fxCountPerValue = 0.8f;
    engine::Ref<CurrencyEffector> _fx;
    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::Animation> _iconAnim;
    engine::Ref<engine::Text> _valueTMP;

protected:
    virtual void _Awake() {}
    virtual void _OnDestroy() = 0;
    virtual void _OnEnable() {}
    virtual void _OnDisable() {}
    virtual void _Start() = 0;
    virtual void _OnAbsorbParticle() = 0;
    virtual void PlayIconAnim() {
        if (auto* anim = _iconAnim.get()) {
            anim->Stop();
            anim->Play();
        }
    }
    virtual void PlayHaptic() = 0;
    // Subscribe `callback` to the currency's change event; UnregistEvent removes that
    // subscription (keep its token).
    virtual void RegistEvent(ValueCallback callback) = 0;
    virtual void UnregistEvent() = 0;
    // Extra drawing of the shown amount.
    virtual void _ApplyValue_ForUI(Value value) = 0;
    virtual Value GetCurrencyValue_FromUserData() = 0;
    virtual std::string ValueToString(Value value) { return Traits::ToText(value); }

    void OnRefresh(Value value, bool useSkipAnim) {
        if (useSkipAnim) {
            StopAllCoroutines();
            if (_fx) _fx->HideAllParticle();
            _obtainInfos.clear();
            _value = value;
            ApplyValue_ForUI();
            return;
        }
        Value total = _value;
        for (const auto& o : _obtainInfos) total += o.Target;
        const Value diff = value - total;
        if (diff > Value{} && isActiveAndEnabled()) {
            _obtainInfos.push_back({Part{}, diff});
            StartCoroutine(Co_Obtain(&_obtainInfos.back()));
        } else {
            _value += diff;
            ApplyValue_ForUI();
        }
    }

    void ApplyValue_ForUI() {
        const Value shown = Traits::Shown(_value, _obtainInfos);
        if (_valueTMP) _valueTMP->SetText(ValueToString(shown));
        _ApplyValue_ForUI(shown);
    }

    void OnAbsorbParticle() {
        const float t = engine::Time::time();
        if (t - _lastAnimAt > Interval_Anim()) {
            PlayIconAnim();
            _lastAnimAt = t;
        }
        if (t - _lastHapticAt > Interval_Haptic()) {
            PlayHaptic();
            _lastHapticAt = t;
        }
        _OnAbsorbParticle();
    }

    Value _value{};
    float _lastAnimAt = 0;
    float _lastHapticAt = 0;
    std::shared_ptr<engine::Sprite> _fxIcon;
    engine::Vector2 _fxSize;
    std::list<ObtainInfo> _obtainInfos;

private:
    static std::unordered_map<std::type_index, HUDInfos>*& Registry() {
        static std::unordered_map<std::type_index, HUDInfos>* reg = nullptr;
        return reg;
    }

    struct AbsorbWait {
        bool arrived = false;
        float wait = 0;
        float duration = 0.25f;
    };

    engine::Routine Co_Obtain(ObtainInfo* info) {
        const Value gain = info->Target;
        auto st = std::make_shared<AbsorbWait>();
        CurrencyEffector* fx = _fx.get();
        if (_useAbsorbFx && fx && fx->isActiveAndEnabled()) {
            std::shared_ptr<engine::Sprite> sprite = _fxIcon;
            engine::Vector2 size = _fxSize;
            if (!sprite) {
                size = {};
                if (auto* icon = _icon.get()) {
                    sprite = icon->sprite();
                    const engine::Rect r = icon->rectTransform() ? icon->rectTransform()->rect() : engine::Rect{};
                    size = {r.width, r.height};
                }
            }
            const int n = std::clamp(Traits::IconCount(gain, _fxCountPerValue), _minFxMaxCountPerObtain,
                                     std::max(_minFxMaxCountPerObtain, _maxFxMaxCountPerObtain));
            if (n > 0) {
                fx->Play(sprite, size, n, [st](float a, float b) {
                    st->arrived = true;
                    st->wait = a;
                    st->duration = std::max(0.25f, b - a);
                });
                // A plain pointer in the awaited predicate: the frame keeps `st` alive, and a
                // capture with a trivial destructor is safe from GCC 12's handling of temporaries
                // in co_await operands (a captured shared_ptr was released twice).
                const AbsorbWait* wait = st.get();
                co_await engine::WaitUntil([wait] { return wait->arrived; });
                if (st->wait > 0) co_await engine::WaitForSeconds(st->wait);
            }
        }
        const float duration = st->duration;
        float elapsed = 0;
        while (true) {
            elapsed += engine::Time::deltaTime();
            info->Current = Traits::Counted(gain, std::min(elapsed / duration, 1.0f));
            ApplyValue_ForUI();
            if (_useAbsorbFx && !_fx) OnAbsorbParticle();
            if (elapsed >= duration) break;
            co_await engine::NextFrame();
        }
        _value += gain;
        _obtainInfos.remove_if([info](const ObtainInfo& o) { return &o == info; });
        ApplyValue_ForUI();
    }

    engine::EventToken _fxToken = 0;
};

}  // namespace Korvane::UI::detail
