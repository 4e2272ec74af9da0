#pragma once
// The breadcrumb path of a snake: one point per segment, point 0 nearest the head. A ring buffer
// so that adding a point at the front and dropping the last one move nothing and allocate nothing
// once it has reached the snake's length.
#include <cstddef>
#include <vector>

#include "engine/math/Math.h"

namespace Ashgrove {

class FollowPath {
public:
    explicit FollowPath(size_t capacity = 64) : _buf(capacity < 2 ? 2 : capacity) {}

    size_t size() const { return _count; }
    bool empty() const { return _count == 0; }
    void clear() {
        _first = 0;
        _count = 0;
    }
    engine::Vector3& operator[](size_t i) { return _buf[Slot(i)]; }
    const engine::Vector3& operator[](size_t i) const { return _buf[Slot(i)]; }
    const engine::Vector3& front() const { return (*this)[0]; }
    const engine::Vector3& back() const { return (*this)[_count - 1]; }

    void push_back(const engine::Vector3& p) {
        Reserve(_count + 1);
        _buf[Slot(_count)] = p;
        ++_count;
    }
    void push_front(const engine::Vector3& p) {
        Reserve(_count + 1);
        _first = (_first + _buf.size() - 1) % _buf.size();
        _buf[_first] = p;
        ++_count;
    }
    void pop_back() {
        if (_count) --_count;
    }
    // Drops the point at `i`, keeping the order of the others.
    void erase(size_t i) {
        if (i >= _count) return;
        for (size_t k = i; k + 1 < _count; ++k) (*this)[k] = (*this)[k + 1];
        --_count;
    }
    size_t capacity() const { return _buf.size(); }

private:
    size_t Slot(size_t i) const { return (_first + i) % _buf.size(); }
    void Reserve(size_t n) {
        if (n <= _buf.size()) return;
        std::vector<engine::Vector3> grown(_buf.size() * 2 > n ? _buf.size() * 2 : n);
        for (size_t i = 0; i < _count; ++i) grown[i] = (*this)[i];
        _buf.swap(grown);
        _first = 0;
    }

    std::vector<engine::Vector3> _buf;
    size_t _first = 0;
    size_t _count = 0;
};

}  // namespace Ashgrove
