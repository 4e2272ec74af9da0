/*
 * Builds audio clips from bytes, files, resource paths or plain sizes, and registers the .wav and
 * .ogg loader with the resource system. The loading routes meet in FromBytes, which parses the
 * format but leaves decoding to the backend. Failure is a null pointer, and the file and resource
 * routes also log it.
 */
#include "engine/audio/AudioClip.h"
#include "engine/resources/Resources.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace engine {

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::string bytes, std::string name, std::string* error) {
    SoundFileInfo info;
    if (!ParseSoundFile(bytes, info, error)) return nullptr;
    auto clip = std::make_shared<AudioClip>();
    clip->SetName(std::move(name));
    clip->data_ = std::move(bytes);
    clip->info_ = info;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& path) {
    std::string bytes;
    if (!ReadFile(path, bytes)) {
        Debug::LogError("AudioClip: cannot read " + path);
        return nullptr;
    }
    // The folder goes first, so a dot in a folder name cannot cut the name short: "a.b/tap.wav"
    // becomes "tap.wav", then "tap".
    std::string name = path;
    if (auto slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
    if (auto dot = name.find_last_of('.'); dot != std::string::npos) name = name.substr(0, dot);
    std::string error;
    auto clip = FromBytes(std::move(bytes), name, &error);
    if (!clip) Debug::LogError("AudioClip: " + path + ": " + error);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadResource(const std::string& resourcePath) {
    // The path is tried as given, then with .wav, then with .ogg. The first file that exists
    // decides: if it fails to load, the result is null and the other endings are not tried.
    for (const char* ext : {"", ".wav", ".ogg"}) {
        std::string path = JoinPath(Paths::ResourcePath(), resourcePath + ext);
        if (!IsInsideFolder(Paths::ResourcePath(), path) || !FileExists(path)) continue;
        auto clip = LoadFile(path);
        if (clip) clip->SetResourcePath(resourcePath);
        return clip;
    }
    Debug::LogWarning("AudioClip: no sound at resource path " + resourcePath);
    return nullptr;
}

// Only the format is filled in; with data_ left empty, the SDL backend finds nothing to decode and
// returns voice 0. A negative length becomes 0.
std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int lengthSamples, int channels, int frequency) {
    auto clip = std::make_shared<AudioClip>();
    clip->SetName(std::move(name));
    clip->info_.frames = lengthSamples < 0 ? 0 : lengthSamples;
    clip->info_.channels = channels;
    clip->info_.sampleRate = frequency;
    clip->info_.bitsPerSample = 16;
    return clip;
}

}  // namespace engine

namespace engine {
namespace {
// Clips load through engine::Resources like every other asset.
const bool kClipLoaderRegistered = RegisterAssetLoader<AudioClip>(
    {".wav", ".ogg"}, [](const std::string& fullPath, const std::string& resourcePath) {
        // LoadFile knows only the full path, so the resource path is added here.
        auto clip = AudioClip::LoadFile(fullPath);
        if (clip) clip->SetResourcePath(resourcePath);
        return clip;
    });
}  // namespace
}  // namespace engine
