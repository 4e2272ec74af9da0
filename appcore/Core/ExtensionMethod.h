#pragma once
// The text encoding of the save files: Base64 (RFC 4648, "=" padding, no line breaks) of the
// text's UTF-16LE bytes, without a byte-order mark. Texts are UTF-8 on our side.
// The implementation is shared with Korvane::Util::StringExtensions.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Korvane::Core {

class ExtensionMethod {
public:
    // Base64 of the UTF-16LE bytes of txt. Ill-formed UTF-8 in txt becomes U+FFFD.
    static std::string EncodeToBase64(std::string_view txt);
    // The UTF-16LE decoding of the bytes that base64 encodes, as UTF-8. Blanks, tabs and line
    // breaks are skipped. None when base64 is not valid Base64 (error, when given, says why).
    // A trailing odd byte and unpaired surrogates decode as U+FFFD.
    static std::optional<std::string> DecodeFromBase64(std::string_view base64, std::string* error = nullptr);

    // The two halves, for the byte-level callers and the tests.
    static std::string EncodeBase64Bytes(const std::vector<std::uint8_t>& bytes);
    static std::optional<std::vector<std::uint8_t>> DecodeBase64Bytes(std::string_view base64,
                                                                      std::string* error = nullptr);
    static std::vector<std::uint8_t> Utf8ToUtf16LE(std::string_view utf8);
    static std::string Utf16LEToUtf8(const std::vector<std::uint8_t>& bytes);
};

}  // namespace Korvane::Core
