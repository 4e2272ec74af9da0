#pragma once
// A horizontally paging scroll view: each item has a normalized position that centres it, and a
// released or slowing scroll snaps to the nearest one.
//
//   view->Init();                 // once the template is up
//   view->ResetItemNormals();     // after the items were added or removed
//   view->GoItemPos(2, false);    // glide to the third item
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Event.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"

namespace Korvane::UI {

class SnapScrollView : public engine::ScrollRect {
public:
    static constexpr float MOVE_DURATION = 0.25f;

    SnapScrollView();

    // Set in the editor.
    engine::Ref<engine::HorizontalLayoutGroup> HLG_Contents;
    engine::Ref<engine::RectTransform> RTF_Item;  // one item, for its width
    engine::AnimationCurve _curve;
    float _snapLimitVelocity = 50;  // a slowing scroll snaps once |velocity| is within this
    float _snapLimitDuration = 0.25f;
    float _snapThreshold = 10;  // a release slower than this snaps at once
    // While set, drags neither scroll nor snap.
    bool DragLock = false;

    // Filled by Init and ResetItemNormals.
    float _itemWidth = 0, _spacing = 0, _padding = 0;
    std::vector<float> _itemNormlas;

    bool IsInited = false;
    int ItemIndex = 0;

    engine::Event<> OnBeginScrollEvent;
    engine::Event<> OnEndedScrollEvent;
    engine::Event<int> OnChangeItemIndexEvent;

    // Once: reads the item width, the side padding that centres an item and the spacing, and
    // starts listening to the scroll.
    void Init();
    // Rebuilds the content's layout and the items' positions.
    void ResetItemNormals();
    int TotalItemCount() const { return static_cast<int>(_itemNormlas.size()); }
    // To the item at once, or gliding there over MOVE_DURATION; an index out of range is ignored.
    void GoItemPos(int itemIndex, bool immediate = true);

    bool IsSnapping() const { return _coSnap.IsRunning(); }
    bool IsOnDrag() const { return _isOnDrag; }

    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;
    void OnEnable() override;
    void OnDisable() override;
    void Reflect(engine::FieldVisitor& v) override;

private:
    void SetItemIndex(int itemIndex);
    void OnScrollValueChanged();
    void StartSnap();
    void StopSnap();
    void TrackMove(engine::Coroutine move);
    // Moves without the move counting as a scroll of the player's.
    void SetPositionQuiet(float normalized);
    engine::Routine Co_Move(float from, float to, float duration, int itemIndex, bool isSnap);

    bool _isOnDrag = false;
    bool _skipValueChange = false;
    engine::Coroutine _coSnap;
};

}  // namespace Korvane::UI
