// Sound files, clips, sources on the null and SDL_mixer backends, and the haptics stand-in.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Haptics.h"
#include "engine/audio/Wav.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/runtime/FrameLoop.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Checks sound from raw file bytes up to playing sources, using WAV and Ogg data built in memory.
// The parser tests call ParseWav and ParseSoundFile directly; the AudioTest fixture gives each
// source test a fresh world, a loaded scene and the null backend, and sound time then moves only
// as FrameLoop is stepped. The backend, the lists of recent plays and pulses, and the log hooks
// are shared by the whole process, so tests clear or remove what they use.
std::string Tone(float seconds, int rate, int channels) {
    std::vector<int16_t> s(static_cast<size_t>(seconds * rate) * static_cast<size_t>(channels));
    // The index divided by the channel count is the frame number, so samples 0 and 1 of a stereo
    // tone both belong to frame 0 and get the same value.
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<int16_t>(8000 * std::sin(double(i / static_cast<size_t>(channels)) * 0.05));
    return EncodeWav16(s, rate, channels);
}

// Overwrites four bytes in place, lowest byte first as RIFF stores its sizes; the string must
// already reach at + 4.
void Put32(std::string& s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

TEST(WavTest, LengthFromTheFormatAndDataChunks) {
    struct Case {
        float seconds;
        int rate, channels;
    };
    // Seconds times rate is a whole number of frames in each case (0.5 * 22050 = 11025). The
    // stereo case catches a length that forgets to divide by the channels.
    for (Case c : {Case{0.5f, 22050, 1}, Case{0.25f, 44100, 2}, Case{1.0f, 8000, 1}}) {
        SoundFileInfo info;
        ASSERT_TRUE(ParseWav(Tone(c.seconds, c.rate, c.channels), info));
        EXPECT_EQ(info.sampleRate, c.rate);
        EXPECT_EQ(info.channels, c.channels);
        EXPECT_EQ(info.bitsPerSample, 16);
        EXPECT_FLOAT_EQ(info.length(), c.seconds);
    }
}

TEST(WavTest, SkipsOddSizedChunksAndTrustsOnlyTheBytesThere) {
    std::string wav = Tone(0.5f, 8000, 1);
    // A LIST chunk of odd size (padded) between fmt and data.
    std::string list = std::string("LIST") + std::string(4, '\0') + "abc" + std::string(1, '\0');
    // The size field counts the three bytes without the pad, so the parser has to step 8 + 3 + 1 =
    // 12 bytes to land on the data chunk.
    Put32(list, 4, 3);
    // Offset 36 is the 12-byte RIFF header plus the 24-byte fmt chunk. The outer RIFF size is left
    // as it was, so the result must not depend on it.
    wav.insert(36, list);
    SoundFileInfo info;
    ASSERT_TRUE(ParseWav(wav, info));
    EXPECT_FLOAT_EQ(info.length(), 0.5f);
    // A data size larger than the file (an unfinished recording) counts what is present.
    std::string cut = Tone(0.5f, 8000, 1).substr(0, 44 + 4000);
    // 4000 bytes of 16-bit mono are 2000 frames, which is 0.25 s at 8000 Hz, though the header
    // still announces 0.5 s.
    ASSERT_TRUE(ParseWav(cut, info));
    EXPECT_FLOAT_EQ(info.length(), 0.25f);

    std::string error;
    EXPECT_FALSE(ParseWav("RIFF\0\0\0\0WAVE", info, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(ParseSoundFile("hello, not a sound", info, &error));
    std::string adpcm = Tone(0.1f, 8000, 1);
    adpcm[20] = 2;  // an ADPCM format tag
    EXPECT_FALSE(ParseWav(adpcm, info, &error));
}

TEST(WavTest, OggVorbisLengthFromTheLastPage) {
    // Builds a page that holds one packet. The packet's size goes into a single lacing byte, so it
    // must stay below 255; the granule is written lowest byte first.
    auto page = [](uint64_t granule, const std::string& packet) {
        std::string p = "OggS";
        p += '\0';
        p += '\0';
        for (int i = 0; i < 8; ++i) p += static_cast<char>((granule >> (8 * i)) & 0xFF);
        p += std::string(12, '\0');  // serial, sequence, checksum
        p += static_cast<char>(1);
        p += static_cast<char>(packet.size());
        return p + packet;
    };
    std::string id = std::string("\x01vorbis", 7) + std::string(4, '\0');
    id += static_cast<char>(2);  // channels
    // The length is passed because the literal contains zero bytes, at which a plain C string
    // would end. Read lowest byte first, the value is 0xAC44.
    id += std::string("\x44\xAC\x00\x00", 4);  // 44100
    id += std::string(15, '\0');
    std::string file = page(0, id) + page(22050, std::string(30, 'x')) + page(66150, std::string(30, 'y'));
    SoundFileInfo info;
    ASSERT_TRUE(ParseSoundFile(file, info));
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.sampleRate, 44100);
    // The last granule counts frames, not samples of each channel: 66150 / 44100 = 1.5, with no
    // division by the two channels.
    EXPECT_FLOAT_EQ(info.length(), 1.5f);
}

// Base for tests that need live sources. The folder name carries the process id, so test processes
// running side by side do not share files.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        FrameLoop::ResetSystems();
        MainThread::Clear();
        Time::Reset();
        // The audio system is installed after ResetSystems, so the reset cannot take it out again;
        // without it the stepped frames would not move the sources' clocks.
        AudioSource::InstallSystem();
        Audio::UseNullBackend();
        Audio::ClearRecentPlays();
        SceneManager::SetBuildList({{"S", [](Scene&) {}}});
        SceneManager::LoadSceneNow(0);
        dir_ = fs::temp_directory_path() / ("ashgrove_audio_" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "sounds");
    }
    void TearDown() override {
        // The world goes first, so sources are torn down while a backend is still there; Shutdown
        // comes after them.
        World::Reset();
        FrameLoop::ResetSystems();
        Time::Reset();
        Audio::Shutdown();
        Paths::SetResourcePath("");
        fs::remove_all(dir_);
    }
    // A step of 0.25 is exact in binary, so two steps meet the end of a 0.5 s clip exactly and
    // rounding cannot leave it playing for one more frame.
    static void Frames(int n, double dt = 0.25) {
        for (int i = 0; i < n; ++i) FrameLoop::Step(dt);
    }
    fs::path dir_;
};

TEST_F(AudioTest, ClipsLoadFromFilesAndResourcePaths) {
    ASSERT_TRUE(WriteFileAtomic((dir_ / "sounds" / "tap.wav").string(), Tone(0.125f, 8000, 1)));
    auto clip = AudioClip::LoadFile((dir_ / "sounds" / "tap.wav").string());
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "tap");
    EXPECT_FLOAT_EQ(clip->length(), 0.125f);
    EXPECT_EQ(clip->samples(), 1000);
    EXPECT_EQ(clip->frequency(), 8000);

    Paths::SetResourcePath(dir_.string());
    // The path is relative to the resource folder set above and has no extension; the loader finds
    // tap.wav from it.
    auto byPath = AudioClip::LoadResource("sounds/tap");
    ASSERT_NE(byPath, nullptr);
    EXPECT_EQ(byPath->resourcePath(), "sounds/tap");

    std::vector<std::string> lines;
    int hook = Debug::AddLogHook([&](const std::string& t, const std::string&, LogType) { lines.push_back(t); });
    // A missing file, a path that climbs out of the resource folder and bytes that are no sound
    // each give a null clip, and the three failures together log three lines.
    EXPECT_EQ(AudioClip::LoadResource("sounds/missing"), nullptr);
    EXPECT_EQ(AudioClip::LoadResource("../outside"), nullptr);
    ASSERT_TRUE(WriteFileAtomic((dir_ / "sounds" / "junk.wav").string(), "not a sound"));
    EXPECT_EQ(AudioClip::LoadFile((dir_ / "sounds" / "junk.wav").string()), nullptr);
    // The hook writes to a local vector by reference, so it has to be removed before the test
    // returns.
    Debug::RemoveLogHook(hook);
    EXPECT_EQ(lines.size(), 3u);
}

TEST_F(AudioTest, IsPlayingFollowsTheClipLengthInUnscaledTime) {
    auto* go = GameObject::Create("speaker");
    auto* src = go->AddComponent<AudioSource>();
    src->clip = AudioClip::Create("blip", 11025, 1, 22050);  // 0.5 s
    EXPECT_FALSE(src->isPlaying());
    Time::SetTimeScale(0);  // sound does not care about the game's time scale
    src->Play();
    EXPECT_TRUE(src->isPlaying());
    Frames(1);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_FLOAT_EQ(src->time(), 0.25f);
    // The second step brings the clock to 0.5 s, and reaching the length already counts as
    // finished.
    Frames(1);
    EXPECT_FALSE(src->isPlaying());

    // Pausing holds the clock.
    src->Play();
    Frames(1);
    src->Pause();
    EXPECT_FALSE(src->isPlaying());
    // A full second passes while paused. The clock stays at 0.25 s, so one more step after UnPause
    // is what ends the clip.
    Frames(4);
    src->UnPause();
    EXPECT_TRUE(src->isPlaying());
    Frames(1);
    EXPECT_FALSE(src->isPlaying());

    // Pitch speeds the clock; loops never end; Stop ends everything.
    src->pitch = 2;
    src->Play();
    // At pitch 2 one step covers 0.25 * 2 = 0.5 s of the clip, its whole length.
    Frames(1);
    EXPECT_FALSE(src->isPlaying());
    src->pitch = 1;
    src->loop = true;
    src->Play();
    // Nine steps make 2.25 s, four full rounds of 0.5 s and 0.25 s into the fifth, which is the
    // time read below.
    Frames(9);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_FLOAT_EQ(src->time(), 0.25f);
    src->Stop();
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioTest, OneShotsKeepTheSourcePlayingAndAreRecorded) {
    auto* src = GameObject::Create("speaker")->AddComponent<AudioSource>();
    auto longShot = AudioClip::Create("whoosh", 22050, 1, 22050);  // 1 s
    src->clip = AudioClip::Create("tick", 2205, 1, 22050);
    src->volume = 0.5f;
    src->Play();
    src->PlayOneShot(longShot, 0.5f);
    // The source's own clip lasts 2205 / 22050 = 0.1 s and is over by now; the one-shot, one
    // second long, is what keeps isPlaying true until the fourth step.
    Frames(2);
    EXPECT_TRUE(src->isPlaying());
    Frames(2);
    EXPECT_FALSE(src->isPlaying());
    ASSERT_EQ(Audio::recentPlays().size(), 2u);
    EXPECT_EQ(Audio::recentPlays()[1].clip, "whoosh");
    EXPECT_TRUE(Audio::recentPlays()[1].oneShot);
    // A one-shot is recorded with the source's volume times its own scale, 0.5 * 0.5.
    EXPECT_FLOAT_EQ(Audio::recentPlays()[1].volume, 0.25f);
    // A null clip is ignored and leaves no record.
    src->PlayOneShot(nullptr);
    EXPECT_EQ(Audio::recentPlays().size(), 2u);
}

TEST_F(AudioTest, PlayOnAwakeAndDisableStops) {
    // The object is created suspended so that clip and loop are set before the source wakes; on an
    // active object the component would wake inside the add, with no clip to start.
    auto* go = GameObject::CreateSuspended("music", std::make_unique<Transform>());
    auto* src = static_cast<AudioSource*>(go->AddComponentInstance(FindComponentType("AudioSource")->create()));
    src->clip = AudioClip::Create("loop", 22050, 1, 22050);
    src->loop = true;
    ASSERT_NE(FindComponentType("AudioListener"), nullptr);
    go->Activate();
    EXPECT_TRUE(src->isPlaying());
    go->SetActive(false);
    EXPECT_FALSE(src->isPlaying());
    // Switching the object on again starts the clip without a call to Play.
    go->SetActive(true);
    EXPECT_TRUE(src->isPlaying());
}

TEST_F(AudioTest, SdlMixerOnTheDummyDriverAndFailingSoft) {
    std::vector<std::string> lines;
    int hook = Debug::AddLogHook([&](const std::string& t, const std::string&, LogType) { lines.push_back(t); });
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // A driver that cannot be opened costs one log line and a false result; a backend without a
    // device stays in place, so callers can go on using it.
    EXPECT_FALSE(Audio::OpenDevice());
    EXPECT_FALSE(Audio::backend().hasDevice());
    EXPECT_EQ(lines.size(), 1u);
    Debug::RemoveLogHook(hook);

    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    const bool open = Audio::OpenDevice();
    ::unsetenv("SDL_AUDIODRIVER");
    if (!open) GTEST_SKIP() << "no dummy audio driver in this SDL build";
    EXPECT_STREQ(Audio::backend().name(), "sdl_mixer");
    auto clip = AudioClip::FromBytes(Tone(0.5f, 22050, 1), "tone");
    ASSERT_NE(clip, nullptr);
    int voice = Audio::backend().Play(*clip, 0.5f, false);
    EXPECT_GT(voice, 0);
    EXPECT_TRUE(Audio::backend().IsVoicePlaying(voice));
    Audio::backend().Stop(voice);
    EXPECT_FALSE(Audio::backend().IsVoicePlaying(voice));
    // Many voices at once grow the channel set.
    std::vector<int> voices;
    // SDL_mixer begins with 8 channels by default. Looping keeps the early voices busy while later
    // ones start, so 40 cannot be had by reusing finished channels.
    for (int i = 0; i < 40; ++i) voices.push_back(Audio::backend().Play(*clip, 0.1f, true));
    for (int v : voices) EXPECT_GT(v, 0);
    // Sources keep the same clock on a device.
    auto* src = GameObject::Create("speaker")->AddComponent<AudioSource>();
    src->clip = clip;
    src->Play();
    // The steps take almost no real time, yet the 0.5 s clip ends after two of them: isPlaying
    // follows frame time, not what the device has played.
    Frames(1);
    EXPECT_TRUE(src->isPlaying());
    Frames(1);
    EXPECT_FALSE(src->isPlaying());
    // TearDown calls Shutdown once more, so a second call has to be harmless.
    Audio::Shutdown();
    EXPECT_FALSE(Audio::backend().hasDevice());
}

TEST(HapticsTest, PulsesAreLoggedAndJournalled) {
    Haptics::ClearJournal();
    std::vector<std::string> lines;
    int hook = Debug::AddLogHook([&](const std::string& t, const std::string&, LogType) { lines.push_back(t); });
    Haptics::Pulse(0.05f, 0.5f, 0.5f);
    Haptics::SetEnabled(false);
    // While disabled, a pulse reaches neither the log nor the journal. The switch is global and is
    // set back for the tests that follow.
    Haptics::Pulse(1, 1, 1);
    Haptics::SetEnabled(true);
    Debug::RemoveLogHook(hook);
    EXPECT_EQ(lines, (std::vector<std::string>{"[Haptics] pulse 0.05s i=0.5 s=0.5"}));
    ASSERT_EQ(Haptics::journal().size(), 1u);
    EXPECT_FLOAT_EQ(Haptics::journal()[0].duration, 0.05f);
}

TEST(JournalTest, PlaysAndPulsesKeepTheLatestSixtyFourInOrder) {
    Audio::ClearRecentPlays();
    Haptics::ClearJournal();
    for (int i = 0; i < 100; ++i) {
        // The loop flag repeats every three entries and the one-shot flag every two, so a list
        // shifted by one entry cannot match. The odd names are too long for the usual inline
        // string buffer, which covers heap-held names as well.
        Audio::Record(i % 2 ? "a clip name longer than a short string" : "tick", 1, i % 3 == 0, i % 2 == 1, i);
        Haptics::Pulse(static_cast<float>(i), 1, 1);
    }
    ASSERT_EQ(Audio::recentPlays().size(), 64u);
    ASSERT_EQ(Haptics::journal().size(), 64u);
    for (int k = 0; k < 64; ++k) {
        // Of 100 entries the first 36 are dropped, so index 0 holds entry 36 and index 63 holds
        // entry 99.
        const int i = 36 + k;
        const AudioPlayRecord& r = Audio::recentPlays()[static_cast<size_t>(k)];
        EXPECT_EQ(r.frame, i);
        EXPECT_EQ(r.clip, i % 2 ? "a clip name longer than a short string" : "tick");
        EXPECT_EQ(r.loop, i % 3 == 0);
        EXPECT_EQ(r.oneShot, i % 2 == 1);
        EXPECT_FLOAT_EQ(Haptics::journal()[static_cast<size_t>(k)].duration, static_cast<float>(i));
    }
    Audio::ClearRecentPlays();
    Haptics::ClearJournal();
}

}  // namespace
