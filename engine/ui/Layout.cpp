/*
 * Resolves the UI's layout one axis at a time and implements the groups and the fitter that take
 * part. A calculation pass goes from the leaves up, and groups store their totals with
 * SetLayoutInputForAxis. A set pass then goes from the root down and reads those totals back to
 * divide the space, so a group's set step needs the calculation of the same axis before it.
 * Parents learn a child's sizes through LayoutUtility, which merges the opinions of the layout
 * elements on the child's object. Loading, enabling and disabling just mark the layout dirty in
 * UISystem, and the work happens later.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Reflect.h"
#include "engine/ui/UISystem.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(LayoutElement, "engine::LayoutElement");
ENGINE_REGISTER_COMPONENT(HorizontalLayoutGroup, "engine::HorizontalLayoutGroup");
ENGINE_REGISTER_COMPONENT(VerticalLayoutGroup, "engine::VerticalLayoutGroup");
ENGINE_REGISTER_COMPONENT(GridLayoutGroup, "engine::GridLayoutGroup");
ENGINE_REGISTER_COMPONENT(ContentSizeFitter, "engine::ContentSizeFitter");

namespace {
// Being a namespace-scope constant, this registers the names during static initialization. The &&
// chain stops at the first registration that returns false, so the later ones would then not run.
const bool g_enums =
    RegisterEnumNames<GridLayoutGroup::Corner>({{"UpperLeft", GridLayoutGroup::Corner::UpperLeft},
                                                {"UpperRight", GridLayoutGroup::Corner::UpperRight},
                                                {"LowerLeft", GridLayoutGroup::Corner::LowerLeft},
                                                {"LowerRight", GridLayoutGroup::Corner::LowerRight}}) &&
    RegisterEnumNames<GridLayoutGroup::Axis>(
        {{"Horizontal", GridLayoutGroup::Axis::Horizontal}, {"Vertical", GridLayoutGroup::Axis::Vertical}}) &&
    RegisterEnumNames<GridLayoutGroup::Constraint>({{"Flexible", GridLayoutGroup::Constraint::Flexible},
                                                    {"FixedColumnCount", GridLayoutGroup::Constraint::FixedColumnCount},
                                                    {"FixedRowCount", GridLayoutGroup::Constraint::FixedRowCount}}) &&
    RegisterEnumNames<ContentSizeFitter::FitMode>({{"Unconstrained", ContentSizeFitter::FitMode::Unconstrained},
                                                   {"MinSize", ContentSizeFitter::FitMode::MinSize},
                                                   {"PreferredSize", ContentSizeFitter::FitMode::PreferredSize}});

enum class Prop { Min, Preferred, Flexible };

// Axis 0 selects the width getter, and any other value selects the height getter.
float Property(const ILayoutElement& e, Prop p, int axis) {
    if (p == Prop::Min) return axis == 0 ? e.minWidth() : e.minHeight();
    if (p == Prop::Preferred) return axis == 0 ? e.preferredWidth() : e.preferredHeight();
    return axis == 0 ? e.flexibleWidth() : e.flexibleHeight();
}

// A component that is not a Behaviour has no enabled state to ask for, so it counts as active.
bool ElementActive(const Component* c) {
    auto* b = dynamic_cast<const Behaviour*>(c);
    return !b || b->isActiveAndEnabled();
}

// The highest-priority opinion among the object's layout elements (the largest at equal priority).
float GetLayoutProperty(const RectTransform* rt, Prop p, int axis, float defaultValue) {
    // A null rect gives 0 here, not defaultValue.
    if (!rt) return 0;
    float value = defaultValue;
    // Starts at the lowest int so that the first usable opinion replaces the default, even when it
    // is smaller than the default.
    int bestPriority = INT_MIN;
    for (auto& c : rt->gameObject()->components()) {
        auto* e = dynamic_cast<const ILayoutElement*>(c.get());
        if (!e || !ElementActive(c.get())) continue;
        float v = Property(*e, p, axis);
        // Skipped before the priority is looked at, so a high-priority element without an opinion
        // does not hide a lower one. A LayoutElement at priority 1 with width -1 leaves a group's
        // width at priority 0 in force.
        if (v < 0) continue;
        int pr = e->layoutPriority();
        // A higher priority wins even with a smaller value: a group at 0 reporting 300 and a
        // LayoutElement at 1 reporting 120 give 120. Two elements at priority 1 reporting 120 and
        // 150 give 150.
        if (pr > bestPriority) {
            bestPriority = pr;
            value = v;
        } else if (pr == bestPriority && v > value) {
            value = v;
        }
    }
    return value;
}

// Visits the UI tree below a canvas (active objects only).
void CalcPass(RectTransform* rt, int axis) {
    // Children go first because a group on this object sums up the sizes its children report, and
    // those must already be fresh for this axis.
    for (Transform* c : rt->children())
        if (c->gameObject()->activeInHierarchy())
            if (auto* rc = dynamic_cast<RectTransform*>(c)) CalcPass(rc, axis);
    const auto& comps = rt->gameObject()->components();
    for (size_t i = 0; i < comps.size(); ++i) {
        auto* e = dynamic_cast<ILayoutElement*>(comps[i].get());
        if (!e || !ElementActive(comps[i].get())) continue;
        if (axis == 0)
            e->CalculateLayoutInputHorizontal();
        else
            e->CalculateLayoutInputVertical();
    }
}

// Applies one axis from the top down. Both rounds finish on this object before the recursion,
// since the children are laid out inside the size settled here.
void SetPass(RectTransform* rt, int axis) {
    const auto& comps = rt->gameObject()->components();
    for (int round = 0; round < 2; ++round)  // self controllers first, then groups
        for (size_t i = 0; i < comps.size(); ++i) {
            auto* ctl = dynamic_cast<ILayoutController*>(comps[i].get());
            // A controller runs in just one of the two rounds: fitters return true from
            // selfController() and match round 0, groups return false and match round 1. A group
            // next to a fitter therefore divides the size the fitter has just set.
            if (!ctl || !ElementActive(comps[i].get()) || ctl->selfController() != (round == 0)) continue;
            if (axis == 0)
                ctl->SetLayoutHorizontal();
            else
                ctl->SetLayoutVertical();
        }
    for (Transform* c : rt->children())
        if (c->gameObject()->activeInHierarchy())
            if (auto* rc = dynamic_cast<RectTransform*>(c)) SetPass(rc, axis);
}
}  // namespace

namespace detail {
void ResolveLayoutTree(RectTransform* root) {
    CalcPass(root, 0);
    SetPass(root, 0);
    // Heights are calculated after the widths are set because they can depend on them. A flexible
    // grid, for one, takes its row count from the current rect width.
    CalcPass(root, 1);
    SetPass(root, 1);
}
}  // namespace detail

void RectOffset::Reflect(FieldVisitor& v) {
    v.Field("left", left);
    v.Field("right", right);
    v.Field("top", top);
    v.Field("bottom", bottom);
}

// ---------------------------------------------------------------- LayoutUtility

bool LayoutUtility::IgnoresLayout(const RectTransform* rt) {
    // A disabled LayoutElement has no say here, so its ignoreLayout flag then has no effect. The
    // rect must not be null.
    auto* le = rt->GetComponent<LayoutElement>();
    return le && le->isActiveAndEnabled() && le->ignoreLayout;
}
float LayoutUtility::GetMinSize(const RectTransform* rt, int axis) { return GetLayoutProperty(rt, Prop::Min, axis, 0); }
float LayoutUtility::GetPreferredSize(const RectTransform* rt, int axis) {
    // Preferred is raised to the minimum if it lies below it: a minimum of 80 with a preferred
    // size of 50 gives 80. The groups rely on this order when they interpolate between the two.
    return std::fmax(GetMinSize(rt, axis), GetLayoutProperty(rt, Prop::Preferred, axis, 0));
}
float LayoutUtility::GetFlexibleSize(const RectTransform* rt, int axis) {
    // A grid reports -1 as its flexible size, which counts as no opinion and so ends up as the
    // default 0 here.
    return GetLayoutProperty(rt, Prop::Flexible, axis, 0);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform*) {
    // The rect passed in plays no part, as the dirty mark covers the whole UI. The mark must come
    // before Update, because layout is resolved there when it is dirty.
    UISystem::MarkLayoutDirty();
    UISystem::Update();
}
void LayoutRebuilder::MarkLayoutForRebuild(RectTransform*) { UISystem::MarkLayoutDirty(); }

// ---------------------------------------------------------------- LayoutElement

void LayoutElement::SetDirty() { UISystem::MarkLayoutDirty(); }

void LayoutElement::Reflect(FieldVisitor& v) {
    v.Field("ignoreLayout", ignoreLayout);
    v.Field("minWidth", minWidth_);
    v.Field("minHeight", minHeight_);
    v.Field("preferredWidth", preferredWidth_);
    v.Field("preferredHeight", preferredHeight_);
    v.Field("flexibleWidth", flexibleWidth_);
    v.Field("flexibleHeight", flexibleHeight_);
    v.Field("layoutPriority", layoutPriority_);
    // Values change when fields are read in, so writing them out does not cause a new layout pass.
    if (v.reading()) SetDirty();
}

// ---------------------------------------------------------------- LayoutGroup

RectTransform* LayoutGroup::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }
// Switching a group on or off changes more than its own children: ElementActive also adds or drops
// its sizes for the parent, so the layout has to be resolved again.
void LayoutGroup::OnEnable() { UISystem::MarkLayoutDirty(); }
void LayoutGroup::OnDisable() { UISystem::MarkLayoutDirty(); }

void LayoutGroup::Reflect(FieldVisitor& v) {
    v.Field("padding", padding);
    v.Field("childAlignment", childAlignment);
    if (v.reading()) UISystem::MarkLayoutDirty();
}

// Refills children_ in hierarchy order and returns a reference to it. The next call on the same
// group overwrites the list, so callers must not keep it across calls.
const std::vector<RectTransform*>& LayoutGroup::CollectChildren() {
    children_.clear();
    for (Transform* c : transform()->children()) {
        auto* rc = dynamic_cast<RectTransform*>(c);
        // Skips children without a RectTransform, inactive ones and those that opted out. They
        // take up neither space nor spacing.
        if (!rc || !c->gameObject()->activeInHierarchy() || LayoutUtility::IgnoresLayout(rc)) continue;
        children_.push_back(rc);
    }
    return children_;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    int a = static_cast<int>(childAlignment);
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

// Returns the distance from the left or top edge to the content. With 400 available, padding 10 on
// both sides, 200 required and alignment 0.5, the surplus is 400 - 220 = 180 and the start is 10 +
// 90 = 100. When the content is too large the surplus is negative, and the alignment decides on
// which side it overflows.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
    float available = rectTransform()->rect().size()[axis];
    float surplus = available - required;
    return (axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

// Moves the child but keeps its sizeDelta. Both anchors end up on one edge of the parent, so that
// value then is the child's full size on this axis.
void LayoutGroup::SetChildAlongAxis(RectTransform* rt, int axis, float pos) const {
    SetChildAlongAxis(rt, axis, pos, rt->sizeDelta()[axis]);
}

// The position is an inset from the left or top edge, so vertical positions grow downwards here
// although y points up in rect space.
void LayoutGroup::SetChildAlongAxis(RectTransform* rt, int axis, float pos, float size) const {
    rt->SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

// Stores the totals that the size getters report to the parent and that SetChildrenAlongAxis reads
// in the set pass.
void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    totalMin_[axis] = totalMin;
    totalPreferred_[axis] = totalPreferred;
    totalFlexible_[axis] = totalFlexible;
}

// ---------------------------------------------------------------- horizontal / vertical

void HorizontalOrVerticalLayoutGroup::Reflect(FieldVisitor& v) {
    LayoutGroup::Reflect(v);
    v.Field("spacing", spacing);
    v.Field("childForceExpandWidth", childForceExpandWidth);
    v.Field("childForceExpandHeight", childForceExpandHeight);
    v.Field("childControlWidth", childControlWidth);
    v.Field("childControlHeight", childControlHeight);
}

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform* child, int axis, bool controlSize, bool forceExpand,
                                                    float& min, float& pref, float& flex) const {
    // A child whose size is not controlled has its current size as both minimum and preferred, so
    // the group plans with that size and cannot squeeze it.
    if (!controlSize) {
        min = child->sizeDelta()[axis];
        pref = min;
        flex = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        pref = LayoutUtility::GetPreferredSize(child, axis);
        flex = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Force expand gives a weight of at least 1, also to uncontrolled children. Those get a larger
    // cell but keep their own size inside it.
    if (forceExpand) flex = std::fmax(flex, 1.0f);
}

// Sums the children along the group's own direction and takes the largest one across it. The
// totals start at the padding, so a group without children still reports its padding.
void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const auto& kids = CollectChildren();
    float combinedPadding = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    // True when the axis runs across the group's direction. A vertical group on axis 0 gives true
    // ^ false = true, and on axis 1 true ^ true = false.
    bool alongOtherAxis = isVertical ^ (axis == 1);
    for (RectTransform* child : kids) {
        float mn, pr, fl;
        GetChildSizes(child, axis, controlSize, forceExpand, mn, pr, fl);
        if (alongOtherAxis) {
            totalMin = std::fmax(mn + combinedPadding, totalMin);
            totalPreferred = std::fmax(pr + combinedPadding, totalPreferred);
            totalFlexible = std::fmax(fl, totalFlexible);
        } else {
            totalMin += mn + spacing;
            totalPreferred += pr + spacing;
            totalFlexible += fl;
        }
    }
    // The loop added one spacing per child, but there is one gap fewer than children. Three
    // children of 100 with spacing 10 and padding 20 give 20 + 330 - 10 = 340. An empty group
    // added none, so nothing may be taken off.
    if (!alongOtherAxis && !kids.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    totalPreferred = std::fmax(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

// Places the children with the totals CalcAlongAxis stored for the same axis. GetChildSizes has to
// be called with the same flags as there, or the cells would not add up to those totals.
void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const auto& kids = CollectChildren();
    float size = rectTransform()->rect().size()[axis];
    bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float alignmentOnAxis = GetAlignmentOnAxis(axis);
    bool alongOtherAxis = isVertical ^ (axis == 1);
    if (alongOtherAxis) {
        float innerSize = size - (axis == 0 ? padding.horizontal() : padding.vertical());
        for (RectTransform* child : kids) {
            float mn, pr, fl;
            GetChildSizes(child, axis, controlSize, forceExpand, mn, pr, fl);
            // A child with flexible weight fills the inner size, others stop at their preferred
            // size, and neither goes below its minimum. With an inner size of 180, minimum 50 and
            // preferred 120, a rigid child gets 120 and a flexible one 180.
            float required = Mathf::Clamp(innerSize, mn, fl > 0 ? size : pr);
            float start = GetStartOffset(axis, required);
            if (controlSize) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                // The child keeps its size and is aligned inside its cell: a cell of 180, a child
                // of 100 and alignment 0.5 shift it by 40.
                float offsetInCell = (required - child->sizeDelta()[axis]) * alignmentOnAxis;
                SetChildAlongAxis(child, axis, start + offsetInCell);
            }
        }
        return;
    }
    float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
    float itemFlexibleMultiplier = 0;
    float surplus = size - totalPreferred_[axis];
    if (surplus > 0) {
        // With no flexible child, nothing absorbs the surplus, so the whole row is aligned as one
        // block. The padding is taken out of the total because GetStartOffset adds it again.
        // Otherwise the surplus is split by weight: 120 over a total weight of 3 gives 40 per
        // unit, so a child of weight 2 grows by 80.
        if (totalFlexible_[axis] == 0)
            pos = GetStartOffset(axis, totalPreferred_[axis] - (axis == 0 ? padding.horizontal() : padding.vertical()));
        else if (totalFlexible_[axis] > 0)
            itemFlexibleMultiplier = surplus / totalFlexible_[axis];
    }
    // Tells how far the children get from minimum to preferred size. Totals of 200 and 300 in a
    // size of 250 give 0.5, so each child ends up halfway. Below the minimum the factor stays 0
    // and the children overflow. Equal totals skip the division by zero, and 0 is right there
    // because minimum and preferred then match.
    float minMaxLerp = 0;
    if (totalMin_[axis] != totalPreferred_[axis])
        minMaxLerp = Mathf::Clamp01((size - totalMin_[axis]) / (totalPreferred_[axis] - totalMin_[axis]));
    for (RectTransform* child : kids) {
        float mn, pr, fl;
        GetChildSizes(child, axis, controlSize, forceExpand, mn, pr, fl);
        float childSize = Mathf::LerpUnclamped(mn, pr, minMaxLerp) + fl * itemFlexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            float offsetInCell = (childSize - child->sizeDelta()[axis]) * alignmentOnAxis;
            SetChildAlongAxis(child, axis, pos + offsetInCell);
        }
        // Advances by the cell, not by the child's own size, so an uncontrolled child that is
        // smaller than its cell does not pull the next one closer.
        pos += childSize + spacing;
    }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() { CalcAlongAxis(0, false); }
void VerticalLayoutGroup::CalculateLayoutInputHorizontal() { CalcAlongAxis(0, true); }

// ---------------------------------------------------------------- grid

void GridLayoutGroup::Reflect(FieldVisitor& v) {
    LayoutGroup::Reflect(v);
    v.Field("cellSize", cellSize);
    v.Field("spacing", spacing);
    v.Field("startCorner", startCorner);
    v.Field("startAxis", startAxis);
    v.Field("constraint", constraint);
    v.Field("constraintCount", constraintCount);
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    const auto& kids = CollectChildren();
    const int n = static_cast<int>(kids.size());
    int minColumns = 0, preferredColumns = 0;
    if (constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = constraintCount;
    } else if (constraint == Constraint::FixedRowCount) {
        // Integer division rounded up: 7 children in 3 rows give (7 + 2) / 3 = 3 columns. The max
        // keeps the divisor above zero.
        minColumns = preferredColumns = (n + constraintCount - 1) / std::max(1, constraintCount);
    } else {
        // The width is not known yet, so a flexible grid reports a range from a single column to a
        // roughly square block. Ten children give ceil(3.16) = 4 preferred columns.
        minColumns = 1;
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    }
    float p = static_cast<float>(padding.horizontal());
    // One spacing is taken off because there is one gap fewer than columns: 2 columns of 100 with
    // spacing 10 give 220 - 10 = 210, plus padding.
    SetLayoutInputForAxis(p + (cellSize.x + spacing.x) * minColumns - spacing.x,
                          p + (cellSize.x + spacing.x) * preferredColumns - spacing.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const auto& kids = CollectChildren();
    const int n = static_cast<int>(kids.size());
    int minRows;
    if (constraint == Constraint::FixedColumnCount) {
        minRows = (n + constraintCount - 1) / std::max(1, constraintCount);
    } else if (constraint == Constraint::FixedRowCount) {
        minRows = constraintCount;
    } else {
        // The width was settled by the horizontal set pass, so the columns that fit can now be
        // counted. Adding one spacing makes up for the last column having none, and 0.001 absorbs
        // float rounding on an exact fit. A width of 320 with cells of 100 and spacing 10 gives
        // 330.001 / 110, so 3 columns.
        float width = rectTransform()->rect().width;
        int cellCountX = std::max(1, static_cast<int>(std::floor((width - padding.horizontal() + spacing.x + 0.001f) /
                                                                 (cellSize.x + spacing.x))));
        minRows = (n + cellCountX - 1) / cellCountX;
    }
    float p = static_cast<float>(padding.vertical());
    float h = p + (cellSize.y + spacing.y) * minRows - spacing.y;
    // Minimum and preferred height are the same, so a parent group has no range in which to
    // squeeze the grid.
    SetLayoutInputForAxis(h, h, -1, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    const auto& kids = CollectChildren();
    const int n = static_cast<int>(kids.size());
    if (axis == 0) {
        // Sizes first; positions follow on the vertical pass, when both are known.
        for (RectTransform* c : kids) {
            // With both anchors on the parent's top left corner, sizeDelta is the full size. The
            // child's width is therefore final before the horizontal pass descends into it.
            c->SetAnchors({0, 1}, {0, 1});
            c->SetSizeDelta(cellSize);
        }
        return;
    }
    const Rect r = rectTransform()->rect();
    int cellCountX = 1, cellCountY = 1;
    // Rounds up as well: 7 children in 3 columns give 2 full rows plus one for the remainder. If
    // all children fit into one row, the row count stays 1.
    if (constraint == Constraint::FixedColumnCount) {
        cellCountX = std::max(1, constraintCount);
        if (n > cellCountX) cellCountY = n / cellCountX + (n % cellCountX > 0 ? 1 : 0);
    } else if (constraint == Constraint::FixedRowCount) {
        cellCountY = std::max(1, constraintCount);
        if (n > cellCountY) cellCountX = n / cellCountY + (n % cellCountY > 0 ? 1 : 0);
    } else {
        // The step from cell to cell is the divisor, so a step of zero or less is handled before
        // the division.
        cellCountX = cellSize.x + spacing.x <= 0
                         ? INT_MAX
                         : std::max(1, static_cast<int>(std::floor((r.width - padding.horizontal() + spacing.x + 0.001f) /
                                                                   (cellSize.x + spacing.x))));
        cellCountY = cellSize.y + spacing.y <= 0
                         ? INT_MAX
                         : std::max(1, static_cast<int>(std::floor((r.height - padding.vertical() + spacing.y + 0.001f) /
                                                                   (cellSize.y + spacing.y))));
    }
    // Depends on the numeric order of Corner: the remainder tells left from right, the quotient
    // upper from lower. LowerRight is 3 and gives 1 and 1.
    const int cornerX = static_cast<int>(startCorner) % 2, cornerY = static_cast<int>(startCorner) / 2;
    int cellsPerMainAxis, actualX, actualY;
    // Narrows the possible columns and rows to those in use, so that alignment works on the real
    // block. If 5 columns fit but there are 3 children, actualX is 3 and the block is centred as
    // three columns.
    if (startAxis == Axis::Horizontal) {
        cellsPerMainAxis = cellCountX;
        actualX = std::clamp(cellCountX, 1, std::max(1, n));
        actualY = std::clamp(cellCountY, 1, std::max(1, (n + cellsPerMainAxis - 1) / cellsPerMainAxis));
    } else {
        cellsPerMainAxis = cellCountY;
        actualY = std::clamp(cellCountY, 1, std::max(1, n));
        actualX = std::clamp(cellCountX, 1, std::max(1, (n + cellsPerMainAxis - 1) / cellsPerMainAxis));
    }
    Vector2 required{actualX * cellSize.x + (actualX - 1) * spacing.x, actualY * cellSize.y + (actualY - 1) * spacing.y};
    Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    for (int i = 0; i < n; ++i) {
        int px, py;
        // The main axis fills first. With 3 cells per line, child 4 has remainder 1 and quotient
        // 1: second column, second row. A vertical start axis swaps the two roles.
        if (startAxis == Axis::Horizontal) {
            px = i % cellsPerMainAxis;
            py = i / cellsPerMainAxis;
        } else {
            px = i / cellsPerMainAxis;
            py = i % cellsPerMainAxis;
        }
        // Starting from the right or bottom mirrors the index within the used block: with 3
        // columns, 0 becomes 2 and 2 becomes 0.
        if (cornerX == 1) px = actualX - 1 - px;
        if (cornerY == 1) py = actualY - 1 - py;
        SetChildAlongAxis(kids[static_cast<size_t>(i)], 0, start.x + (cellSize.x + spacing.x) * px, cellSize.x);
        SetChildAlongAxis(kids[static_cast<size_t>(i)], 1, start.y + (cellSize.y + spacing.y) * py, cellSize.y);
    }
}

// ---------------------------------------------------------------- ContentSizeFitter

void ContentSizeFitter::OnEnable() { UISystem::MarkLayoutDirty(); }
void ContentSizeFitter::OnDisable() { UISystem::MarkLayoutDirty(); }

void ContentSizeFitter::Reflect(FieldVisitor& v) {
    v.Field("horizontalFit", horizontalFit);
    v.Field("verticalFit", verticalFit);
    if (v.reading()) UISystem::MarkLayoutDirty();
}

// Runs after the calculation pass of this axis, so a group on the same object has already stored
// the totals that are read here.
void ContentSizeFitter::Fit(int axis) {
    FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (mode == FitMode::Unconstrained || !rt) return;
    float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis) : LayoutUtility::GetPreferredSize(rt, axis);
    auto ax = axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical;
    float current = rt->rect().size()[axis];
    // A rect that already fits is left alone. A real change goes through RectTransform::Apply,
    // which marks the layout dirty and re-applies the children.
    if (current != size) rt->SetSizeWithCurrentAnchors(ax, size);
}

}  // namespace engine
