/*
 * Converts between text and other forms: dates, JSON rows, class names, escapes, Base64, MD5 and
 * readable record dumps. The record functions share one scheme: the caller's Reflector shows each
 * field of a record to a visitor, and the visitor decides whether that field is filled from JSON,
 * written to JSON or collected as text. The Base64 text functions go through UTF-16LE bytes, so
 * UTF-8 input is first decoded to code points, and ill-formed sequences turn into U+FFFD on the
 * way. The functions keep no state between calls except the MD5 constant table, which is built
 * once on first use.
 */
#include "toolkit/Util/StringExtensions.h"

#include <array>
#include <cctype>
#include <cmath>
#include <utility>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Parse.h"
#include "toolkit/Util/ObjectUtil.h"

namespace Korvane::Util {

std::string StringExtensions::DateTimeToString(const engine::DateTime& t) {
    return t.ToString(DefaultFormatForDateTime);
}

engine::DateTime StringExtensions::ToDateTime(std::string_view s, std::string_view format) {
    // Empty text gives the minimum date without reaching the parser, so an unset date needs no
    // check by the caller.
    if (s.empty()) return engine::DateTime::MinValue();
    return engine::DateTime::ParseExactOrMin(s, format);
}

namespace {

// A row member as text: strings as they are, numbers in their invariant text, flags as
// "True"/"False"; missing, null, objects and arrays read as empty.
template <class Json>
std::string MemberText(const Json& row, const char* name) {
    // find is meant for objects, so a row that is an array, a plain value or null is turned away
    // first and reads as if the member were missing.
    if (!row.is_object()) return {};
    auto it = row.find(name);
    if (it == row.end()) return {};
    const Json& m = *it;
    switch (m.type()) {
        case nlohmann::json::value_t::string: return m.template get<std::string>();
        case nlohmann::json::value_t::boolean: return engine::ToString(m.template get<bool>());
        case nlohmann::json::value_t::number_integer: return engine::ToString(m.template get<int64_t>());
        // Kept apart from the signed case because a value above the int64 maximum would not
        // survive a read as int64_t.
        case nlohmann::json::value_t::number_unsigned: return engine::ToString(m.template get<uint64_t>());
        case nlohmann::json::value_t::number_float: return engine::ToString(m.template get<double>());
        default: return {};
    }
}

// Only empty text and "false" in any letter case give false. A missing or null member arrives here
// as empty text and so clears the flag, while the number 0 arrives as "0" and gives true.
bool FlagOf(const std::string& text) {
    if (text.empty()) return false;
    std::string lower;
    lower.reserve(text.size());
    // The cast to unsigned char matters: tolower is undefined for negative values, which a plain
    // char can hold for bytes above 0x7F.
    for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "false") return false;
    return true;  // "true" and any other non-empty text
}

// Reads the editor-set fields of a record from one JSON row. Kinds the mapper does not know
// (doubles, vectors, lists, nested records, references, assets) keep their values.
template <class Json>
class RowReader final : public engine::FieldVisitor {
public:
    // Holds the row by reference, so the JSON node must outlive the reader; Decode keeps the
    // reader inside one call for that reason.
    explicit RowReader(const Json& row) : row_(row) {}

    bool reading() const override { return true; }

    void Field(const char* name, bool& v) override { v = FlagOf(MemberText(row_, name)); }
    void Field(const char* name, int& v) override { engine::TryParseInt(MemberText(row_, name), v); }
    void Field(const char* name, long long& v) override {
        // Parsed into a separate int64_t because on some platforms that type is long, and a long
        // long reference could not be passed in its place.
        int64_t out = 0;
        engine::TryParseInt64(MemberText(row_, name), out);
        v = out;
    }
    void Field(const char* name, float& v) override { engine::TryParseFloat(MemberText(row_, name), v); }
    void Field(const char*, double&) override {}
    // Assigned without a check, so a missing member empties the string rather than leaving the
    // record's earlier value.
    void Field(const char* name, std::string& v) override { v = MemberText(row_, name); }
    void Field(const char*, engine::Vector2&) override {}
    void Field(const char*, engine::Vector3&) override {}
    void Field(const char*, engine::Vector4&) override {}
    void Field(const char*, engine::Quaternion&) override {}
    void Field(const char*, engine::Color&) override {}
    void Field(const char*, engine::Rect&) override {}
    void Field(const char*, nlohmann::ordered_json&) override {}
    using engine::FieldVisitor::Field;

protected:
    // Tries the text as a name of the enum type first, then as a 32-bit number. With a value named
    // "Fire" equal to 2, both "Fire" and the JSON number 2 store 2. raw is overwritten in either
    // case, so a missing member resets the enum to 0 and does not keep a default.
    void EnumField(const char* name, long long& raw, std::type_index type) override {
        const std::string text = MemberText(row_, name);
        if (!text.empty()) {
            if (const engine::EnumNames* names = engine::FindEnumNames(type)) {
                long long value = 0;
                if (names->ValueOf(text, value)) {
                    raw = value;
                    return;
                }
            }
        }
        int32_t value = 0;
        engine::TryParseInt(text, value);  // a number is the value itself; anything else 0
        raw = value;
    }
    void ObjectRefField(const char*, std::function<void(engine::GameObject*)>,
                        std::function<engine::GameObject*()>) override {}
    void ComponentRefField(const char*, std::type_index, std::function<bool(engine::Component*)>,
                           std::function<engine::Component*()>) override {}
    void AssetField(const char*, std::type_index, std::function<bool(std::shared_ptr<engine::Asset>)>,
                    std::function<std::shared_ptr<engine::Asset>()>) override {}
    void RecordField(const char*, std::function<void(engine::FieldVisitor&)>) override {}
    void ListField(const char*, std::function<size_t()>, std::function<void(size_t)>,
                   std::function<void(engine::FieldVisitor&, size_t)>) override {}

private:
    const Json& row_;
};

// Shared body of both DecodeFields overloads, which differ only in the JSON type. False means just
// that there was no node: a node that is not an object still returns true, with its strings
// emptied and flags cleared, and an empty reflect returns true with nothing read.
template <class Json>
bool Decode(const Json* node, const StringExtensions::Reflector& reflect) {
    if (!node) {
        engine::Debug::Log("Not JsonClass!!!");
        return false;
    }
    RowReader<Json> reader(*node);
    if (reflect) reflect(reader);
    return true;
}

}  // namespace

bool StringExtensions::DecodeFields(const nlohmann::ordered_json* jsonNode, const Reflector& reflect) {
    return Decode(jsonNode, reflect);
}

bool StringExtensions::DecodeFields(const nlohmann::json* jsonNode, const Reflector& reflect) {
    return Decode(jsonNode, reflect);
}

// Drops underscores and raises the letter after each one, and the first letter too; the other
// letters keep their case. "item_drop_rate" becomes "ItemDropRate". Leading, doubled and trailing
// underscores just vanish, since the pending upper flag is only used up by a real character.
std::string StringExtensions::ConvertClassString(std::string_view inValue) {
    std::string out;
    out.reserve(inValue.size());
    bool upper = true;
    for (char c : inValue) {
        if (c == '_') {
            upper = true;
            continue;
        }
        out += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        upper = false;
    }
    return out;
}

namespace {
// Byte length of the UTF-8 sequence that starts with `lead` (1 for stray bytes).
size_t SequenceLength(unsigned char lead) {
    // The tests run from the largest lead value down, so each one needs only a lower bound.
    // Continuation bytes (0x80 to 0xBF) fall through to 1, which keeps callers moving forward on
    // broken text.
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}
}  // namespace

// Counts code points, not bytes, so a cut never lands inside a well-formed character. "abcdef"
// with length 3 gives "abc...", while "abc" with length 3 comes back whole, because the dots are
// added only if something was left out. A negative length counts as 0 and turns non-empty text
// into "...".
std::string StringExtensions::Short(std::string_view o, int length) {
    if (length < 0) length = 0;
    size_t pos = 0;
    int chars = 0;
    while (pos < o.size() && chars < length) {
        pos += SequenceLength(static_cast<unsigned char>(o[pos]));
        ++chars;
    }
    // pos can pass the end when the last sequence is cut short, hence >= and not ==; the whole
    // text is returned then, and substr is reached only with pos inside the text.
    if (pos >= o.size()) return std::string(o);
    return std::string(o.substr(0, pos)) + "...";
}

std::string StringExtensions::UTF8(std::string_view str) {
    static const char* kHex = "0123456789abcdef";
    std::string out;
    auto unit = [&](uint32_t u) {
        out += "\\u";
        for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(u >> shift) & 0xF];
    };
    for (size_t i = 0; i < str.size();) {
        const unsigned char lead = static_cast<unsigned char>(str[i]);
        size_t n = SequenceLength(lead);
        // A sequence that would run past the end is taken as a single byte, so the loop below
        // never reads outside str; that byte is then written with its own value.
        if (i + n > str.size()) n = 1;
        uint32_t cp = lead;
        if (n == 2) cp = lead & 0x1F;
        if (n == 3) cp = lead & 0x0F;
        if (n == 4) cp = lead & 0x07;
        for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(str[i + k]) & 0x3F);
        i += n;
        if (cp >= 32 && cp <= 126) {
            out += static_cast<char>(cp);
        } else if (cp > 0xFFFF) {  // a surrogate pair, as the UTF-16 text holds it
            cp -= 0x10000;
            unit(0xD800 + (cp >> 10));
            unit(0xDC00 + (cp & 0x3FF));
        } else {
            unit(cp);
        }
    }
    return out;
}

// The delimiter goes before each element but the first, so there is none at the end, and empty
// elements still keep their place between two delimiters.
std::string StringExtensions::Join(const std::vector<std::string>& list, std::string_view delemiter) {
    std::string out;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) out += delemiter;
        out += list[i];
    }
    return out;
}


namespace {

// ---- UTF-16 and Base64

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// U+FFFD, put in wherever UTF-8 or UTF-16 input is ill-formed, so that the conversions go on
// instead of failing.
constexpr char32_t kReplacement = 0xFFFD;

// Inverse of kAlphabet: gives the position 0 to 63 of the character, or -1 for anything else. The
// padding sign '=' also gives -1, which the decoder relies on to catch padding in the middle.
int SextetOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool IsBase64Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Picks the shortest form by range. U+20AC takes three bytes: 0xE0 | 2, 0x80 | 0x02 and 0x80 |
// 0x2C, that is E2 82 AC. The code point itself is not checked, so callers replace lone surrogates
// before they get here.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Low byte first, whatever the byte order of the machine; Utf16LEToUtf8 puts the units together in
// the same order.
void AppendUnit(std::vector<std::uint8_t>& out, char16_t u) {
    out.push_back(static_cast<std::uint8_t>(u & 0xFF));
    out.push_back(static_cast<std::uint8_t>(u >> 8));
}

// Next code point of s from i; an ill-formed sequence (maximal subpart) gives U+FFFD.
char32_t NextCodePoint(std::string_view s, size_t& i) {
    // i must be inside s on entry. It moves on by at least one byte whatever follows, so loops
    // driven by it end even on broken input.
    const auto b0 = static_cast<unsigned char>(s[i++]);
    if (b0 < 0x80) return b0;
    int extra;
    char32_t cp;
    unsigned char lo = 0x80, hi = 0xBF;
    // C0 and C1 are left out because they could only start overlong forms of ASCII; leads above F4
    // would pass U+10FFFF. Both end in the replacement branch.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        extra = 2;
        cp = b0 & 0x0F;
        // The first continuation byte has a narrower range after some leads: E0 and F0 need a
        // higher minimum to shut out overlong forms, and F4 a lower maximum to stay within
        // U+10FFFF.
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;  // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        extra = 3;
        cp = b0 & 0x07;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    } else {
        return kReplacement;
    }
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size()) return kReplacement;
        const auto b = static_cast<unsigned char>(s[i]);
        // The offending byte is not consumed, so it starts the next code point. E2 82 41 therefore
        // gives U+FFFD and then 'A', and the letter is not lost.
        if (b < lo || b > hi) return kReplacement;
        // The narrowed limits hold for the first continuation byte only; later ones may be
        // anything from 80 to BF.
        lo = 0x80;
        hi = 0xBF;
        cp = (cp << 6) | (b & 0x3F);
        ++i;
    }
    return cp;
}

}  // namespace

// Writes no byte order mark. Twice the input size is an upper bound for the result: one input byte
// gives at most one two-byte unit, and a four-byte sequence gives two units.
std::vector<std::uint8_t> StringExtensions::Utf8ToUtf16LE(std::string_view utf8) {
    std::vector<std::uint8_t> out;
    out.reserve(utf8.size() * 2);
    for (size_t i = 0; i < utf8.size();) {
        const char32_t cp = NextCodePoint(utf8, i);
        if (cp < 0x10000) {
            AppendUnit(out, static_cast<char16_t>(cp));
        } else {
            const char32_t v = cp - 0x10000;
            AppendUnit(out, static_cast<char16_t>(0xD800 + (v >> 10)));
            AppendUnit(out, static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        }
    }
    return out;
}

std::string StringExtensions::Utf16LEToUtf8(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    out.reserve(bytes.size());
    const size_t units = bytes.size() / 2;
    auto unitAt = [&](size_t k) { return static_cast<char16_t>(bytes[2 * k] | (bytes[2 * k + 1] << 8)); };
    for (size_t k = 0; k < units; ++k) {
        const char16_t u = unitAt(k);
        // A high surrogate counts only together with a low one right after it. D83D DE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = U+1F600, and the extra ++k skips the second half.
        // Without a partner it becomes U+FFFD below, and the next unit is looked at afresh.
        if (u >= 0xD800 && u <= 0xDBFF && k + 1 < units) {
            const char16_t next = unitAt(k + 1);
            if (next >= 0xDC00 && next <= 0xDFFF) {
                AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (next - 0xDC00));
                ++k;
                continue;
            }
        }
        AppendUtf8(out, (u >= 0xD800 && u <= 0xDFFF) ? kReplacement : static_cast<char32_t>(u));
    }
    if (bytes.size() % 2 != 0) AppendUtf8(out, kReplacement);  // half a code unit at the end
    return out;
}

std::string StringExtensions::EncodeBase64Bytes(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    // Rounds up to whole groups of three bytes, each giving four characters: 4 bytes reserve (4 +
    // 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    const size_t rest = bytes.size() - i;
    // The missing bytes count as zero bits and '=' fills the group up to four characters. The two
    // bytes 41 00 give the sextets 16, 16 and 0, so the text is "QQA=".
    if (rest == 1) {
        const unsigned v = bytes[i] << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        const unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

// Blanks and line breaks are ignored, so wrapped text decodes too. On failure the result is
// nullopt and error, if given, gets the reason; on success error is left as it was. Empty input is
// valid and gives an empty vector, so test the optional and not the size.
std::optional<std::vector<std::uint8_t>> StringExtensions::DecodeBase64Bytes(std::string_view base64,
                                                                              std::string* error) {
    auto fail = [&](const char* why) -> std::optional<std::vector<std::uint8_t>> {
        if (error) *error = std::string("The input is not a valid Base64 text: ") + why;
        return std::nullopt;
    };
    std::string clean;
    clean.reserve(base64.size());
    for (char c : base64)
        if (!IsBase64Blank(c)) clean += c;
    // Measured after the blanks are gone, so line breaks do not upset the count.
    if (clean.size() % 4 != 0) return fail("its length is not a multiple of 4.");

    // Counting stops at three, which is enough to tell that there are too many.
    size_t padding = 0;
    while (padding < clean.size() && padding < 3 && clean[clean.size() - 1 - padding] == '=') ++padding;
    if (padding > 2) return fail("more than two padding characters.");

    std::vector<std::uint8_t> out;
    out.reserve(clean.size() / 4 * 3);
    const size_t dataChars = clean.size() - padding;
    // acc is a bit queue and bits tells how many of its low bits are still unused, at most 12
    // after a character is added. Older bits are simply shifted out at the top, and the mask on
    // output hides them.
    unsigned acc = 0;
    int bits = 0;
    for (size_t i = 0; i < dataChars; ++i) {
        const int s = SextetOf(clean[i]);
        if (s < 0) return fail(clean[i] == '=' ? "a padding character before the end." : "a character outside the alphabet.");
        acc = (acc << 6) | static_cast<unsigned>(s);
        bits += 6;
        // A byte is taken as soon as eight bits are there. "QQA=" has three data characters, 18
        // bits: two bytes come out and the last 2 bits are dropped.
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>((acc >> bits) & 0xFF));
        }
    }
    return out;
}

// The bytes encoded are UTF-16LE, so "A" gives "QQA=" and not the "QQ==" of its UTF-8 form.
// Whoever reads the text elsewhere must decode it as UTF-16LE as well.
std::string StringExtensions::EncodeToBase64(std::string_view txt) { return EncodeBase64Bytes(Utf8ToUtf16LE(txt)); }

// Fails only for bad Base64. Bytes that are not proper UTF-16, an odd count included, still give
// text, with U+FFFD in the bad places.
std::optional<std::string> StringExtensions::DecodeFromBase64(std::string_view base64, std::string* error) {
    auto bytes = DecodeBase64Bytes(base64, error);
    if (!bytes) return std::nullopt;
    return Utf16LEToUtf8(*bytes);
}


// A round trip through UTF-16: well-formed text comes back unchanged, and ill-formed sequences
// come back as U+FFFD.
std::string StringExtensions::Unicode(std::string_view o) { return Utf16LEToUtf8(Utf8ToUtf16LE(o)); }

// Calls back once per code point and leaves out those for which it returns nullopt. Without a
// callback the text is returned byte for byte; with one, ill-formed sequences reach it as U+FFFD.
std::string StringExtensions::ReplaceChar(std::string_view value, const CharReplacer& callback) {
    if (!callback) return std::string(value);
    std::vector<char32_t> chars;
    for (size_t i = 0; i < value.size();) chars.push_back(NextCodePoint(value, i));
    std::vector<std::optional<char32_t>> replaced(chars.size());
    // Runs from the last character to the first, which a callback with state will notice. Results
    // are stored by index, so the output keeps the order of the text. The test k-- > 0 lets an
    // unsigned counter stop after index 0.
    for (size_t k = chars.size(); k-- > 0;) replaced[k] = callback(chars[k]);
    std::string out;
    out.reserve(value.size());
    for (const auto& c : replaced)
        if (c) AppendUtf8(out, *c);
    return out;
}

std::string StringExtensions::Join(std::span<const std::string> array, std::string_view delemiter) {
    std::string out;
    for (size_t i = 0; i < array.size(); ++i) {
        if (i) out += delemiter;
        out += array[i];
    }
    return out;
}

// ---- MD5 (RFC 1321)

namespace {

// Left rotation for each of the 64 steps: four rounds of 16, each repeating its own four amounts.
constexpr std::array<int, 64> kMd5Shift = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                           5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                           4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                           6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

// Entry i is the whole part of |sin(i + 1)| * 2^32, with the angle in radians; the first is
// 0xd76aa478. The local static is built on the first call, and the language makes that
// initialisation thread-safe.
const std::array<uint32_t, 64>& Md5Constants() {
    static const std::array<uint32_t, 64> k = [] {
        std::array<uint32_t, 64> t{};
        for (size_t i = 0; i < t.size(); ++i)
            t[i] = static_cast<uint32_t>(std::floor(std::fabs(std::sin(static_cast<double>(i + 1))) * 4294967296.0));
        return t;
    }();
    return k;
}

// c must be from 1 to 31, since a shift by 32 is undefined for a 32-bit value; kMd5Shift stays
// between 4 and 23.
uint32_t RotateLeft(uint32_t x, int c) { return (x << c) | (x >> (32 - c)); }

// Mixes one 64-byte block into h, so blocks must come in message order. The sums are meant to wrap
// at 32 bits, which unsigned arithmetic guarantees.
void Md5Block(std::array<uint32_t, 4>& h, const unsigned char* block) {
    const auto& k = Md5Constants();
    uint32_t m[16];
    // Words are put together byte by byte, lowest first, so the digest does not depend on the
    // machine's byte order or on the alignment of block.
    for (int i = 0; i < 16; ++i)
        m[i] = static_cast<uint32_t>(block[4 * i]) | (static_cast<uint32_t>(block[4 * i + 1]) << 8) |
               (static_cast<uint32_t>(block[4 * i + 2]) << 16) | (static_cast<uint32_t>(block[4 * i + 3]) << 24);
    uint32_t a = h[0], b = h[1], c = h[2], d = h[3];
    for (int i = 0; i < 64; ++i) {
        uint32_t f;
        int g;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (d & b) | (~d & c);
            // Each round reads the 16 words in another order: this one starts with word (5 * 16 +
            // 1) % 16 = 1, the third with (3 * 32 + 5) % 16 = 5 and the last with 0.
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        // f must take in a before the registers move on, and b is changed last because c needs its
        // old value.
        f += a + k[static_cast<size_t>(i)] + m[g];
        a = d;
        d = c;
        c = b;
        b += RotateLeft(f, kMd5Shift[static_cast<size_t>(i)]);
    }
    h[0] += a;
    h[1] += b;
    h[2] += c;
    h[3] += d;
}

}  // namespace

std::string StringExtensions::Md5Sum(std::string_view strToEncrypt) {
    std::array<uint32_t, 4> h = {0x67452301u, 0xefcdab89u, 0x98badcfeu, 0x10325476u};
    const auto* bytes = reinterpret_cast<const unsigned char*>(strToEncrypt.data());
    const size_t size = strToEncrypt.size();
    size_t pos = 0;
    for (; pos + 64 <= size; pos += 64) Md5Block(h, bytes + pos);

    // The rest, the 0x80 marker, zeros and the bit length fill one or two final blocks.
    unsigned char tail[128] = {};
    // From 0 to 63 bytes are left. With 0 the tail is still hashed, as the marker and the length
    // belong to every message.
    const size_t rest = size - pos;
    for (size_t i = 0; i < rest; ++i) tail[i] = bytes[pos + i];
    tail[rest] = 0x80;
    // The marker takes one byte and the length eight, so 55 left-over bytes just fill one block
    // (55 + 1 + 8 = 64) and 56 need a second.
    const size_t tailSize = rest < 56 ? 64 : 128;
    const uint64_t bits = static_cast<uint64_t>(size) * 8;
    // The length is in bits, lowest byte first, in the last eight bytes: a 3-byte text has 24
    // bits, so the first of them is 0x18 and the others are 0.
    for (int i = 0; i < 8; ++i) tail[tailSize - 8 + static_cast<size_t>(i)] = static_cast<unsigned char>(bits >> (8 * i));
    Md5Block(h, tail);
    if (tailSize == 128) Md5Block(h, tail + 64);

    static const char* kHex = "0123456789abcdef";
    std::string out;
    out.reserve(32);
    for (uint32_t word : h)
        for (int i = 0; i < 4; ++i) {
            // Each word is written lowest byte first, as the digest format wants; printing the
            // words as plain hex numbers would reverse every group of four bytes.
            const auto byte = static_cast<unsigned char>(word >> (8 * i));
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    return out;
}

// ---- record dumps

namespace {

// Base for visitors that only read the fields: every kind is a no-op unless overridden.
class FieldReaderBase : public engine::FieldVisitor {
public:
    // False, unlike in RowReader: the visitors built on this class take values out of the record
    // and do not assign to its fields.
    bool reading() const override { return false; }
    void Field(const char*, bool&) override {}
    void Field(const char*, int&) override {}
    void Field(const char*, long long&) override {}
    void Field(const char*, float&) override {}
    void Field(const char*, double&) override {}
    void Field(const char*, std::string&) override {}
    void Field(const char*, engine::Vector2&) override {}
    void Field(const char*, engine::Vector3&) override {}
    void Field(const char*, engine::Vector4&) override {}
    void Field(const char*, engine::Quaternion&) override {}
    void Field(const char*, engine::Color&) override {}
    void Field(const char*, engine::Rect&) override {}
    void Field(const char*, nlohmann::ordered_json&) override {}
    using engine::FieldVisitor::Field;

protected:
    void EnumField(const char*, long long&, std::type_index) override {}
    void ObjectRefField(const char*, std::function<void(engine::GameObject*)>,
                        std::function<engine::GameObject*()>) override {}
    void ComponentRefField(const char*, std::type_index, std::function<bool(engine::Component*)>,
                           std::function<engine::Component*()>) override {}
    void AssetField(const char*, std::type_index, std::function<bool(std::shared_ptr<engine::Asset>)>,
                    std::function<std::shared_ptr<engine::Asset>()>) override {}
    void RecordField(const char*, std::function<void(engine::FieldVisitor&)>) override {}
    void ListField(const char*, std::function<size_t()>, std::function<void(size_t)>,
                   std::function<void(engine::FieldVisitor&, size_t)>) override {}
};

// Writes flags, ints, floats, doubles and strings as members of out, which it holds by reference.
// Other kinds, such as long long, enums, vectors, records and lists, fall to the empty base
// methods and leave no key.
class JsonClassWriter final : public FieldReaderBase {
public:
    explicit JsonClassWriter(nlohmann::ordered_json& out) : out_(out) {}
    void Field(const char* name, bool& v) override { out_[name] = v; }
    void Field(const char* name, int& v) override { out_[name] = v; }
    void Field(const char* name, float& v) override {
        // The float's own shortest text, so 1.2f is written 1.2 rather than 1.2000000476837158.
        double d = v;
        // Infinity and NaN skip the way through text and keep the plain conversion to double.
        if (std::isfinite(v)) engine::TryParseDouble(engine::ToString(v, "R"), d);
        out_[name] = d;
    }
    void Field(const char* name, double& v) override { out_[name] = v; }
    void Field(const char* name, std::string& v) override {
        // An empty string, or the text "null", leaves its key out. RowReader reads a missing
        // member as empty text, so the empty string survives a round trip, while "null" comes back
        // empty.
        if (!v.empty() && v != "null") out_[name] = v;
    }
    using FieldReaderBase::Field;

private:
    nlohmann::ordered_json& out_;
};

std::string Tuple(std::initializer_list<float> parts) {
    std::string out = "(";
    bool first = true;
    for (float p : parts) {
        if (!first) out += ", ";
        out += engine::ToString(p);
        first = false;
    }
    return out + ")";
}

// Collects (name, value text) of every field; nested records and lists become one text.
class TextCollector final : public FieldReaderBase {
public:
    // A list of pairs rather than a map, so the fields stay in the order in which they were
    // visited and a repeated name is kept.
    std::vector<std::pair<std::string, std::string>> items;

    void Field(const char* n, bool& v) override { Add(n, engine::ToString(v)); }
    void Field(const char* n, int& v) override { Add(n, engine::ToString(v)); }
    void Field(const char* n, long long& v) override { Add(n, engine::ToString(static_cast<int64_t>(v))); }
    void Field(const char* n, float& v) override { Add(n, engine::ToString(v)); }
    void Field(const char* n, double& v) override { Add(n, engine::ToString(v)); }
    void Field(const char* n, std::string& v) override { Add(n, v); }
    void Field(const char* n, engine::Vector2& v) override { Add(n, Tuple({v.x, v.y})); }
    void Field(const char* n, engine::Vector3& v) override { Add(n, Tuple({v.x, v.y, v.z})); }
    void Field(const char* n, engine::Vector4& v) override { Add(n, Tuple({v.x, v.y, v.z, v.w})); }
    void Field(const char* n, engine::Quaternion& v) override { Add(n, Tuple({v.x, v.y, v.z, v.w})); }
    void Field(const char* n, engine::Color& v) override { Add(n, Tuple({v.r, v.g, v.b, v.a})); }
    void Field(const char* n, engine::Rect& v) override { Add(n, Tuple({v.x, v.y, v.width, v.height})); }
    void Field(const char* n, nlohmann::ordered_json& v) override { Add(n, v.dump()); }
    using FieldReaderBase::Field;

protected:
    void EnumField(const char* n, long long& raw, std::type_index type) override {
        const engine::EnumNames* names = engine::FindEnumNames(type);
        // Falls back to the number when the type has no registered names or this value has none,
        // for instance a combination of flags.
        const std::string* name = names ? names->NameOf(raw) : nullptr;
        Add(n, name ? *name : engine::ToString(static_cast<int64_t>(raw)));
    }
    // Missing references and assets print as empty text.
    void ObjectRefField(const char* n, std::function<void(engine::GameObject*)>,
                        std::function<engine::GameObject*()> get) override {
        engine::GameObject* go = get();
        Add(n, go ? go->name() : std::string());
    }
    void ComponentRefField(const char* n, std::type_index, std::function<bool(engine::Component*)>,
                           std::function<engine::Component*()> get) override {
        engine::Component* c = get();
        // Prints the name of the object that carries the component, not the component's type; a
        // component without an object prints as empty text.
        Add(n, c && c->gameObject() ? c->gameObject()->name() : std::string());
    }
    void AssetField(const char* n, std::type_index, std::function<bool(std::shared_ptr<engine::Asset>)>,
                    std::function<std::shared_ptr<engine::Asset>()> get) override {
        auto a = get();
        Add(n, a ? a->resourcePath() : std::string());
    }
    // A fresh collector visits the nested record, so its fields do not mix with the outer ones;
    // two fields become "{a:1, b:2}" under the record's own name. Records inside it nest the same
    // way.
    void RecordField(const char* n, std::function<void(engine::FieldVisitor&)> visit) override {
        TextCollector inner;
        visit(inner);
        std::string text = "{";
        for (size_t i = 0; i < inner.items.size(); ++i) {
            if (i) text += ", ";
            text += inner.items[i].first + ":" + inner.items[i].second;
        }
        Add(n, text + "}");
    }
    void ListField(const char* n, std::function<size_t()> size, std::function<void(size_t)>,
                   std::function<void(engine::FieldVisitor&, size_t)> element) override {
        std::string text = "[";
        const size_t count = size();
        for (size_t i = 0; i < count; ++i) {
            TextCollector one;
            element(one, i);
            if (i) text += ", ";
            // Only the element's first value is used and its name is dropped. An element that
            // yields nothing still gets its separator, so positions can be counted: "[x, , z]".
            if (!one.items.empty()) text += one.items.front().second;
        }
        Add(n, text + "]");
    }

private:
    void Add(const char* name, std::string text) { items.emplace_back(name, std::move(text)); }
};

}  // namespace

nlohmann::ordered_json StringExtensions::EncodeFields(const Reflector& reflect) {
    // Starts as an object on purpose: a default JSON value is null, and a record with nothing to
    // write should give {}.
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    JsonClassWriter writer(out);
    if (reflect) reflect(writer);
    return out;
}

// The given heading comes first, then one "name:value" line per field, each ended by a line break.
// Values are not escaped, so a string holding a line break spreads over several lines; the result
// is for reading, not for parsing back.
std::string StringExtensions::FieldsToString(std::string_view objectText, const Reflector& reflect) {
    TextCollector fields;
    if (reflect) reflect(fields);
    std::string out(objectText);
    out += '\n';
    for (const auto& [name, text] : fields.items) out += name + ":" + text + "\n";
    return out;
}

std::string StringExtensions::TypeText(const std::type_info& type) { return FullTypeName(std::type_index(type)); }

}  // namespace Korvane::Util
