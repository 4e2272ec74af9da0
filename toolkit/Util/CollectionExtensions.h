#pragma once
// Number readers with a fallback, separated lists, null-or-empty text and shuffles.
// Numbers parse with the invariant culture whatever the machine's locale.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <ranges>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace Korvane::Util {

class CollectionExtensions {
public:
    // Blanks around the number and a leading sign are allowed; anything else gives `fallback`.
    static int IntValue(std::string_view o, int fallback = 0);
    static float FloatValue(std::string_view o, float fallback = 0);
    static double DoubleValue(std::string_view o, double fallback = 0);
    static long long LongValue(std::string_view o, long long fallback = 0);
    static bool BoolValue(std::string_view o, bool fallback = false);
    static int8_t SbyteValue(std::string_view o, int8_t fallback = 0);
    static int16_t ShortValue(std::string_view o, int16_t fallback = 0);
    static uint8_t ByteValue(std::string_view o, uint8_t fallback = 0);
    static uint16_t UshortValue(std::string_view o, uint16_t fallback = 0);
    static uint32_t UintValue(std::string_view o, uint32_t fallback = 0);
    static uint64_t UlongValue(std::string_view o, uint64_t fallback = 0);

    // Absent, empty or exactly "null" (so "NULL" is ordinary text).
    static bool IsNullOrEmpty(const std::string* str) { return !str || IsNullOrEmpty(std::string_view(*str)); }
    static bool IsNullOrEmpty(std::string_view str) { return str.empty() || str == "null"; }

    // Splits at `separator`, skips null-or-empty pieces and converts the rest.
    template <class T>
    static std::vector<T> ToList(std::string_view s, const std::function<T(std::string_view)>& onConvert,
                                 char separator = ',') {
        std::vector<T> out;
        if (IsNullOrEmpty(s)) return out;
        size_t start = 0;
        while (true) {
            size_t end = s.find(separator, start);
            std::string_view piece = s.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
            if (!IsNullOrEmpty(piece)) out.push_back(onConvert(piece));
            if (end == std::string_view::npos) break;
            start = end + 1;
        }
        return out;
    }
    // A piece that does not parse gives 0 and is kept.
    static std::vector<int> ToIntList(std::string_view s, char separator = ',');
    static std::vector<std::string> ToStringList(std::string_view s, char separator = ',');
    static std::vector<bool> ToBoolList(std::string_view s, char separator = ',');
    static std::vector<float> ToFloatList(std::string_view s, char separator = ',');
    static std::vector<double> ToDoubleList(std::string_view s, char separator = ',');
    static std::vector<long long> ToLongList(std::string_view s, char separator = ',');
    static std::vector<int8_t> ToSbyteList(std::string_view s, char separator = ',');
    static std::vector<int16_t> ToShortList(std::string_view s, char separator = ',');
    static std::vector<uint8_t> ToByteList(std::string_view s, char separator = ',');
    static std::vector<uint16_t> ToUshortList(std::string_view s, char separator = ',');
    static std::vector<uint32_t> ToUintList(std::string_view s, char separator = ',');
    static std::vector<uint64_t> ToUlongList(std::string_view s, char separator = ',');

    // Absent or empty collection.
    template <class C>
        requires(!std::is_same_v<C, char> && requires(const C& c) { c.empty(); })
    static bool IsNullOrEmpty(const C* collection) {
        return !collection || collection->empty();
    }

    template <class C>
    static bool IsWithinRange(const C* src, long long index) {
        return src && index >= 0 && index < static_cast<long long>(src->size());
    }
    template <class C>
    static bool IsOutOfRange(const C* src, long long index) { return !IsWithinRange(src, index); }
    template <class C, class V>
    static bool TryGetValue(const C* list, long long index, V& value) {
        if (!IsWithinRange(list, index)) return false;
        value = (*list)[static_cast<size_t>(index)];
        return true;
    }
    template <class M>
    static typename M::mapped_type& GetOrNew(M& src, const typename M::key_type& key) {
        return src.try_emplace(key).first->second;
    }
    // For maps of arrays (std::vector): a missing key gets a new array of `length` items. An
    // existing array is returned as it is, whatever its length.
    template <class M>
    static typename M::mapped_type& GetOrNewArray(M& src, const typename M::key_type& key, size_t length) {
        auto it = src.find(key);
        if (it == src.end()) it = src.emplace(key, typename M::mapped_type(length)).first;
        return it->second;
    }

    // Five passes swapping items of the first half with random items of the second half;
    // the engine generator is seeded with `seed` (or the UTC clock) and restored afterwards, so
    // other code sees the same random numbers as without the shuffle. With an odd count the
    // last item never moves.
    template <class T>
    static void Shuffle(std::span<T> list, std::optional<int> seed = std::nullopt) {
        const size_t count = list.size();
        if (count < 2) return;
        const engine::RandomState saved = engine::Random::State();
        engine::Random::InitState(seed ? *seed : DefaultSeed());
        const int half = static_cast<int>(count / 2);
        for (int pass = 0; pass < 5; ++pass)
            for (int i = 0; i < half; ++i) {
                const int j = engine::Random::Range(0, half) + half;
                std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
            }
        engine::Random::SetState(saved);
    }
    template <class T>
    static void Shuffle(std::vector<T>& list, std::optional<int> seed = std::nullopt) {
        Shuffle(std::span<T>(list), seed);
    }

    // Fisher-Yates with the same seeding and generator restore as Shuffle; the drawn index is
    // never the last one itself, so the last item always moves.
    template <class T>
    static void FisherYatesShuffle(std::span<T> list, std::optional<int> seed = std::nullopt) {
        if (list.size() < 2) return;
        const engine::RandomState saved = engine::Random::State();
        engine::Random::InitState(seed ? *seed : DefaultSeed());
        for (int n = static_cast<int>(list.size()); n > 1; --n) {
            int k = engine::Random::Range(0, n);
            if (k == n - 1) k = n - 2;
            std::swap(list[static_cast<size_t>(k)], list[static_cast<size_t>(n - 1)]);
        }
        engine::Random::SetState(saved);
    }
    template <class T>
    static void FisherYatesShuffle(std::vector<T>& list, std::optional<int> seed = std::nullopt) {
        FisherYatesShuffle(std::span<T>(list), seed);
    }

    // Shuffle with no seed. Each takes any contiguous sequence: a std::vector, std::array,
    // built-in array or std::span.
    template <class R>
    static void ShuffleArray(R&& array) { Shuffle(AsSpan(array)); }
    template <class R>
    static void ShuffleList(R&& list) { Shuffle(AsSpan(list)); }
    template <class R>
    static void ShffleTArray(R&& array) { Shuffle(AsSpan(array)); }
    template <class R>
    static void ShuffleTList(R&& list) { Shuffle(AsSpan(list)); }
    static void ShuffleIntArray(std::span<int> array) { Shuffle(array); }
    static void ShuffleIntList(std::span<int> list) { Shuffle(list); }
    static void ShuffleStringList(std::span<std::string> list) { Shuffle(list); }

private:
    template <class R>
        requires std::ranges::contiguous_range<R> && std::ranges::sized_range<R>
    static auto AsSpan(R& r) {
        return std::span<std::remove_reference_t<std::ranges::range_reference_t<R>>>(std::ranges::data(r),
                                                                                     std::ranges::size(r));
    }

    // The low 32 bits of the UTC time in ticks.
    static int DefaultSeed();
};

}  // namespace Korvane::Util
