#pragma once
// Keyframed curves with Hermite interpolation, as the editor stores them.
#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class FieldVisitor;

// How a curve or a legacy clip behaves outside its key range. Clamp and Once are the same.
enum class WrapMode { Default = 0, Once = 1, Clamp = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

struct Keyframe {
    float time = 0, value = 0, inTangent = 0, outTangent = 0;
    Keyframe() = default;
    Keyframe(float t, float v, float inT = 0, float outT = 0) : time(t), value(v), inTangent(inT), outTangent(outT) {}
    void Reflect(FieldVisitor& v);
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line (tangents are the slope) / smooth ends (zero tangents) / a flat value.
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    float Evaluate(float time) const;

    // Inserts in time order; returns the index, or -1 when a key already sits at that time.
    int AddKey(float time, float value);
    int AddKey(const Keyframe& key);
    void RemoveKey(int index);
    int length() const { return static_cast<int>(keys().size()); }
    const std::vector<Keyframe>& keys() const;
    void SetKeys(std::vector<Keyframe> keys);
    const Keyframe& operator[](int i) const { return keys()[static_cast<size_t>(i)]; }

    WrapMode preWrapMode = WrapMode::Clamp;
    WrapMode postWrapMode = WrapMode::Clamp;

    // "keys", "preWrapMode", "postWrapMode".
    void Reflect(FieldVisitor& v);

private:
    void Sort();
    // The keys, for a change: this curve's own list from then on.
    std::vector<Keyframe>& Own();
    // Copies share one key list until one of them changes it, so that a curve handed around by
    // value (a pull's easing, a tween's) costs no heap work.
    std::shared_ptr<std::vector<Keyframe>> keys_;
};

}  // namespace engine
