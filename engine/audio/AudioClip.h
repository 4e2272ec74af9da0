#pragma once
// A short sound: the file's bytes and its format. Backends decode it when it is first played.
#include <memory>
#include <string>

#include "engine/audio/Wav.h"
#include "engine/resources/Reflect.h"

namespace engine {

class AudioClip : public Asset {
public:
    AudioClip() = default;

    // A .wav or .ogg file; null (and an error logged) when it cannot be read.
    static std::shared_ptr<AudioClip> LoadFile(const std::string& path);
    // A resource path without extension under the resource folder ("sounds/tap" finds
    // sounds/tap.wav or sounds/tap.ogg); null (logged) when missing.
    static std::shared_ptr<AudioClip> LoadResource(const std::string& resourcePath);
    // File bytes already in memory; null (with the reason in `error`) when not a sound file.
    static std::shared_ptr<AudioClip> FromBytes(std::string bytes, std::string name, std::string* error = nullptr);
    // A silent clip of a given size (no data: it keeps time but makes no sound).
    static std::shared_ptr<AudioClip> Create(std::string name, int lengthSamples, int channels, int frequency);

    float length() const { return info_.length(); }
    int samples() const { return static_cast<int>(info_.frames); }
    int channels() const { return info_.channels; }
    int frequency() const { return info_.sampleRate; }
    const std::string& data() const { return data_; }

    // Backend-decoded form, owned here so it goes with the clip.
    struct Decoded {
        int owner = 0;  // the backend instance that made it
        std::shared_ptr<void> handle;
    };
    Decoded& decoded() const { return decoded_; }

private:
    std::string data_;
    SoundFileInfo info_;
    mutable Decoded decoded_;
};

}  // namespace engine
