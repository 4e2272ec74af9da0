#pragma once
// The popup notifier: every full-screen popup tells it that it opened (true) or closed (false).
// There is no nesting count: the last popup that opened or closed decides.
#include <functional>

#include "engine/core/Event.h"

namespace Ashgrove {

using ActivePopupEvent = engine::Event<bool>;

class PopupHelper {
public:
    using Listener = std::function<void(bool)>;
    static engine::EventToken AddListner(Listener listener) { return _onActivePopup.Add(std::move(listener)); }
    static bool RemoveListner(engine::EventToken token) { return _onActivePopup.Remove(token); }
    static void Invoke(bool active) { _onActivePopup.Invoke(active); }
    static size_t ListenerCount() { return _onActivePopup.size(); }
    // Every listener dropped (tests).
    static void Reset() { _onActivePopup.Clear(); }

private:
    static inline ActivePopupEvent _onActivePopup;
};

}  // namespace Ashgrove
