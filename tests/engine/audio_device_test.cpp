// Opening the sound device where there is none: the one warning of the game's log, and nothing
// from the system's sound library on the standard error stream.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace {

using namespace engine;

// Runs `fn` with the process's standard error going to a file; returns what was written there.
template <class Fn>
std::string CaptureStderr(Fn fn) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("ashgrove_stderr_" + std::to_string(::getpid()) + ".txt"))
                                 .string();
    std::fflush(stderr);
    const int saved = ::dup(2);
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(file, 2);
    ::close(file);
    fn();
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    std::string text;
    ReadFile(path, text);
    std::filesystem::remove(path);
    return text;
}

TEST(AudioDeviceTest, NoSoundCardGivesOneWarningAndNoLibraryNoise) {
    std::vector<std::string> lines;
    const int hook = Debug::AddLogHook([&](const std::string& t, const std::string&, LogType type) {
        lines.push_back(Debug::FormatLine(type, t));
    });
    // The system's sound library looking for a card that is not there, as on a machine without one.
    ::setenv("SDL_AUDIODRIVER", "alsa", 1);
    ::setenv("ALSA_CARD", "ashgrove-no-such-card", 1);
    bool open = true;
    const std::string err = CaptureStderr([&] { open = Audio::OpenDevice(); });
    ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("ALSA_CARD");
    Debug::RemoveLogHook(hook);
    Audio::Shutdown();

    EXPECT_FALSE(open);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("[W] Audio: no sound device (", 0), 0u) << lines[0];
    // The terminal shows that line (the log is not on standard output here), and nothing else.
    ASSERT_FALSE(Debug::StdoutEnabled());
    EXPECT_EQ(err, lines[0] + "\n");
}

}  // namespace
