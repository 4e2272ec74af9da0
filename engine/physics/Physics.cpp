/*
 * Finds which colliders overlap on the x-z plane and calls OnTriggerEnter when an overlap begins.
 * Changes reported by colliders mostly just update a flat copy and queue its slot; the costly work
 * waits for Refresh, which runs at the start of a pass, a query or SyncTransforms. A pass then
 * chooses the querying layers, gathers pairs through a hashed grid, compares them with those of
 * the previous pass, and calls back last, once the grid walk is over. Everything shares one State
 * without locks, so calls must not overlap across threads.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/runtime/FrameLoop.h"

namespace engine {

namespace {

// Tuned with bench/contacts_bench.cpp: snake parts of radius 0.5 to 6 against small field items.
constexpr float kDefaultCellSize = 8.0f;
// Gives 2^14 = 16384 bucket heads. The number is fixed, so more entries only lengthen the chains.
constexpr int kBucketBits = 14;
// A collider over more cells than this is kept out of the grid and tested against everything.
constexpr long long kMaxCellsPerBody = 256;
// Bounds cell indices so that index + 1 fits int32_t and a cell count, at most about 2^29 squared,
// fits long long.
constexpr int32_t kCellLimit = 1 << 28;

// One collider in flat form. Slots are reused; `seq` (creation order, never reused) tells them apart.
// The collider's own settings are copied in, so a pass touches only this array and moved transforms.
struct Body {
    // Shape and grid state, read by every query.
    float cx = 0, cz = 0;  // centre now
    float r = 0;           // circle radius
    float hx = 0, hz = 0;  // box half extents
    float fx = 0, fz = 1;  // box local z on the plane; its local x is (fz, -fx)
    float minX = 0, minZ = 0, maxX = 0, maxZ = 0;
    // Inclusive cell range as of the last GridInsert. GridRemove derives the cell count from it
    // again, so it must not change while the body is in the grid.
    int32_t gx0 = 0, gz0 = 0, gx1 = 0, gz1 = 0;
    // Where the bounds may move without changing cells: min in [lo, hi) of the first cell, max of the last.
    float minLoX = 0, minHiX = 0, maxLoX = 0, maxHiX = 0, minLoZ = 0, minHiZ = 0, maxLoZ = 0, maxHiZ = 0;
    const void* owner = nullptr;
    uint32_t seq = 0;  // 0: free slot
    uint8_t layer = 0;
    Collider::Shape shape = Collider::Shape::Circle;
    bool active = false;  // enabled, object active
    bool inGrid = false;
    bool swept = false;
    bool big = false;
    // Bookkeeping.
    bool queued = false;  // in the list of colliders to refresh
    bool dirty = true;    // shape must be recomputed from the transform
    // Set until a pass has stored px and pz, which hold no usable position before that.
    bool fresh = true;    // no sweep from an old position
    bool continuous = false;
    int32_t firstEntry = -1;  // chain of grid entries
    int32_t memberPos = -1;   // index in its layer's member list
    long long dropPass = -1;  // pairs remembered from before this pass do not count
    float px = 0, pz = 0;     // centre at the last pass (continuous colliders)
    // Copied from the collider.
    float baseRadius = 0, sizeX = 0, sizeZ = 0;
    Vector3 offset{0, 0, 0};
    const Object* ownerTag = nullptr;
    Collider* collider = nullptr;
    Transform* transform = nullptr;
    GameObject* go = nullptr;
};

// One body in one cell. An entry sits in two lists at once: the doubly linked chain of its bucket
// and the chain of its body through nextOfBody. The free list reuses nextOfBody as its link.
struct Entry {
    int32_t gx, gz;
    int32_t body;
    int32_t next, prev;  // in the bucket
    int32_t nextOfBody;
    uint32_t layer;
};

struct PairRec {
    // Sequence numbers start at 1, which leaves a key of 0 free to mark an empty table place.
    uint64_t key;  // lower seq << 32 | higher seq
    int32_t a, b;  // slots, `a` with the lower seq
};

struct State {
    std::vector<Body> bodies;
    std::vector<int32_t> freeSlots;
    std::vector<Entry> entries;
    int32_t freeEntry = -1;
    std::vector<int32_t> buckets = std::vector<int32_t>(size_t{1} << kBucketBits, -1);
    std::vector<int32_t> bigBodies;
    // Big bodies are listed here too, so a scan of one list covers its whole layer.
    std::vector<int32_t> members[32];  // slots in the grid, by layer
    std::vector<int32_t> queue;        // slots to refresh at the next pass
    // Bit k of collide[l] lets layers l and k meet. The table must stay symmetric, because
    // ComputeQueryMasks picks just one of the two layers to ask.
    uint32_t collide[32];
    int layerCount[32] = {};
    long long layerCells[32] = {};
    uint32_t queryMask[32] = {};
    float cell = kDefaultCellSize;
    float invCell = 1.0f / kDefaultCellSize;
    uint32_t nextSeq = 1;
    long long pass = 0;
    // Overlapping pairs of the last pass (open addressing, 0 is empty) and the one being built.
    std::vector<uint64_t> prevTable, nextTable;
    std::vector<PairRec> current, entered;
    std::vector<int32_t> continuousSlots;
    std::vector<std::pair<uint32_t, Collider*>> queryScratch;
    Physics::Stats stats;
    int token = 0;
    bool inPass = false;

    State() { std::fill(std::begin(collide), std::end(collide), ~0u); }
};

// Never freed: colliders may still unregister while the program exits.
State& S() {
    static State* s = new State();
    return *s;
}

// ------------------------------------------------------------------ grid

inline int32_t CellOf(float v, float inv) {
    // floor, not a cast, so negative positions get their own cells: with cell size 8, -3 gives -1,
    // whereas truncation would put it in cell 0 along with +3.
    float c = std::floor(v * inv);
    // The negated test catches NaN before the cast, which is undefined for values that int32_t
    // cannot hold.
    if (!(c > -kCellLimit)) return -kCellLimit;  // also NaN
    if (c > kCellLimit) return kCellLimit;
    return static_cast<int32_t>(c);
}

// The layer is part of the key, so the layers of one cell mostly fall into different chains.
// Unrelated cells can still share a bucket, so whoever walks a chain must compare gx, gz and
// layer.
inline uint32_t BucketOf(int32_t gx, int32_t gz, uint32_t layer) {
    uint64_t k = static_cast<uint64_t>(static_cast<uint32_t>(gx)) | (static_cast<uint64_t>(static_cast<uint32_t>(gz)) << 32);
    k ^= static_cast<uint64_t>(layer + 1) * 0xD6E8FEB86659FD93ull;
    return static_cast<uint32_t>((k * 0x9E3779B97F4A7C15ull) >> (64 - kBucketBits));
}

// The body must be out of the grid, with its bounds and layer already set. Inserting it twice
// would count it twice and list it twice.
void GridInsert(State& s, int32_t slot) {
    Body& b = s.bodies[static_cast<size_t>(slot)];
    b.gx0 = CellOf(b.minX, s.invCell);
    b.gz0 = CellOf(b.minZ, s.invCell);
    b.gx1 = CellOf(b.maxX, s.invCell);
    b.gz1 = CellOf(b.maxZ, s.invCell);
    const float c = s.cell;
    // These windows let Refresh skip the grid for small moves. With cell size 8, bounds from 3 to
    // 13 cover cells 0 and 1; minX may then move within [0, 8) and maxX within [8, 16) before
    // entries must change.
    b.minLoX = static_cast<float>(b.gx0) * c;
    b.minHiX = static_cast<float>(b.gx0 + 1) * c;
    b.maxLoX = static_cast<float>(b.gx1) * c;
    b.maxHiX = static_cast<float>(b.gx1 + 1) * c;
    b.minLoZ = static_cast<float>(b.gz0) * c;
    b.minHiZ = static_cast<float>(b.gz0 + 1) * c;
    b.maxLoZ = static_cast<float>(b.gz1) * c;
    b.maxHiZ = static_cast<float>(b.gz1 + 1) * c;
    const long long cells = (static_cast<long long>(b.gx1) - b.gx0 + 1) * (static_cast<long long>(b.gz1) - b.gz0 + 1);
    b.big = cells > kMaxCellsPerBody;
    b.inGrid = true;
    s.layerCount[b.layer]++;
    // Capped because big bodies are compared by list, not by cell. GridRemove subtracts the same
    // capped number, which keeps the sum balanced.
    s.layerCells[b.layer] += std::min(cells, kMaxCellsPerBody);
    b.memberPos = static_cast<int32_t>(s.members[b.layer].size());
    s.members[b.layer].push_back(slot);
    // A big body gets no entries, so searches have to look through bigBodies as well.
    if (b.big) {
        s.bigBodies.push_back(slot);
        return;
    }
    for (int32_t gz = b.gz0; gz <= b.gz1; ++gz)
        for (int32_t gx = b.gx0; gx <= b.gx1; ++gx) {
            int32_t e = s.freeEntry;
            if (e >= 0) {
                s.freeEntry = s.entries[static_cast<size_t>(e)].nextOfBody;
            } else {
                e = static_cast<int32_t>(s.entries.size());
                s.entries.emplace_back();
            }
            const uint32_t h = BucketOf(gx, gz, b.layer);
            // Taken only after emplace_back, which may move the whole array.
            Entry& en = s.entries[static_cast<size_t>(e)];
            en.gx = gx;
            en.gz = gz;
            en.body = slot;
            en.layer = b.layer;
            en.prev = -1;
            en.next = s.buckets[h];
            if (en.next >= 0) s.entries[static_cast<size_t>(en.next)].prev = e;
            s.buckets[h] = e;
            en.nextOfBody = b.firstEntry;
            b.firstEntry = e;
        }
}

// Relies on the layer and cell range stored at insertion, so call it before either is overwritten.
// A body that is not in the grid is left alone, which lets callers skip the check.
void GridRemove(State& s, int32_t slot) {
    Body& b = s.bodies[static_cast<size_t>(slot)];
    if (!b.inGrid) return;
    b.inGrid = false;
    s.layerCount[b.layer]--;
    {
        const long long cells =
            (static_cast<long long>(b.gx1) - b.gx0 + 1) * (static_cast<long long>(b.gz1) - b.gz0 + 1);
        s.layerCells[b.layer] -= std::min(cells, kMaxCellsPerBody);
        auto& list = s.members[b.layer];
        // Fills the gap with the last member instead of shifting: removing 4 from [4, 9, 7] gives
        // [7, 9], and body 7 takes position 0. The removed body's own position is cleared last,
        // since it may be the last member itself.
        const int32_t last = list.back();
        list[static_cast<size_t>(b.memberPos)] = last;
        s.bodies[static_cast<size_t>(last)].memberPos = b.memberPos;
        list.pop_back();
        b.memberPos = -1;
    }
    if (b.big) {
        auto it = std::find(s.bigBodies.begin(), s.bigBodies.end(), slot);
        if (it != s.bigBodies.end()) s.bigBodies.erase(it);
        return;
    }
    int32_t e = b.firstEntry;
    while (e >= 0) {
        Entry& en = s.entries[static_cast<size_t>(e)];
        // Read before the entry joins the free list, which overwrites this link.
        const int32_t nextOfBody = en.nextOfBody;
        if (en.prev >= 0)
            s.entries[static_cast<size_t>(en.prev)].next = en.next;
        else
            s.buckets[BucketOf(en.gx, en.gz, en.layer)] = en.next;
        if (en.next >= 0) s.entries[static_cast<size_t>(en.next)].prev = en.prev;
        en.nextOfBody = s.freeEntry;
        s.freeEntry = e;
        e = nextOfBody;
    }
    b.firstEntry = -1;
}

// ------------------------------------------------------------------ shapes

void ComputeBounds(Body& b) {
    float ex, ez;
    if (b.shape == Collider::Shape::Circle) {
        ex = ez = b.r;
    } else {
        // Extents of the turned rectangle along the world axes. With half extents 2 and 1 and a
        // yaw of 90 degrees (fx = 1, fz = 0), ex is 1 and ez is 2.
        ex = std::abs(b.fz) * b.hx + std::abs(b.fx) * b.hz;
        ez = std::abs(b.fx) * b.hx + std::abs(b.fz) * b.hz;
    }
    b.minX = b.cx - ex;
    b.maxX = b.cx + ex;
    b.minZ = b.cz - ez;
    b.maxZ = b.cz + ez;
    if (b.swept) {
        // Covers both ends of the sweep, so the grid also offers boxes that the circle has already
        // passed.
        b.minX = std::min(b.minX, b.px - ex);
        b.maxX = std::max(b.maxX, b.px + ex);
        b.minZ = std::min(b.minZ, b.pz - ez);
        b.maxZ = std::max(b.maxZ, b.pz + ez);
    }
}

// World centre, radius or box frame from the transform.
void ComputeShape(Body& b) {
    Transform* t = b.transform;
    const Vector3& off = b.offset;
    Vector3 pos, scale;
    Quaternion rot;
    if (!t->parent()) {
        pos = t->localPosition();
        rot = t->localRotation();
        scale = t->localScale();
        // Scale, then rotate, then translate, which places the offset without building a matrix
        // for an object that has no parent.
        if (off.x != 0 || off.y != 0 || off.z != 0) pos = pos + rot * Vector3::Scale(off, scale);
    } else {
        pos = t->localToWorldMatrix().MultiplyPoint3x4(off);
        rot = t->rotation();
        scale = t->lossyScale();
    }
    b.cx = pos.x;
    b.cz = pos.z;
    if (b.shape == Collider::Shape::Circle) {
        b.r = b.baseRadius * std::max(std::abs(scale.x), std::abs(scale.z));
    } else {
        // The absolute value matters for mirrored objects: InsideOrNear needs half extents that
        // are not negative, or its clamp limits would be reversed.
        b.hx = std::abs(b.sizeX * scale.x) * 0.5f;
        b.hz = std::abs(b.sizeZ * scale.z) * 0.5f;
        Vector3 f = rot * Vector3::forward();
        float len = std::sqrt(f.x * f.x + f.z * f.z);
        if (len < 1e-6f) {
            // Pitched straight up or down: the yaw is where its up vector points.
            f = rot * Vector3::up();
            // The sign may come out reversed between pitching up and pitching down, which does no
            // harm: a rectangle is unchanged by a half turn about its centre.
            f = Vector3(-f.x, 0, -f.z);
            len = std::sqrt(f.x * f.x + f.z * f.z);
        }
        if (len < 1e-6f) {
            b.fx = 0;
            b.fz = 1;
        } else {
            b.fx = f.x / len;
            b.fz = f.z / len;
        }
    }
    b.owner = b.ownerTag ? static_cast<const void*>(b.ownerTag) : static_cast<const void*>(t->root());
}

inline bool InsideOrNear(float lx, float lz, float hx, float hz, float r) {
    // Nearest point of the rectangle; a centre inside is its own nearest point, at distance 0.
    // With half extents 2 and 1, a circle of radius 1 at (3, 2) misses: the nearest point is (2,
    // 1) and the squared distance 2. Touching counts as contact.
    const float qx = std::clamp(lx, -hx, hx);
    const float qz = std::clamp(lz, -hz, hz);
    const float ex = lx - qx, ez = lz - qz;
    return ex * ex + ez * ez <= r * r;
}

inline void ToBoxLocal(const Body& box, float x, float z, float& lx, float& lz) {
    const float dx = x - box.cx, dz = z - box.cz;
    // Dot products with the box's two axes undo its yaw. With fx = 1 and fz = 0, a point 3 along
    // world x becomes lx = 0, lz = 3.
    lx = dx * box.fz - dz * box.fx;
    lz = dx * box.fx + dz * box.fz;
}

inline bool CircleBox(float x, float z, float r, const Body& box) {
    float lx, lz;
    ToBoxLocal(box, x, z, lx, lz);
    return InsideOrNear(lx, lz, box.hx, box.hz, r);
}

// Does the segment (x0,z0)-(x1,z1) cross the rectangle [-ex,ex] x [-ez,ez]?
bool SegmentHitsRect(float x0, float z0, float x1, float z1, float ex, float ez) {
    // [t0, t1] is the part of the segment still inside, narrowed by one axis at a time. From (-5,
    // 0) to (5, 0) against half extents of 1, x leaves 0.4 to 0.6, a hit although both ends are
    // outside.
    float t0 = 0, t1 = 1;
    const float o[2] = {x0, z0}, d[2] = {x1 - x0, z1 - z0}, e[2] = {ex, ez};
    for (int k = 0; k < 2; ++k) {
        // No movement along this axis means no crossing times to divide out; the start alone
        // decides.
        if (std::abs(d[k]) < 1e-12f) {
            if (std::abs(o[k]) > e[k]) return false;
            continue;
        }
        float a = (-e[k] - o[k]) / d[k], b = (e[k] - o[k]) / d[k];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    return true;
}

float SegmentPointDistSq(float x0, float z0, float x1, float z1, float px, float pz) {
    const float dx = x1 - x0, dz = z1 - z0;
    // This is the squared length. For a segment of no length t stays 0 and the distance is
    // measured from its start.
    const float len = dx * dx + dz * dz;
    float t = len > 0 ? ((px - x0) * dx + (pz - z0) * dz) / len : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const float qx = x0 + t * dx - px, qz = z0 + t * dz - pz;
    return qx * qx + qz * qz;
}

// A circle of radius r moving from p to c, against a box: the segment against the box grown by r
// (a rectangle with round corners).
bool SweptCircleBox(const Body& circle, const Body& box) {
    float x0, z0, x1, z1;
    // Both ends use the box's present frame, so only the circle's motion is swept, not the box's.
    ToBoxLocal(box, circle.px, circle.pz, x0, z0);
    ToBoxLocal(box, circle.cx, circle.cz, x1, z1);
    const float r = circle.r, hx = box.hx, hz = box.hz;
    // The grown box is two rectangles, each widened along one axis, plus a circle at each corner.
    // Widening both axes at once would report hits beyond the round corners.
    if (SegmentHitsRect(x0, z0, x1, z1, hx + r, hz) || SegmentHitsRect(x0, z0, x1, z1, hx, hz + r)) return true;
    const float rr = r * r;
    return SegmentPointDistSq(x0, z0, x1, z1, hx, hz) <= rr || SegmentPointDistSq(x0, z0, x1, z1, -hx, hz) <= rr ||
           SegmentPointDistSq(x0, z0, x1, z1, hx, -hz) <= rr || SegmentPointDistSq(x0, z0, x1, z1, -hx, -hz) <= rr;
}

bool BoxBox(const Body& a, const Body& b) {
    // Separating axis test: two rectangles are apart exactly when their projections are apart on
    // one of their edge directions, two for each box.
    const float axes[4][2] = {{a.fz, -a.fx}, {a.fx, a.fz}, {b.fz, -b.fx}, {b.fx, b.fz}};
    const float dx = b.cx - a.cx, dz = b.cz - a.cz;
    for (const auto& n : axes) {
        // Half the length of the box's shadow on this axis. For unturned boxes with hx = 1, the x
        // axis separates them at dx = 2.1 but not at 1.9, as the two shadows add up to 2.
        const float ra = a.hx * std::abs(a.fz * n[0] - a.fx * n[1]) + a.hz * std::abs(a.fx * n[0] + a.fz * n[1]);
        const float rb = b.hx * std::abs(b.fz * n[0] - b.fx * n[1]) + b.hz * std::abs(b.fx * n[0] + b.fz * n[1]);
        if (std::abs(dx * n[0] + dz * n[1]) > ra + rb) return false;
    }
    return true;
}

bool Overlaps(const Body& a, const Body& b) {
    using S = Collider::Shape;
    if (a.shape == S::Circle && b.shape == S::Circle) {
        const float dx = a.cx - b.cx, dz = a.cz - b.cz, r = a.r + b.r;
        return dx * dx + dz * dz <= r * r;
    }
    // The sweep counts only for a circle against a box. The other pairings compare present
    // positions, even for continuous colliders.
    if (a.shape == S::Circle) return a.swept ? SweptCircleBox(a, b) : CircleBox(a.cx, a.cz, a.r, b);
    if (b.shape == S::Circle) return b.swept ? SweptCircleBox(b, a) : CircleBox(b.cx, b.cz, b.r, a);
    return BoxBox(a, b);
}

// Tests the shape where it is now. A body that is swept has wider bounds, but those only make it a
// candidate.
bool OverlapsCircle(const Body& b, float x, float z, float r) {
    if (b.shape == Collider::Shape::Circle) {
        const float dx = b.cx - x, dz = b.cz - z, rr = b.r + r;
        return dx * dx + dz * dz <= rr * rr;
    }
    return CircleBox(x, z, r, b);
}

// ------------------------------------------------------------------ pair tables

inline size_t HashKey(uint64_t key, size_t mask) {
    // Masking works as a remainder only because table sizes are powers of two.
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}

bool TableContains(const std::vector<uint64_t>& t, uint64_t key) {
    if (t.empty()) return false;
    const size_t mask = t.size() - 1;
    // The search ends because Diff keeps at least half of the places empty.
    for (size_t i = HashKey(key, mask);; i = (i + 1) & mask) {
        if (t[i] == key) return true;
        if (t[i] == 0) return false;
    }
}

void TableInsert(std::vector<uint64_t>& t, uint64_t key) {
    const size_t mask = t.size() - 1;
    for (size_t i = HashKey(key, mask);; i = (i + 1) & mask) {
        if (t[i] == key) return;
        if (t[i] == 0) {
            t[i] = key;
            return;
        }
    }
}

// ------------------------------------------------------------------ the pass

void Queue(State& s, Body& b, int32_t slot) {
    // The flag limits a slot to one refresh, however many changes arrive before it.
    if (b.queued) return;
    b.queued = true;
    s.queue.push_back(slot);
}

// Updates shapes and grid cells of the colliders that changed since the last pass; drops inactive
// ones from the grid.
void Refresh(State& s) {
    for (size_t k = 0; k < s.queue.size(); ++k) {
        const int32_t i = s.queue[k];
        Body& b = s.bodies[static_cast<size_t>(i)];
        // A slot freed and then reused while queued appears twice; the first visit clears the flag
        // and the second stops here.
        if (!b.seq || !b.queued) continue;  // freed, or listed twice
        b.queued = false;
        if (!b.active) {
            GridRemove(s, i);
            continue;
        }
        // Read afresh from the object, while b.layer still names the layer whose lists hold the
        // body.
        const uint8_t layer = static_cast<uint8_t>(b.go->layer() & 31);
        if (b.dirty) {
            ComputeShape(b);
            b.dirty = false;
        }
        if (b.continuous) {
            // With no earlier position to sweep from, start and end coincide and swept comes out
            // false. A query does not clear fresh; only a pass does.
            if (b.fresh) {
                b.px = b.cx;
                b.pz = b.cz;
            }
            b.swept = b.px != b.cx || b.pz != b.cz;
            s.continuousSlots.push_back(i);
        } else {
            b.swept = false;
        }
        ComputeBounds(b);
        bool regrid = !b.inGrid || layer != b.layer || b.big;
        // Bitwise or: no branches, the compares run side by side.
        regrid = regrid || ((b.minX < b.minLoX) | (b.minX >= b.minHiX) | (b.maxX < b.maxLoX) | (b.maxX >= b.maxHiX) |
                            (b.minZ < b.minLoZ) | (b.minZ >= b.minHiZ) | (b.maxZ < b.maxLoZ) | (b.maxZ >= b.maxHiZ));
        if (regrid) {
            // Removal comes before the layer changes, since it must find the lists the body was
            // entered in.
            GridRemove(s, i);
            b.layer = layer;
            GridInsert(s, i);
        }
    }
    s.queue.clear();
}

// The querying side of each pair of layers is the one that covers fewer cells.
void ComputeQueryMasks(State& s) {
    for (int l = 0; l < 32; ++l) {
        uint32_t qm = 0;
        if (s.layerCount[l] > 0) {
            const long long cl = s.layerCells[l];
            for (uint32_t m = s.collide[l]; m; m &= m - 1) {
                const int k = std::countr_zero(m);
                if (s.layerCount[k] == 0) continue;
                const long long ck = s.layerCells[k];
                // Exactly one of two different layers asks. If layer 3 covers 40 cells and layer 5
                // covers 400, layer 3 queries layer 5 and not the reverse; equal counts go to the
                // lower index. A layer also queries itself.
                if (k == l || cl < ck || (cl == ck && l < k)) qm |= 1u << k;
            }
        }
        s.queryMask[l] = qm;
    }
}

inline void Consider(State& s, int32_t i, int32_t j, bool sameLayer) {
    if (i == j) return;
    const Body& a = s.bodies[static_cast<size_t>(i)];
    const Body& b = s.bodies[static_cast<size_t>(j)];
    // Within one layer both bodies find each other, so the older one alone reports the pair.
    if (sameLayer && a.seq > b.seq) return;  // the other one asks
    if (a.owner == b.owner) return;
    // Cheap rejection before the exact test, needed because sharing a cell does not mean the
    // bounds meet.
    if (a.maxX < b.minX || b.maxX < a.minX || a.maxZ < b.minZ || b.maxZ < a.minZ) return;
    if (!Overlaps(a, b)) return;
    if (a.seq < b.seq)
        s.current.push_back({(static_cast<uint64_t>(a.seq) << 32) | b.seq, i, j});
    else
        s.current.push_back({(static_cast<uint64_t>(b.seq) << 32) | a.seq, j, i});
}

void FindPairs(State& s) {
    s.current.clear();
    for (uint32_t l = 0; l < 32; ++l) {
        if (!s.queryMask[l]) continue;
        const auto& queriers = s.members[l];
        for (size_t qi = 0; qi < queriers.size(); ++qi) {
            const int32_t i = queriers[qi];
            const Body& a = s.bodies[static_cast<size_t>(i)];
            for (uint32_t qm = s.queryMask[l]; qm; qm &= qm - 1) {
                const uint32_t m = static_cast<uint32_t>(std::countr_zero(qm));
                const bool same = m == l;
                if (a.big) {
                    // A big querier skips the grid and tests the whole layer, which includes other
                    // big bodies.
                    for (int32_t j : s.members[m]) Consider(s, i, j, same);
                    continue;
                }
                for (int32_t gz = a.gz0; gz <= a.gz1; ++gz)
                    for (int32_t gx = a.gx0; gx <= a.gx1; ++gx)
                        for (int32_t e = s.buckets[BucketOf(gx, gz, m)]; e >= 0;) {
                            const Entry& en = s.entries[static_cast<size_t>(e)];
                            e = en.next;
                            if (en.gx != gx || en.gz != gz || en.layer != m) continue;
                            // If one body covers x cells 2 to 5 and the other 4 to 7, they meet in
                            // cells 4 and 5, and only 4, the larger of the two first cells, is
                            // used. The z axis works alike, so no pair is recorded twice.
                            const Body& b = s.bodies[static_cast<size_t>(en.body)];
                            // A pair sharing several cells counts in the first of them only.
                            if (gx != std::max(a.gx0, b.gx0) || gz != std::max(a.gz0, b.gz0)) continue;
                            Consider(s, i, en.body, same);
                        }
                // These have no grid entries, so a querier that walks cells would miss them
                // otherwise.
                for (int32_t j : s.bigBodies)
                    if (s.bodies[static_cast<size_t>(j)].layer == m) Consider(s, i, j, same);
            }
        }
    }
}

// Pairs that overlap now and did not at the last pass (or whose collider left and came back).
void Diff(State& s) {
    // Doubling from 1024 keeps the size a power of two and at least twice the number of pairs: 600
    // pairs need 2048 places. The table keeps its size when pairs become fewer.
    size_t cap = std::max<size_t>(s.nextTable.size(), 1024);
    while (cap < s.current.size() * 2) cap *= 2;
    if (s.nextTable.size() != cap) s.nextTable.assign(cap, 0);
    else std::fill(s.nextTable.begin(), s.nextTable.end(), 0);
    s.entered.clear();
    for (const PairRec& p : s.current) {
        TableInsert(s.nextTable, p.key);
        // A remembered pair is ignored if either collider was switched off since the last pass, so
        // an off-and-on toggle reports the overlap anew.
        const bool had = TableContains(s.prevTable, p.key) && s.bodies[static_cast<size_t>(p.a)].dropPass != s.pass &&
                         s.bodies[static_cast<size_t>(p.b)].dropPass != s.pass;
        if (!had) s.entered.push_back(p);
    }
    // This pass's pairs become the memory for the next one; the old table is cleared and refilled
    // then.
    std::swap(s.prevTable, s.nextTable);
}

// Calls every active, enabled behaviour of the receiver's object, while it stays active.
void Deliver(State& s, int32_t r, uint32_t rseq, int32_t o, uint32_t oseq) {
    // Compares the sequence number as well as the slot, because a callback may destroy a collider
    // and another may take over its slot.
    auto alive = [&](int32_t slot, uint32_t seq) {
        return static_cast<size_t>(slot) < s.bodies.size() && s.bodies[static_cast<size_t>(slot)].seq == seq;
    };
    if (!alive(r, rseq) || !alive(o, oseq)) return;
    Collider* rc = s.bodies[static_cast<size_t>(r)].collider;
    Collider* oc = s.bodies[static_cast<size_t>(o)].collider;
    // The receiver must still be enabled; the other collider only has to exist.
    if (!rc->enabled()) return;
    GameObject* go = rc->gameObject();
    if (!go || !go->activeInHierarchy()) return;
    // Holding the shared record lets the loop ask whether the object still exists after a callback
    // has destroyed it.
    const std::shared_ptr<detail::Life> life = go->life();
    // The size is read again on every turn, since a callback may add or remove components.
    for (size_t k = 0; k < go->components().size(); ++k) {
        Component* c = go->components()[k].get();
        if (!c->IsBehaviour()) continue;
        auto* bh = static_cast<Behaviour*>(c);
        if (!bh->isActiveAndEnabled()) continue;
        bh->OnTriggerEnter(oc);
        // The order matters: the life record is checked before go is used, and the receiver's slot
        // before rc, as either may be gone by now.
        if (!life->alive || !go->activeInHierarchy() || !alive(r, rseq) || !alive(o, oseq) || !rc->enabled()) return;
    }
}

void Dispatch(State& s) {
    // Sorting by key makes the callback order follow collider creation, independent of the layout
    // of the grid and its chains.
    std::sort(s.entered.begin(), s.entered.end(), [](const PairRec& x, const PairRec& y) { return x.key < y.key; });
    // Callbacks may add colliders; `entered` is not touched by them.
    for (size_t k = 0; k < s.entered.size(); ++k) {
        const PairRec p = s.entered[k];
        const uint32_t sa = static_cast<uint32_t>(p.key >> 32), sb = static_cast<uint32_t>(p.key);
        Deliver(s, p.a, sa, p.b, sb);
        // Each side checks afresh, so whatever the first object's callbacks did can cancel this
        // call.
        Deliver(s, p.b, sb, p.a, sa);
    }
}

// Valid only if the slot and the collider point at each other. Colliders that were not registered,
// or were dropped by Reset, give null, and the callers then do nothing.
Body* BodyAt(int slot, const Collider* c) {
    State& s = S();
    if (slot < 0 || static_cast<size_t>(slot) >= s.bodies.size()) return nullptr;
    Body& b = s.bodies[static_cast<size_t>(slot)];
    return b.collider == c ? &b : nullptr;
}

}  // namespace

// ------------------------------------------------------------------ public

void Physics::Install() {
    State& s = S();
    // Handing back the old token first keeps a second Install from leaving two passes in each
    // frame.
    if (s.token) FrameLoop::RemoveSystem(s.token);
    s.token = FrameLoop::AddSystem(FramePhase::Contacts, [] { RunContactPass(); });
}

void Physics::RunContactPass() {
    State& s = S();
    if (s.inPass) return;  // a callback asked for another pass
    s.inPass = true;
    // Raised before Diff, because StateChanged marks a dropped collider with the number of the
    // pass to come.
    s.pass++;
    Refresh(s);
    ComputeQueryMasks(s);
    FindPairs(s);
    // Sweeps start from here next time; a swept collider shrinks back at the next pass.
    // (The list holds every continuous collider refreshed since the last pass, by queries too.)
    for (int32_t i : s.continuousSlots) {
        Body& b = s.bodies[static_cast<size_t>(i)];
        if (!b.seq || !b.continuous) continue;
        // Has to wait until FindPairs is done, since the sweep tests read the old position.
        b.px = b.cx;
        b.pz = b.cz;
        b.fresh = false;
        // Queued even if it stands still from now on; otherwise its bounds would keep the length
        // of the old sweep.
        if (b.swept) Queue(s, b, i);
    }
    s.continuousSlots.clear();
    Diff(s);
    // Stored before Dispatch, so callbacks that read the stats see this pass.
    s.stats.pairs = static_cast<int>(s.current.size());
    s.stats.newPairs = static_cast<int>(s.entered.size());
    s.stats.passes = s.pass;
    int active = 0;
    for (int l = 0; l < 32; ++l) active += s.layerCount[l];
    s.stats.activeColliders = active;
    Dispatch(s);
    s.inPass = false;
}

void Physics::SyncTransforms() {
    State& s = S();
    // Brings shapes and cells up to date without looking for pairs, calling back or moving the
    // start of a sweep.
    Refresh(s);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
    State& s = S();
    if (ignore) {
        // Both directions change together to keep the table symmetric. Pairs of ignored layers
        // drop out at the next pass, so allowing them again later counts as a new contact.
        s.collide[a] &= ~(1u << b);
        s.collide[b] &= ~(1u << a);
    } else {
        s.collide[a] |= 1u << b;
        s.collide[b] |= 1u << a;
    }
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return (S().collide[a] & (1u << b)) == 0;
}

void Physics::SetCellSize(float size) {
    State& s = S();
    // The negated comparison rejects NaN as well as zero and negative sizes.
    if (!(size > 0) || size == s.cell) return;
    s.cell = size;
    s.invCell = 1.0f / size;
    // Every collider finds its new cells at the next pass.
    for (size_t i = 0; i < s.bodies.size(); ++i) {
        // Removal works from stored cell indices, so it still finds the entries after the cell
        // size has changed.
        GridRemove(s, static_cast<int32_t>(i));
        if (s.bodies[i].seq) Queue(s, s.bodies[i], static_cast<int32_t>(i));
    }
}

float Physics::cellSize() { return S().cell; }

int Physics::OverlapCircle(const Vector3& center, float radius, int layerMask, std::vector<Collider*>& out) {
    State& s = S();
    Refresh(s);  // only what moved since the last pass
    out.clear();
    s.queryScratch.clear();
    const float x = center.x, z = center.z;
    const int32_t gx0 = CellOf(x - radius, s.invCell), gx1 = CellOf(x + radius, s.invCell);
    const int32_t gz0 = CellOf(z - radius, s.invCell), gz1 = CellOf(z + radius, s.invCell);
    const long long cells = (static_cast<long long>(gx1) - gx0 + 1) * (static_cast<long long>(gz1) - gz0 + 1);
    auto consider = [&](const Body& b) {
        if (!b.active || b.maxX < x - radius || b.minX > x + radius || b.maxZ < z - radius || b.minZ > z + radius)
            return;
        if (OverlapsCircle(b, x, z, radius)) s.queryScratch.emplace_back(b.seq, b.collider);
    };
    for (uint32_t mask = static_cast<uint32_t>(layerMask); mask; mask &= mask - 1) {
        const uint32_t m = static_cast<uint32_t>(std::countr_zero(mask));
        if (s.layerCount[m] == 0) continue;
        // Above this count, scanning the layer replaces the cell walk. With cell size 8, a radius
        // of 100 about the origin spans cells -13 to 12 on each axis, 676 in all, and takes this
        // path.
        if (cells > kMaxCellsPerBody) {
            for (int32_t j : s.members[m]) consider(s.bodies[static_cast<size_t>(j)]);
            continue;
        }
        for (int32_t gz = gz0; gz <= gz1; ++gz)
            for (int32_t gx = gx0; gx <= gx1; ++gx)
                for (int32_t e = s.buckets[BucketOf(gx, gz, m)]; e >= 0;) {
                    const Entry& en = s.entries[static_cast<size_t>(e)];
                    e = en.next;
                    if (en.gx != gx || en.gz != gz || en.layer != m) continue;
                    // Counts a body only in the first cell it shares with the query square, so it
                    // enters the result once.
                    const Body& b = s.bodies[static_cast<size_t>(en.body)];
                    if (gx != std::max(gx0, b.gx0) || gz != std::max(gz0, b.gz0)) continue;
                    consider(b);
                }
        for (int32_t j : s.bigBodies)
            if (s.bodies[static_cast<size_t>(j)].layer == m) consider(s.bodies[static_cast<size_t>(j)]);
    }
    // Results come in order of creation, whichever path or cell found them.
    std::sort(s.queryScratch.begin(), s.queryScratch.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [seq, c] : s.queryScratch) out.push_back(c);
    return static_cast<int>(out.size());
}

Physics::Stats Physics::stats() {
    State& s = S();
    Stats st = s.stats;
    st.colliders = static_cast<int>(s.bodies.size() - s.freeSlots.size());
    return st;
}

void Physics::Reset() {
    State& s = S();
    // Surviving colliders forget their slots, so their later reports fail the BodyAt check instead
    // of reaching a body that now belongs to another. They stay out of contacts until registered
    // again.
    for (Body& b : s.bodies)
        if (b.seq && b.collider) b.collider->slot_ = -1;
    const int token = s.token;
    s = State();
    // The frame loop still holds the installed pass, so its token has to outlive the rest of the
    // state.
    s.token = token;
}

namespace {
// b.shape must be set beforehand, as it decides which subclass c is cast to.
void CopySettings(Body& b, const Collider* c) {
    b.offset = c->center();
    b.ownerTag = c->owner();
    if (b.shape == Collider::Shape::Circle) {
        b.baseRadius = static_cast<const SphereCollider*>(c)->radius();
    } else {
        const Vector3& size = static_cast<const BoxCollider*>(c)->size();
        b.sizeX = size.x;
        b.sizeZ = size.z;
    }
    if (b.continuous != c->continuous()) {
        b.continuous = c->continuous();
        // Turning continuous on or off discards the old start point, which may date from long
        // before.
        b.fresh = true;
    }
    b.dirty = true;
}
}  // namespace

void Physics::Register(Collider* c) {
    State& s = S();
    // Registering a collider that already has a body changes nothing.
    if (BodyAt(c->slot_, c)) return;
    int32_t slot;
    if (!s.freeSlots.empty()) {
        slot = s.freeSlots.back();
        s.freeSlots.pop_back();
    } else {
        slot = static_cast<int32_t>(s.bodies.size());
        s.bodies.emplace_back();
    }
    Body& b = s.bodies[static_cast<size_t>(slot)];
    b = Body{};
    b.collider = c;
    b.transform = c->transform();
    b.go = c->gameObject();
    // A new number even in a reused slot, so pairs remembered for the slot's former collider do
    // not match.
    b.seq = s.nextSeq++;
    b.shape = c->shape();
    // May be false at first; the collider then waits in its slot, outside the grid, until
    // StateChanged reports it active.
    b.active = c->enabled() && c->objectActive_;
    CopySettings(b, c);
    c->slot_ = slot;
    Queue(s, b, slot);
}

void Physics::Unregister(Collider* c) {
    Body* b = BodyAt(c->slot_, c);
    c->slot_ = -1;
    if (!b) return;
    State& s = S();
    const int32_t slot = static_cast<int32_t>(b - s.bodies.data());
    // Has to come before the body is cleared, which would lose its chain of entries and its place
    // in the member list.
    GridRemove(s, slot);
    *b = Body{};
    s.freeSlots.push_back(slot);
}

void Physics::StateChanged(Collider* c) {
    Body* b = BodyAt(c->slot_, c);
    if (!b) return;
    const bool now = c->enabled() && c->objectActive_;
    if (now == b->active) return;
    b->active = now;
    if (now) {
        // Moves are not recorded while inactive, so the shape is recomputed, and fresh prevents a
        // sweep from where the collider was switched off.
        b->dirty = true;
        b->fresh = true;
    } else {
        // Names the next pass: switched off after pass 7 and back on before pass 8, the collider
        // has its old pairs ignored in pass 8 and reports its overlaps again.
        b->dropPass = S().pass + 1;
    }
    Queue(S(), *b, c->slot_);
}

void Physics::ShapeChanged(Collider* c) {
    Body* b = BodyAt(c->slot_, c);
    if (!b) return;
    // Copied at once, while the world shape is computed only at the next refresh, so several
    // setters in a row cost one recomputation.
    CopySettings(*b, c);
    Queue(S(), *b, c->slot_);
}

void Physics::Moved(Collider* c) {
    Body* b = BodyAt(c->slot_, c);
    // An inactive collider needs no update here, since activation marks its shape for recomputing.
    if (!b || !b->active) return;
    b->dirty = true;
    Queue(S(), *b, c->slot_);
}

}  // namespace engine
