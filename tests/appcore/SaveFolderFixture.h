#pragma once
// A fresh data folder per test, the log captured, and the clock standing still.

#include "appcore/BuildTools/BuildSetting.h"
#include "appcore/Core/ExtensionMethod.h"
#include "engine/core/Clock.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

namespace ashgrove_test {

struct LogLine {
    engine::LogType type;
    std::string text;
};

class SaveFolderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("ashgrove-save-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dir);
        engine::Paths::SetPersistentDataPath(dir.string());
        engine::Paths::PersistentDataPath();
        engine::PlayerPrefs::Reload();
        engine::Clock::SetFixed(engine::DateTime(2026, 12, 18, 2, 53, 41));
        hook = engine::Debug::AddLogHook([this](const std::string& text, const std::string&, engine::LogType type) {
            lines.push_back({type, text});
        });
    }
    void TearDown() override {
        Korvane::BuildTools::BuildSetting::Release();
        engine::Debug::RemoveLogHook(hook);
        engine::Clock::UseSystemTime();
        engine::Paths::SetPersistentDataPath("");
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    std::string In(const std::string& storedName) const { return (dir / storedName).string(); }
    // Makes the run a development build through the data folder's local settings (the shipped
    // settings are a release build); the settings asset is read again on its next use.
    void UseDevelopmentBuild() const;
    std::vector<std::string> Listing() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string Raw(const std::string& storedName) const {
        std::string s;
        EXPECT_TRUE(engine::ReadFile(In(storedName), s)) << storedName;
        return s;
    }
    // The text of a file written with name and content encoded.
    std::string Decoded(const std::string& plainName) const {
        const auto text = Korvane::Core::ExtensionMethod::DecodeFromBase64(
            Raw(Korvane::Core::ExtensionMethod::EncodeToBase64(plainName)));
        EXPECT_TRUE(text.has_value()) << plainName;
        return text.value_or("");
    }
    void WriteRaw(const std::string& storedName, const std::string& content) const {
        ASSERT_TRUE(engine::WriteFileAtomic(In(storedName), content));
    }
    void WriteEncoded(const std::string& plainName, const std::string& text) const {
        WriteRaw(Korvane::Core::ExtensionMethod::EncodeToBase64(plainName),
                 Korvane::Core::ExtensionMethod::EncodeToBase64(text));
    }
    // Writes fail while the data folder is gone (the engine creates it only once per path).
    void RemoveFolder() const { std::filesystem::remove_all(dir); }
    void RestoreFolder() const { std::filesystem::create_directories(dir); }

    size_t Count(engine::LogType type, const std::string& prefix = "") const {
        return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const LogLine& l) {
            return l.type == type && l.text.rfind(prefix, 0) == 0;
        }));
    }
    bool Logged(const std::string& exact) const {
        return std::any_of(lines.begin(), lines.end(), [&](const LogLine& l) { return l.text == exact; });
    }

    std::filesystem::path dir;
    std::vector<LogLine> lines;
    int hook = 0;
};

inline void SaveFolderFixture::UseDevelopmentBuild() const {
    std::ofstream(dir / "settings.json") << R"({"_dev": true})";
    Korvane::BuildTools::BuildSetting::Release();
}

}  // namespace ashgrove_test
