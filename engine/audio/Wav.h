#pragma once
// Reading the format and length of short sound files, and writing 16-bit PCM WAVs.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct SoundFileInfo {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;  // 0 for compressed formats
    long long frames = 0;   // samples per channel
    float length() const { return sampleRate > 0 ? static_cast<float>(double(frames) / sampleRate) : 0.0f; }
};

// RIFF/WAVE with PCM, float or extensible format. False with a reason when it is not one.
bool ParseWav(std::string_view bytes, SoundFileInfo& out, std::string* error = nullptr);
// Ogg Vorbis: rate from the identification header, length from the last page's granule position.
bool ParseOggVorbis(std::string_view bytes, SoundFileInfo& out, std::string* error = nullptr);
// By content (RIFF or OggS).
bool ParseSoundFile(std::string_view bytes, SoundFileInfo& out, std::string* error = nullptr);

// Interleaved 16-bit samples as a WAV file.
std::string EncodeWav16(const std::vector<int16_t>& interleaved, int sampleRate, int channels);

}  // namespace engine
