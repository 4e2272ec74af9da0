#pragma once
// What the fuzz targets share: a data folder of their own (in memory where the machine has one),
// the shipped resources and sheets, and a way to lay an input down as one of the game's files.
// The first byte of an input picks what it is fed to; the rest is the file's content.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

#include "appcore/Core/ExtensionMethod.h"
#include "appcore/Core/FileSaveUtil.h"
#include "appcore/Statics/DataBase.h"
#include "appcore/Statics/Helper.h"
#include "appcore/Statics/Parser.h"
#include "engine/core/Clock.h"
#include "engine/core/Files.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/resources/Resources.h"

namespace fuzz {

inline const std::string& DataFolder() {
    static const std::string folder = [] {
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
        const std::string f = (base / ("ashgrove-fuzz-" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(f);
        engine::Paths::SetPersistentDataPath(f);
        engine::Paths::SetResourcePath(ASHGROVE_RESOURCE_DIR);
        engine::Clock::SetFixed(engine::DateTime(2026, 12, 22, 8, 0, 0));
        return f;
    }();
    return folder;
}

// The shipped sheets, loaded once.
inline void LoadShippedSheets() {
    static const bool loaded = [] {
        DataFolder();
        Korvane::Statics::Helper::Init(
            Korvane::Statics::IParser::Create(Korvane::Statics::Parser::RegisteredName));
        const bool ok = Korvane::Statics::Helper::LoadFromResources();
        Korvane::Statics::DataBase::SetInitialized();
        return ok;
    }();
    (void)loaded;
}

// Empties the data folder: every input starts from a fresh install.
inline void ClearFolder() {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(DataFolder(), ec)) std::filesystem::remove_all(e.path(), ec);
    engine::PlayerPrefs::Reload();
}

// Lays `content` down as the file store's file `name` (name encoded): as the game writes it
// (content encoded) when `encode`, else the bytes as they are (what a damaged disk leaves).
inline void PutSaveFile(std::string_view name, std::string_view content, bool encode) {
    const std::string bytes = encode ? Korvane::Core::ExtensionMethod::EncodeToBase64(content) : std::string(content);
    std::ofstream(Korvane::Core::FileSaveUtil::PathOf(name, true), std::ios::binary) << bytes;
}

// A plain file of the data folder (prefs.json, settings.json).
inline std::string PutPlainFile(std::string_view name, std::string_view content) {
    const std::string path = engine::JoinPath(DataFolder(), std::string(name));
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

struct Input {
    uint8_t pick = 0;
    std::string_view text;
    bool encode = true;
};

inline bool Split(const uint8_t* data, size_t size, Input& in) {
    if (size == 0) return false;
    in.pick = data[0];
    in.encode = (data[0] & 0x80) == 0;
    in.text = std::string_view(reinterpret_cast<const char*>(data + 1), size - 1);
    return true;
}

}  // namespace fuzz
