#pragma once
// The development frame-rate overlay. For now a stub that keeps its settings and draws nothing.
namespace Korvane::Util {

class FrameHelper {
public:
    static void Init(bool isShow, int targetFrameRate) {
        _isInited = true;
        Visible = isShow;
        TargetFrameRate = targetFrameRate;
    }
    static bool IsInited() { return _isInited; }

    static inline bool Visible = false;
    static inline int TargetFrameRate = 60;

private:
    static inline bool _isInited = false;
};

}  // namespace Korvane::Util
