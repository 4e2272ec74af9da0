/*
 * Defines two axis-aligned boxes: a 2D rectangle stored as corner plus size, and a 3D box stored
 * as center plus half-size. Far edges are computed on demand, so moving an edge means rewriting
 * the stored size. Neither type checks for negative sizes; the rectangle's allowInverse overloads
 * flip such a shape through a private helper before testing. Borders differ between the two: the
 * rectangle leaves out its max edges for points and ignores mere contact, while the 3D box counts
 * both.
 */
#pragma once

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// Axis-aligned 2D rectangle from (x, y) with a size; y grows upward.
struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    constexpr Rect(Vector2 position, Vector2 size) : x(position.x), y(position.y), width(size.x), height(size.y) {}

    static constexpr Rect zero() { return {}; }
    // The limits are not sorted: xmin 5 with xmax 2 gives a width of -3.
    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width / 2.0f, y + height / 2.0f}; }
    constexpr Vector2 min() const { return {xMin(), yMin()}; }
    constexpr Vector2 max() const { return {xMax(), yMax()}; }

    // Moving one edge keeps the opposite edge in place.
    constexpr void SetXMin(float v) { float old = xMax(); x = v; width = old - x; }
    // The top edge is derived from y, so it must be read before y changes. With y 2 and height 3,
    // moving the bottom to 4 leaves height 1 and the top still at 5.
    constexpr void SetYMin(float v) { float old = yMax(); y = v; height = old - y; }
    // A value left of x is accepted and makes the width negative.
    constexpr void SetXMax(float v) { width = v - x; }
    constexpr void SetYMax(float v) { height = v - y; }
    constexpr void SetMin(Vector2 v) { SetXMin(v.x); SetYMin(v.y); }
    constexpr void SetMax(Vector2 v) { SetXMax(v.x); SetYMax(v.y); }
    constexpr void SetMinMax(Vector2 mn, Vector2 mx) { x = mn.x; y = mn.y; width = mx.x - mn.x; height = mx.y - mn.y; }
    // Unlike SetMin, this moves the whole rectangle and keeps its size.
    constexpr void SetPosition(Vector2 p) { x = p.x; y = p.y; }
    // Resizes from the (x, y) corner, so the center shifts. When both change, call this before
    // SetCenter, which reads the size.
    constexpr void SetSize(Vector2 s) { width = s.x; height = s.y; }
    constexpr void SetCenter(Vector2 c) { x = c.x - width / 2.0f; y = c.y - height / 2.0f; }
    constexpr void Set(float nx, float ny, float w, float h) { x = nx; y = ny; width = w; height = h; }

    // Min edges inclusive, max edges exclusive.
    constexpr bool Contains(Vector2 p) const { return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax(); }
    // With allowInverse, a rect with negative width or height is treated as its normalised form.
    constexpr bool Contains(Vector2 p, bool allowInverse) const {
        // The plain test fails for every point when a width or height is zero or negative, since
        // no value is both at or above the min edge and below the max edge.
        return allowInverse ? Normalized(*this).Contains(p) : Contains(p);
    }
    // Touching edges do not overlap.
    constexpr bool Overlaps(Rect o) const {
        // A zero-size rect strictly inside another still passes, although it contains no point
        // itself.
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }
    constexpr bool Overlaps(Rect o, bool allowInverse) const {
        // Both rects are flipped, not just the argument.
        return allowInverse ? Normalized(*this).Overlaps(Normalized(o)) : Overlaps(o);
    }

    // Point at normalised coordinates (0..1, clamped) inside the rect.
    static constexpr Vector2 NormalizedToPoint(Rect r, Vector2 n) {
        return {Mathf::Lerp(r.x, r.xMax(), n.x), Mathf::Lerp(r.y, r.yMax(), n.y)};
    }
    // Reverses NormalizedToPoint for points inside the rect: with x 10 and width 20, a point at x
    // = 15 gives 0.25.
    static constexpr Vector2 PointToNormalized(Rect r, Vector2 p) {
        return {Mathf::InverseLerp(r.x, r.xMax(), p.x), Mathf::InverseLerp(r.y, r.yMax(), p.y)};
    }

private:
    // Moves the origin to the true min corner while the size is still negative, then flips the
    // sign: x 5 with width -3 becomes x 2 with width 3, covering the same span.
    static constexpr Rect Normalized(Rect r) {
        if (r.width < 0.0f) { r.x += r.width; r.width = -r.width; }
        if (r.height < 0.0f) { r.y += r.height; r.height = -r.height; }
        return r;
    }
};

// Exact comparison.
constexpr bool operator==(Rect a, Rect b) {
    // Compares the stored fields, so an inverted rect differs from its flipped form even though
    // both cover the same area.
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
constexpr bool operator!=(Rect a, Rect b) { return !(a == b); }

// Axis-aligned 3D box.
struct Bounds {
    // extents runs from the center to a face, half the full size: a size of 4 is stored as 2.
    Vector3 center, extents;

    constexpr Bounds() = default;
    // Note: takes the full size, as the conventional constructor does.
    constexpr Bounds(Vector3 center_, Vector3 size) : center(center_), extents(size * 0.5f) {}

    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }
    constexpr Vector3 size() const { return extents * 2.0f; }
    constexpr void SetSize(Vector3 s) { extents = s * 0.5f; }
    constexpr void SetMinMax(Vector3 mn, Vector3 mx) {
        // extents must be set first because center is computed from it: corners at 2 and 6 give
        // extents 2, then center 4.
        extents = (mx - mn) * 0.5f;
        center = mn + extents;
    }

    // Faces inclusive.
    constexpr bool Contains(Vector3 p) const {
        Vector3 mn = min(), mx = max();
        return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
    }
    // Touching boxes intersect.
    constexpr bool Intersects(const Bounds& o) const {
        // A gap on one axis is enough to separate the boxes, so the ranges have to meet on all
        // three.
        Vector3 amn = min(), amx = max(), bmn = o.min(), bmx = o.max();
        return amn.x <= bmx.x && amx.x >= bmn.x && amn.y <= bmx.y && amx.y >= bmn.y && amn.z <= bmx.z &&
               amx.z >= bmn.z;
    }
    // Grows just enough to reach p and moves the center to match. The old box stays included, even
    // one of zero size, so begin a running total with a box at the first point, or the starting
    // center is drawn in too.
    constexpr void Encapsulate(Vector3 p) { SetMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p)); }
    constexpr void Encapsulate(const Bounds& o) {
        // Two opposite corners suffice, as they carry the box's min and max on every axis.
        Encapsulate(o.center - o.extents);
        Encapsulate(o.center + o.extents);
    }
    // Grows the size (not the extents) by amount on every axis.
    constexpr void Expand(float amount) { extents += Vector3(amount, amount, amount) * 0.5f; }
};

// Compares center and extents with the approximate vector comparison.
constexpr bool operator==(const Bounds& a, const Bounds& b) { return a.center == b.center && a.extents == b.extents; }
constexpr bool operator!=(const Bounds& a, const Bounds& b) { return !(a == b); }

}  // namespace engine
