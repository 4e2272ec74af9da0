/*
 * Learns the format and length of a WAV or Ogg Vorbis byte buffer from its headers, without
 * decoding samples, and builds 16-bit PCM WAV files in memory. ParseSoundFile picks a parser by
 * the first four bytes; each parser resets the output once those match, fills it as it reads and
 * reports a reason through Fail. After a false return the output may therefore hold partial
 * values.
 */
#include "engine/audio/Wav.h"

#include <cstring>

namespace engine {

namespace {
// Little-endian on any host. Each byte goes through uint8_t first, or a char above 0x7F could be
// sign-extended into the higher bytes. There is no bounds check: the caller must have at + 4
// bytes.
uint32_t Le32(std::string_view b, size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t Le16(std::string_view b, size_t at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }
uint64_t Le64(std::string_view b, size_t at) { return uint64_t(Le32(b, at)) | uint64_t(Le32(b, at + 4)) << 32; }

// Returns false so that a parser can set the reason and leave in one statement. A null error is
// allowed.
bool Fail(std::string* error, const char* why) {
    if (error) *error = why;
    return false;
}

void Put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put16(std::string& s, uint16_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
}
}  // namespace

bool ParseWav(std::string_view b, SoundFileInfo& out, std::string* error) {
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") return Fail(error, "not a WAVE file");
    size_t at = 12;
    bool haveFmt = false;
    int blockAlign = 0;
    out = SoundFileInfo{};
    while (at + 8 <= b.size()) {
        std::string_view id = b.substr(at, 4);
        uint64_t size = Le32(b, at + 4);
        size_t body = at + 8;
        if (id == "fmt ") {
            if (size < 16 || body + 16 > b.size()) return Fail(error, "truncated fmt chunk");
            uint16_t format = Le16(b, body);
            if (format == 0xFFFE && size >= 26) format = Le16(b, body + 24);  // extensible: sub-format
            if (format != 1 && format != 3) return Fail(error, "not PCM or float samples");
            out.channels = Le16(b, body + 2);
            out.sampleRate = static_cast<int>(Le32(b, body + 4));
            blockAlign = Le16(b, body + 12);
            out.bitsPerSample = Le16(b, body + 14);
            // A sample rate above the int range has turned negative in the cast and is refused
            // here too.
            if (out.channels <= 0 || out.sampleRate <= 0 || out.bitsPerSample <= 0)
                return Fail(error, "bad format values");
            // Bytes per sample round up: 2 channels of 12 bits give 2 * 2 = 4 bytes per frame. The
            // result is at least 1, so the division for frames cannot hit zero.
            if (blockAlign <= 0) blockAlign = out.channels * ((out.bitsPerSample + 7) / 8);
            haveFmt = true;
        } else if (id == "data") {
            if (!haveFmt) return Fail(error, "data before fmt");
            // A streaming writer may leave the size unset or too large: use what is there.
            uint64_t avail = b.size() - body;
            if (size > avail || size == 0xFFFFFFFFu) size = avail;
            // A partial last frame is dropped: 10 bytes at 4 per frame count as 2 frames.
            out.frames = static_cast<long long>(size / static_cast<uint64_t>(blockAlign));
            return true;
        }
        // A 5-byte chunk advances by 8 + 5 + 1 = 14 bytes.
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    return Fail(error, haveFmt ? "no data chunk" : "no fmt chunk");
}

bool ParseOggVorbis(std::string_view b, SoundFileInfo& out, std::string* error) {
    if (b.size() < 27 || b.substr(0, 4) != "OggS") return Fail(error, "not an Ogg file");
    out = SoundFileInfo{};
    // First page: one segment table, then the identification packet "\x01vorbis".
    const size_t segments = uint8_t(b[26]);
    // The table has one byte per segment, so with 1 segment the packet starts at offset 28.
    const size_t packet = 27 + segments;
    if (packet + 16 > b.size() || b[packet] != 1 || b.substr(packet + 1, 6) != "vorbis")
        return Fail(error, "not a Vorbis stream");
    // The type byte, "vorbis" and a 4-byte version come before the channel count: 1 + 6 + 4 = 11.
    out.channels = uint8_t(b[packet + 11]);
    out.sampleRate = static_cast<int>(Le32(b, packet + 12));
    if (out.channels <= 0 || out.sampleRate <= 0) return Fail(error, "bad Vorbis header");
    // The last page carries the total sample count.
    for (size_t at = b.size() >= 27 ? b.size() - 27 : 0;; --at) {
        if (b.compare(at, 4, "OggS") == 0 && at + 14 <= b.size()) {
            out.frames = static_cast<long long>(Le64(b, at + 6));
            return true;
        }
        if (at == 0) break;
    }
    return Fail(error, "no final page");
}

bool ParseSoundFile(std::string_view b, SoundFileInfo& out, std::string* error) {
    if (b.substr(0, 4) == "RIFF") return ParseWav(b, out, error);
    if (b.substr(0, 4) == "OggS") return ParseOggVorbis(b, out, error);
    return Fail(error, "unknown sound format");
}

std::string EncodeWav16(const std::vector<int16_t>& samples, int sampleRate, int channels) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string s;
    s.reserve(44 + dataBytes);
    s += "RIFF";
    // Counts what follows this field besides the samples: 4 for "WAVE", 24 for the fmt chunk and 8
    // for the data chunk's head.
    Put32(s, 36 + dataBytes);
    s += "WAVEfmt ";
    Put32(s, 16);
    Put16(s, 1);
    Put16(s, static_cast<uint16_t>(channels));
    Put32(s, static_cast<uint32_t>(sampleRate));
    Put32(s, static_cast<uint32_t>(sampleRate * channels * 2));
    Put16(s, static_cast<uint16_t>(channels * 2));
    Put16(s, 16);
    s += "data";
    Put32(s, dataBytes);
    for (int16_t v : samples) Put16(s, static_cast<uint16_t>(v));
    return s;
}

}  // namespace engine
