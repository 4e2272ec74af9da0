/*
 * Declares the two roles in layout, ILayoutElement for reporting sizes and ILayoutController for
 * setting rects, and the components that fill them. LayoutElement just reports fixed values,
 * ContentSizeFitter just sets its own rect, and the groups do both. A group's calculation step
 * stores totals per axis, which its getters hand to the parent and its set step reads back. Axis 0
 * stands for width and axis 1 for height throughout.
 */
#pragma once
// Layout: elements report min/preferred/flexible sizes, controllers (groups, fitters) set rects.
// Resolved by UISystem before raycasts and drawing when something changed: horizontal sizes
// bottom-up, then set top-down, then the same vertically (text height depends on width).
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/ui/RectTransform.h"

#include "engine/math/TextAnchor.h"

namespace engine {

// The calculation hooks do nothing by default, so an element with fixed sizes overrides just the
// getters. Elements that compute their sizes must store them in the hook, because the getters are
// read afterwards, often several times per pass.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    // Negative means "no opinion".
    virtual float minWidth() const { return -1; }
    virtual float preferredWidth() const { return -1; }
    virtual float flexibleWidth() const { return -1; }
    virtual float minHeight() const { return -1; }
    virtual float preferredHeight() const { return -1; }
    virtual float flexibleHeight() const { return -1; }
    // The highest value wins among elements on one object. Groups keep this 0, so a LayoutElement
    // with its default of 1 overrides them.
    virtual int layoutPriority() const { return 0; }
};

// The horizontal call comes first, and the heights are calculated between the two calls. An
// implementation may therefore change widths in the first call and rely on them in the second.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
    // Self controllers (fitters) run before the groups on the same object.
    virtual bool selfController() const { return false; }
};

// Space kept free inside a group's edges, in whole units. The two sums give the total per axis:
// left 10 and right 20 make horizontal() 30.
struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    void Reflect(FieldVisitor& v);
};

// The combined layout sizes of a rect from every active layout element on its object.
class LayoutUtility {
public:
    // These return 0 when no element has an opinion, so callers need no check for negative values.
    static float GetMinSize(const RectTransform* rt, int axis);
    static float GetPreferredSize(const RectTransform* rt, int axis);
    static float GetFlexibleSize(const RectTransform* rt, int axis);
    static bool IgnoresLayout(const RectTransform* rt);
};

namespace detail {
// One full layout pass over the tree below `root` (the UI system runs it when layout is dirty).
void ResolveLayoutTree(RectTransform* root);
}  // namespace detail

class LayoutRebuilder {
public:
    // Resolves the whole UI's layout now (game code reads sizes right after changing content).
    static void ForceRebuildLayoutImmediate(RectTransform* rt);
    // Just sets the dirty mark, so sizes read right after this call are still the old ones.
    static void MarkLayoutForRebuild(RectTransform* rt);
};

// Lets an object state its own sizes. A value of zero or more replaces what lower-priority
// elements on the object say, while -1 leaves that property to them.
class LayoutElement : public Behaviour, public ILayoutElement {
public:
    // Takes the object out of its parent group's child list while this component is active and
    // enabled.
    bool ignoreLayout = false;
    // Assigning these directly does not mark the layout dirty. The setters below and Reflect do.
    float minWidth_ = -1, minHeight_ = -1, preferredWidth_ = -1, preferredHeight_ = -1, flexibleWidth_ = -1,
          flexibleHeight_ = -1;
    int layoutPriority_ = 1;

    float minWidth() const override { return minWidth_; }
    float preferredWidth() const override { return preferredWidth_; }
    float flexibleWidth() const override { return flexibleWidth_; }
    float minHeight() const override { return minHeight_; }
    float preferredHeight() const override { return preferredHeight_; }
    float flexibleHeight() const override { return flexibleHeight_; }
    int layoutPriority() const override { return layoutPriority_; }
    void SetPreferredWidth(float v) { preferredWidth_ = v; SetDirty(); }
    void SetPreferredHeight(float v) { preferredHeight_ = v; SetDirty(); }
    void SetIgnoreLayout(bool v) { ignoreLayout = v; SetDirty(); }

    void Reflect(FieldVisitor& v) override;
    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }

private:
    void SetDirty();
};

// Base of the groups, which act in both roles. A nested group is sized by its parent through the
// totals it reports, then places its own children within that size.
class LayoutGroup : public Behaviour, public ILayoutElement, public ILayoutController {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    RectTransform* rectTransform() const;
    float minWidth() const override { return totalMin_[0]; }
    float preferredWidth() const override { return totalPreferred_[0]; }
    float flexibleWidth() const override { return totalFlexible_[0]; }
    float minHeight() const override { return totalMin_[1]; }
    float preferredHeight() const override { return totalPreferred_[1]; }
    float flexibleHeight() const override { return totalFlexible_[1]; }

    void OnEnable() override;
    void OnDisable() override;
    void Reflect(FieldVisitor& v) override;

protected:
    // The active children that take part (reused buffer).
    const std::vector<RectTransform*>& CollectChildren();
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float GetAlignmentOnAxis(int axis) const;
    void SetChildAlongAxis(RectTransform* rt, int axis, float pos) const;
    void SetChildAlongAxis(RectTransform* rt, int axis, float pos, float size) const;
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);

    // Non-owning pointers, refilled by each CollectChildren call and meaningful just within the
    // step that collected them.
    std::vector<RectTransform*> children_;
    // Indexed by axis, [0] for widths and [1] for heights. The set step of an axis depends on the
    // values its calculation step left here.
    Vector2 totalMin_, totalPreferred_, totalFlexible_;
};

// Serves rows and columns with one algorithm. The isVertical flag and the axis together decide
// whether children are lined up or each aligned on its own.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    // Force expand treats children as having a flexible weight of at least 1, so they share out
    // spare room.
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    // Without control, children are moved but keep their size, and their own layout sizes are not
    // consulted.
    bool childControlWidth = false;
    bool childControlHeight = false;
    void Reflect(FieldVisitor& v) override;

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void GetChildSizes(RectTransform* child, int axis, bool controlSize, bool forceExpand, float& min, float& pref,
                       float& flex) const;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, false); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, true); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
};

// Gives every participating child the same cellSize, whatever sizes the child itself reports.
class GridLayoutGroup : public LayoutGroup {
public:
    // The numeric order matters: SetCellsAlongAxis takes the value modulo 2 as right and divided
    // by 2 as lower.
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize{100, 100};
    Vector2 spacing;
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    // Number of columns or rows, depending on constraint. Flexible ignores it.
    int constraintCount = 2;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    // This step sets both width and height of the cells. The vertical step then places them on
    // both axes, since the row count can depend on the final width.
    void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
    void SetLayoutVertical() override { SetCellsAlongAxis(1); }
    void Reflect(FieldVisitor& v) override;

private:
    void SetCellsAlongAxis(int axis);
};

// Resizes its own rect to the sizes reported by elements on the same object, such as a group that
// sums up its children. An Unconstrained axis is left as it is.
class ContentSizeFitter : public Behaviour, public ILayoutController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }
    bool selfController() const override { return true; }
    void OnEnable() override;
    void OnDisable() override;
    void Reflect(FieldVisitor& v) override;

private:
    void Fit(int axis);
};

}  // namespace engine
