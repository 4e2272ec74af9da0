// The audio service: its object tree, stored mute flags, the effect pool, the clip cache with
// eviction by use count, the music channel and the music list, delays and stopping by key.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Wav.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/Systems.h"
#include "tests/toolkit/LogCapture.h"
#include "toolkit/Core/Audio/AudioManager.h"

using namespace engine;
using namespace Korvane::Core::Audio;
namespace fs = std::filesystem;

namespace {

constexpr double kDt = 0.125;  // exact in binary
const char* kNeedMore = "[AudioManager - GetSource] Need more SFX's Source !";

// Each test gets its own folder for preferences and clips, an empty world and a manager that it
// builds itself. Clips are written as real WAV files, so loading and playing take the normal path.
class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and a random number keep test processes that run at the same time out of
        // each other's folders.
        root = fs::temp_directory_path() /
               ("ashgrove-audio-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
        fs::create_directories(root / "data");
        fs::create_directories(root / "res" / "sfx");
        // The paths are switched before the resources are unloaded and the preferences read again,
        // so nothing cached from the previous folder is used.
        Paths::SetPersistentDataPath((root / "data").string());
        Paths::SetResourcePath((root / "res").string());
        Resources::UnloadAll();
        PlayerPrefs::Reload();
        World::Reset();
        FrameLoop::ResetSystems();
        InstallEngineSystems();
        MainThread::Clear();
        Time::Reset();
        SceneManager::SetBuildList({{"A", [](Scene&) {}}, {"B", [](Scene&) {}}});
        SceneManager::LoadSceneNow(0);
    }
    void TearDown() override {
        // The world goes first, while the folders still exist. The paths are then cleared and the
        // preferences reloaded before the folder is deleted, so later tests do not point at a
        // missing directory.
        World::Reset();
        FrameLoop::ResetSystems();
        InstallEngineSystems();
        Resources::UnloadAll();
        Paths::SetResourcePath("");
        Paths::SetPersistentDataPath("");
        PlayerPrefs::Reload();
        // With an error code remove_all reports a failure instead of throwing, so a file that
        // cannot be deleted does not fail the test.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // A silent-ish clip "sfx/<name>" of `seconds`.
    void Clip(const std::string& name, float seconds) {
        // One channel at 8000 samples a second: 0.25 s are 2000 samples, each with the small value
        // 100.
        std::vector<int16_t> s(static_cast<size_t>(seconds * 8000), 100);
        ASSERT_TRUE(WriteFileAtomic((root / "res" / "sfx" / (name + ".wav")).string(), EncodeWav16(s, 8000, 1)));
    }
    // A frame is 0.125 s, so a 0.25 s clip lasts two frames. Tests that need it over step three.
    static void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) FrameLoop::Step(kDt);
    }
    fs::path root;
};

// Checks the names and defaults of the object tree, then that neither a second Init nor a scene
// change replaces it.
TEST_F(AudioManagerTest, BuildsOnePersistentTreeAndInitTwiceKeepsIt) {
    AudioManager::Init(3, 64, 32);
    auto* m = AudioManager::Existing();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->gameObject()->name(), "AudioManager");
    ASSERT_NE(m->Listener(), nullptr);
    EXPECT_EQ(m->Listener()->gameObject()->name(), "Listener");
    ASSERT_NE(m->BGMSource(), nullptr);
    EXPECT_EQ(m->BGMSource()->gameObject()->name(), "BGM");
    EXPECT_FALSE(m->BGMSource()->playOnAwake);
    auto* bgmOptions = m->BGMSource()->GetComponent<AudioSourceOptions>();
    ASSERT_NE(bgmOptions, nullptr);
    EXPECT_EQ(bgmOptions->priority, 200);
    EXPECT_EQ(bgmOptions->spatialBlend, 0);
    ASSERT_EQ(m->SFXPool().size(), 3u);
    EXPECT_EQ(m->SFXPool()[0]->gameObject()->name(), "SFX_00");
    EXPECT_EQ(m->SFXPool()[2]->gameObject()->name(), "SFX_02");
    EXPECT_EQ(m->SFXPool()[2]->transform()->parent()->gameObject()->name(), "SFXPool");
    // -1 means that no effect has been played yet, so the first search begins at source 0.
    EXPECT_EQ(m->LastPlayedIndex(), -1);

    // The size of 10 is ignored because a manager exists; the pool stays at 3.
    AudioManager::Init(10);
    EXPECT_EQ(AudioManager::Instance(), m);
    EXPECT_EQ(m->SFXPool().size(), 3u);

    // Loading another scene destroys ordinary scene objects, so finding the same manager
    // afterwards shows that it is persistent.
    SceneManager::LoadSceneNow(1);
    Frame();
    EXPECT_EQ(AudioManager::Existing(), m);
}

TEST_F(AudioManagerTest, PoolNamesKeepTwoDigitsAtLeast) {
    // 101 sources are the smallest pool with an index of three digits, which must be written in
    // full and not cut to two.
    AudioManager::Init(101);
    auto& pool = AudioManager::Existing()->SFXPool();
    EXPECT_EQ(pool[7]->gameObject()->name(), "SFX_07");
    EXPECT_EQ(pool[100]->gameObject()->name(), "SFX_100");
}

// Asking for the instance without an Init builds the manager on the spot, with 64 sources and
// cache limits of 64 and 32.
TEST_F(AudioManagerTest, InstanceBuildsWithTheStartUpDefaults) {
    auto* m = AudioManager::Instance();
    EXPECT_EQ(m->SFXPool().size(), 64u);
    EXPECT_EQ(m->Cache().AutoClearCondition(), 64);
    EXPECT_EQ(m->Cache().AutoClearTargetCount(), 32);
}

TEST_F(AudioManagerTest, StoredMuteFlagsApplyAtBuild) {
    struct Case {
        int storedBgm, storedSfx;
        bool bgmMuted, sfxMuted;
    };
    // Only a stored 1 counts as muted; the last case shows that 2 does not.
    for (Case c : {Case{0, 0, false, false}, Case{1, 0, true, false}, Case{0, 1, false, true}, Case{1, 1, true, true},
                   Case{2, 2, false, false}}) {
        // Drops the manager of the previous case. Init keeps an existing one, so without this the
        // new flags would never be read at build time.
        World::Reset();
        SceneManager::LoadSceneNow(0);
        // The flags are written before Init because the sources get their mute state while they
        // are being built.
        PlayerPrefs::SetInt("IsMuteBGM", c.storedBgm);
        PlayerPrefs::SetInt("IsMuteSFX", c.storedSfx);
        AudioManager::Init(4);
        auto* m = AudioManager::Existing();
        SCOPED_TRACE(testing::Message() << c.storedBgm << "/" << c.storedSfx);
        EXPECT_EQ(AudioManager::IsMuteBGM(), c.bgmMuted);
        EXPECT_EQ(AudioManager::IsMuteSFX(), c.sfxMuted);
        EXPECT_EQ(m->BGMSource()->mute, c.bgmMuted);
        for (auto& s : m->SFXPool()) EXPECT_EQ(s->mute, c.sfxMuted);
    }
}

TEST_F(AudioManagerTest, SettingTheMuteFlagsStoresThemAndReachesEverySource) {
    // Starts with muted effects, so that switching them off below is a real change on each source.
    PlayerPrefs::SetInt("IsMuteSFX", 1);
    AudioManager::Init(5);
    auto* m = AudioManager::Existing();
    for (auto& s : m->SFXPool()) ASSERT_TRUE(s->mute);

    AudioManager::SetIsMuteSFX(false);
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(PlayerPrefs::GetInt("IsMuteSFX", -1), 0);
    for (auto& s : m->SFXPool()) EXPECT_FALSE(s->mute);
    EXPECT_FALSE(m->BGMSource()->mute);

    // Music and effects are independent: muting the music leaves the effect sources audible, just
    // as the change above left the music alone.
    AudioManager::SetIsMuteBGM(true);
    EXPECT_EQ(PlayerPrefs::GetInt("IsMuteBGM", -1), 1);
    EXPECT_TRUE(m->BGMSource()->mute);
    for (auto& s : m->SFXPool()) EXPECT_FALSE(s->mute);

    // The stored value survives a fresh read of the preference file.
    PlayerPrefs::Reload();
    EXPECT_TRUE(AudioManager::IsMuteBGM());
    EXPECT_FALSE(AudioManager::IsMuteSFX());
}

// The search starts behind the last source used, not at the first free one, and wraps at the end
// of the pool.
TEST_F(AudioManagerTest, EffectsTakeTheNextFreeSourceInCircularOrder) {
    Clip("long", 4.0f);
    Clip("short", 0.25f);
    AudioManager::Init(3);
    auto* m = AudioManager::Existing();
    auto a = AudioManager::PlaySFX("sfx/long");
    auto b = AudioManager::PlaySFX("sfx/short");
    EXPECT_EQ(a.Source(), m->SFXPool()[0].get());
    EXPECT_EQ(b.Source(), m->SFXPool()[1].get());
    EXPECT_TRUE(a.IsPlaying());
    // Three frames are 0.375 s, longer than the 0.25 s clip. Source 1 is free again, while source
    // 0 is still busy with the 4 s clip.
    Frame(3);  // the short one has ended
    EXPECT_FALSE(b.IsPlaying());
    auto c = AudioManager::PlaySFX("sfx/short");
    // Source 2 is taken although source 1 is free, because the last index was 1.
    EXPECT_EQ(c.Source(), m->SFXPool()[2].get());
    // After the last index the scan wraps and skips the busy first source.
    auto d = AudioManager::PlaySFX("sfx/short");
    EXPECT_EQ(d.Source(), m->SFXPool()[1].get());
    EXPECT_EQ(m->LastPlayedIndex(), 1);
}

TEST_F(AudioManagerTest, EveryEffectSourceBusyGivesTheEmptyHandleAndAWarning) {
    Clip("loop", 0.5f);
    AudioManager::Init();
    std::vector<AudioPlayInfo> handles;
    // Looping clips never end by themselves, so all 64 sources of the default pool stay taken.
    for (int i = 0; i < 64; ++i) handles.push_back(AudioManager::PlaySFX("sfx/loop", 1, 1, true));
    for (auto& h : handles) ASSERT_TRUE(h.IsPlaying());
    // Created only now, so the comparison sees nothing but what the one extra call logs.
    toolkit_test::LogCapture log;
    auto extra = AudioManager::PlaySFX("sfx/loop");
    EXPECT_TRUE(extra.IsEmpty());
    EXPECT_FALSE(extra.IsPlaying());
    EXPECT_EQ(log.lines, (std::vector<toolkit_test::LogLine>{{kNeedMore, LogType::Warning}}));

    // Stopping through the handle also clears the clip and frees the source. It is the only free
    // one, so the next effect must find it from wherever the search begins.
    AudioManager::StopAudio_PlayInfo(handles[10]);
    EXPECT_FALSE(handles[10].IsPlaying());
    EXPECT_EQ(handles[10].Source()->clip, nullptr);
    EXPECT_EQ(AudioManager::PlaySFX("sfx/loop").Source(), handles[10].Source());
}

TEST_F(AudioManagerTest, AMissingClipWarnsTwiceAndStartsNothing) {
    AudioManager::Init(2);
    toolkit_test::LogCapture log;
    EXPECT_TRUE(AudioManager::PlaySFX("sfx/none").IsEmpty());
    EXPECT_TRUE(AudioManager::PlayBGM("sfx/none").IsEmpty());
    // One request logs two warnings, first from the preload and then from the lookup. The effect
    // and the music request each leave this pair, so four lines are expected in order.
    const std::vector<toolkit_test::LogLine> once{
        {"[CacheAudio - OnPreloadAudio] Clip(sfx/none) is null !", LogType::Warning},
        {"[CacheAudio - GetClipInfo] Clip(sfx/none) is null !", LogType::Warning}};
    auto both = once;
    both.insert(both.end(), once.begin(), once.end());
    EXPECT_EQ(log.lines, both);
    EXPECT_FALSE(AudioManager::IsPlayingBGM());
    // Comes after the log comparison, so any warnings from this call do not disturb the expected
    // lines.
    EXPECT_FALSE(AudioManager::CacheAudio("sfx/none"));
}

TEST_F(AudioManagerTest, CacheLimitsHaveFloors) {
    struct Case {
        int condition, target, wantCondition, wantTarget;
    };
    // The condition is at least 16 and the target at least 8, each raised on its own. With -1 and
    // 100 the target stays 100, even though it is above the condition.
    for (Case c : {Case{64, 32, 64, 32}, Case{4, 2, 16, 8}, Case{16, 8, 16, 8}, Case{-1, 100, 16, 100}}) {
        CacheAudio cache(c.condition, c.target);
        EXPECT_EQ(cache.AutoClearCondition(), c.wantCondition);
        EXPECT_EQ(cache.AutoClearTargetCount(), c.wantTarget);
    }
}

// Fills the cache with 63 clips, clip i started i % 5 times (so priorities repeat), then caches
// a 64th with `playing` (when >= 0) still sounding.
class CacheEvictionTest : public AudioManagerTest {
protected:
    // `playing` is the index of the clip kept sounding, or -1 for none. Starting it raises its
    // priority by one, which also moves it back in the eviction order.
    void Fill(int playing) {
        // Writes 64 files, one more than the loop below caches, so that clip 63 is left to trigger
        // the eviction.
        for (int i = 0; i <= 63; ++i) Clip("c" + std::to_string(i), 0.25f);
        AudioManager::Init(8, 64, 32);
        for (int i = 0; i < 63; ++i) {
            ASSERT_TRUE(AudioManager::CacheAudio(Path(i)));
            for (int k = 0; k < i % 5; ++k) AudioManager::PlaySFX(Path(i));
            // Stops the sounds of this round, so the pool of 8 has room for the next and no clip
            // but `keep` is playing when the eviction runs.
            AudioManager::StopAudio_All();
        }
        // One below the limit of 64, so nothing may have been evicted yet.
        ASSERT_EQ(Cache().Count(), 63u);
        if (playing >= 0) keep = AudioManager::PlaySFX(Path(playing), 1, 1, true);
        ASSERT_TRUE(AudioManager::CacheAudio(Path(63)));
    }
    static std::string Path(int i) { return "sfx/c" + std::to_string(i); }
    static CacheAudio& Cache() { return AudioManager::Existing()->Cache(); }
    AudioPlayInfo keep;
};

TEST_F(CacheEvictionTest, The64thClipEvictsTheLeastStartedDownTo31First) {
    // No clip is playing, so nothing holds the eviction back. It takes the 63 clips down to 31,
    // and the new one makes 32.
    Fill(-1);
    EXPECT_EQ(Cache().Count(), 32u);
    EXPECT_TRUE(Cache().Contains(Path(63)));
    // 63 clips: 12 or 13 of each priority 0..4. 32 removed: all 13 zeros (0,5,..,60), all 13
    // ones (1,6,..,61) and the 6 earliest twos (2,7,..,27); the rest stays.
    for (int i = 0; i < 63; ++i) {
        const int p = i % 5;
        // Among clips of equal priority the ones cached first go first, which is why the twos are
        // divided at index 27.
        const bool kept = p >= 3 || (p == 2 && i > 27);
        EXPECT_EQ(Cache().Contains(Path(i)), kept) << i;
    }
}

TEST_F(CacheEvictionTest, EvictionStopsAtTheFirstClipStillPlaying) {
    struct Case {
        int playing;
        size_t count;
    };
    // Keeping a clip playing starts it once more. c0 (now 1) is first among the ones: the 12
    // other zeros go. c10 (now 1) comes after c1 and c6: 14 go. c4 (now 5) is never reached.
    for (Case c : {Case{0, 52}, Case{10, 50}, Case{4, 32}}) {
        // The test framework prepares the fixture once per test, so it is torn down and set up by
        // hand to give each case an empty cache and a new folder.
        TearDown();
        SetUp();
        SCOPED_TRACE(c.playing);
        Fill(c.playing);
        // Removals stop at the playing clip, and then the new clip is added. For c0 that is 63 -
        // 12 + 1 = 52, for c10 it is 63 - 14 + 1 = 50, and for c4 the full 32 go, leaving 63 - 32
        // + 1 = 32.
        EXPECT_EQ(Cache().Count(), c.count);
        EXPECT_TRUE(Cache().Contains(Path(c.playing)));
        EXPECT_TRUE(keep.IsPlaying());
    }
}

TEST_F(CacheEvictionTest, StartsRaiseThePriorityAndClearAllEmptiesTheCache) {
    Clip("p", 0.25f);
    AudioManager::Init(4);
    // The lookup loads the clip into the cache without playing it, so its priority starts at 0.
    auto* info = Cache().GetClipInfo("sfx/p");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->Priority(), 0u);
    AudioManager::PlaySFX("sfx/p");
    AudioManager::PlaySFX("sfx/p");
    EXPECT_EQ(info->Priority(), 2u);
    // The chain count follows the sounds still running: 2 while both play, and 0 once they have
    // ended.
    EXPECT_EQ(info->ChainCount(), 2u);
    Frame(3);
    EXPECT_EQ(info->ChainCount(), 0u);
    // A looping sound is left running to show that clearing also stops the sources, which would
    // otherwise still hold a clip that left the cache. `info` must not be used after the clear.
    AudioManager::PlaySFX("sfx/p", 1, 1, true);
    AudioManager::ClearAudio_All();
    EXPECT_EQ(Cache().Count(), 0u);
    for (auto& s : AudioManager::Existing()->SFXPool()) EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioManagerTest, PlayBgmRestartsTheSameClipFromItsBeginning) {
    Clip("song", 2.0f);
    AudioManager::Init(2);
    auto* bgm = AudioManager::Existing()->BGMSource();
    auto first = AudioManager::PlayBGM("sfx/song");
    EXPECT_EQ(first.Source(), bgm);
    // Music loops by default, so its handle has no finish time.
    EXPECT_EQ(first.FinishAt(), AudioPlayInfo::kForever);
    Frame(4);
    EXPECT_FLOAT_EQ(bgm->time(), 0.5f);
    // Asking for the song that is already playing starts it again with or without `force`. The two
    // frames at the end of each round move the time on, so that the next jump to 0 can be seen.
    for (bool force : {false, true}) {
        auto again = AudioManager::PlayBGM("sfx/song", 1, 1, true, 0, force);
        EXPECT_FLOAT_EQ(bgm->time(), 0.0f);
        EXPECT_TRUE(again.IsPlaying());
        Frame(2);
    }
    EXPECT_TRUE(AudioManager::IsPlayingBGM());
    EXPECT_TRUE(first.IsPlaying());  // the same clip on the same source

    // A one-shot music clip ends at its length.
    auto once = AudioManager::PlayBGM("sfx/song", 1, 1, false);
    // The finish time is counted in unscaled time, so changing the time scale does not move it.
    EXPECT_FLOAT_EQ(once.FinishAt(), Time::unscaledTime() + 2.0f);
    // 15 frames are 1.875 s, still inside the 2 s clip. The 16th reaches 2.0 s exactly and ends
    // it.
    Frame(15);
    EXPECT_TRUE(once.IsPlaying());
    Frame(1);
    EXPECT_FALSE(once.IsPlaying());
    EXPECT_FALSE(AudioManager::IsPlayingBGM());
}

TEST_F(AudioManagerTest, MusicListPlaysInOrderSkipsMissingAndLoops) {
    Clip("a", 0.25f);
    Clip("b", 0.5f);
    AudioManager::Init(2);
    auto* bgm = AudioManager::Existing()->BGMSource();
    // The empty path and the missing file are passed over, so the two real clips follow each other
    // directly.
    auto handle = AudioManager::PlayBGMList({"sfx/a", "", "sfx/missing", "sfx/b"}, 0.5f);
    EXPECT_EQ(handle.Source(), bgm);
    std::vector<std::string> heard;
    // 24 frames are 3 s, while one round of the list lasts about 0.75 s. A name is noted only when
    // it changes, so `heard` holds the order of the clips and not their length.
    for (int i = 0; i < 24; ++i) {
        const std::string name = bgm->clip ? bgm->clip->name() : "";
        if (heard.empty() || heard.back() != name) heard.push_back(name);
        Frame();
    }
    ASSERT_GE(heard.size(), 5u);
    // The names are taken from what was heard, so the test does not depend on how a clip's name is
    // formed from its path.
    const std::string a = heard[0], b = heard[1];
    EXPECT_NE(a, b);
    EXPECT_EQ(std::vector<std::string>(heard.begin(), heard.begin() + 5),
              (std::vector<std::string>{a, b, a, b, a}));
    EXPECT_FLOAT_EQ(bgm->volume, 0.5f);
    // The source itself must not loop, or the first clip would never end and the list could not
    // move on.
    EXPECT_FALSE(bgm->loop);

    AudioManager::StopBGMList();
    EXPECT_FALSE(AudioManager::IsPlayingBGM());
    const auto* stoppedOn = bgm->clip.get();
    // Eight frames are 1 s, longer than a full round, so a list still running would have changed
    // the clip or started it again.
    Frame(8);
    EXPECT_EQ(bgm->clip.get(), stoppedOn);
    EXPECT_FALSE(bgm->isPlaying());
}

TEST_F(AudioManagerTest, MusicListWithoutLoopEndsAfterTheLast) {
    Clip("a", 0.25f);
    AudioManager::Init(2);
    AudioManager::PlayBGMList({"sfx/a", "sfx/a"}, 1, 1, false);
    // At 0.375 s the first clip of 0.25 s is over and the second is playing. Three frames later,
    // at 0.75 s, both have ended.
    Frame(3);
    EXPECT_TRUE(AudioManager::IsPlayingBGM());
    Frame(3);
    EXPECT_FALSE(AudioManager::IsPlayingBGM());
    // Waits longer than one more clip to show that the list does not begin again.
    Frame(4);
    EXPECT_FALSE(AudioManager::IsPlayingBGM());
}

TEST_F(AudioManagerTest, PlayBgmStopsARunningMusicList) {
    Clip("a", 0.25f);
    Clip("song", 4.0f);
    AudioManager::Init(2);
    AudioManager::PlayBGMList({"sfx/a"});
    auto song = AudioManager::PlayBGM("sfx/song");
    // 0.75 s is three times the length of the list's clip. A list still active would have taken
    // the music source back by now and ended the song.
    Frame(6);
    EXPECT_TRUE(song.IsPlaying());
}

TEST_F(AudioManagerTest, ADelayedEffectHoldsItsSourceUntilItStartsAndEnds) {
    Clip("s", 0.25f);
    AudioManager::Init(1);
    // With one source in the pool, a pending start has to reserve it. The handle counts as playing
    // during the delay, although the source is still silent.
    auto h = AudioManager::PlaySFX("sfx/s", 1, 1, false, 0.5f);
    // Time starts at 0 in this test: 0.5 s of delay and 0.25 s of clip give 0.75.
    EXPECT_FLOAT_EQ(h.FinishAt(), 0.75f);
    EXPECT_FALSE(h.Source()->isPlaying());
    EXPECT_TRUE(h.IsPlaying());
    toolkit_test::LogCapture log;
    EXPECT_TRUE(AudioManager::PlaySFX("sfx/s").IsEmpty());  // the one source is taken
    Frame(4);                                                 // 0.5 s: started
    EXPECT_TRUE(h.Source()->isPlaying());
    Frame(2);  // 0.75 s: over
    EXPECT_FALSE(h.IsPlaying());
    EXPECT_FALSE(AudioManager::PlaySFX("sfx/s").IsEmpty());

    // A delayed start that is stopped never sounds.
    AudioManager::StopAudio_All();
    auto late = AudioManager::PlaySFX("sfx/s", 1, 1, false, 0.25f);
    AudioManager::StopAudio_PlayInfo(late);
    // 0.5 s, twice the delay, so a start that was still pending would have happened.
    Frame(4);
    EXPECT_FALSE(late.Source()->isPlaying());
}

TEST_F(AudioManagerTest, StoppingByKeyLeavesTheOtherKeys) {
    Clip("loop", 0.5f);
    AudioManager::Init(4);
    // Only the addresses serve as keys; the values are not used. The last effect below is started
    // without a key.
    int ownerA = 0, ownerB = 0;
    auto a1 = AudioManager::PlaySFX("sfx/loop", &ownerA, 1, 1, true);
    auto a2 = AudioManager::PlaySFX("sfx/loop", &ownerA, 1, 1, true);
    auto b = AudioManager::PlaySFX("sfx/loop", &ownerB, 1, 1, true);
    auto own = AudioManager::PlaySFX("sfx/loop", 1, 1, true);
    AudioManager::StopAudio_TargetKey(&ownerA);
    EXPECT_FALSE(a1.IsPlaying());
    EXPECT_FALSE(a2.IsPlaying());
    EXPECT_TRUE(b.IsPlaying());
    EXPECT_TRUE(own.IsPlaying());
    // A key leaves the play list together with its sounds, so stopped owners do not pile up there.
    EXPECT_EQ(AudioManager::Existing()->PlayList().Find(&ownerA), nullptr);
    AudioManager::StopAudio_All();
    EXPECT_FALSE(b.IsPlaying());
    EXPECT_FALSE(own.IsPlaying());
    EXPECT_EQ(AudioManager::Existing()->PlayList().KeyCount(), 0u);
}

TEST_F(AudioManagerTest, AHandleDoesNotStopASourceThatMovedOn) {
    Clip("s", 0.25f);
    Clip("t", 2.0f);
    // A single source forces the second effect onto the source that the first handle still names.
    AudioManager::Init(1);
    auto old = AudioManager::PlaySFX("sfx/s");
    Frame(3);
    auto now = AudioManager::PlaySFX("sfx/t");
    ASSERT_EQ(now.Source(), old.Source());
    // The old handle belongs to a sound that has ended. Stopping it must be recognised as out of
    // date, or it would cut off the clip now playing on the same source.
    AudioManager::StopAudio_PlayInfo(old);
    EXPECT_TRUE(now.IsPlaying());
}

TEST_F(AudioManagerTest, EffectsApplyTheGivenOrTheDefault3DOption) {
    Clip("s", 0.25f);
    AudioManager::Init(2);
    // Played without an option, so the source must carry the defaults.
    auto plain = AudioManager::PlaySFX("sfx/s");
    auto* o = plain.Source()->GetComponent<AudioSourceOptions>();
    EXPECT_EQ(o->dopplerLevel, 1);
    EXPECT_EQ(o->maxDistance, 500);
    EXPECT_EQ(o->minDistance, 1);

    PlayOption3D opt = PlayOption3D::GenerateDefaultOption();
    opt.WorldPosition = {1, 2, 3};
    opt.SpatialBlend = 1;
    // Above the upper limit of 5 for the Doppler level, as 400 is above 360 for the spread. Both
    // are expected to be cut to the limit, while the values in range pass through unchanged.
    opt.DopplerLevel = 9;
    opt.Spread = 400;
    opt.RolloffMode = AudioRolloffMode::Linear;
    auto placed = AudioManager::PlaySFX("sfx/s", 1, 1, false, 0, opt);
    auto* p = placed.Source()->GetComponent<AudioSourceOptions>();
    EXPECT_EQ(placed.Source()->transform()->position(), Vector3(1, 2, 3));
    EXPECT_EQ(p->spatialBlend, 1);
    EXPECT_EQ(p->dopplerLevel, 5);
    EXPECT_EQ(p->spread, 360);
    EXPECT_EQ(p->rolloffMode, AudioRolloffMode::Linear);
    EXPECT_TRUE(PlayOption3D::Empty == PlayOption3D{});
    EXPECT_FALSE(opt == PlayOption3D::Empty);
}

TEST_F(AudioManagerTest, ListenerFollowsItsTargetAndWarnsWithoutOne) {
    AudioManager::Init(1);
    auto* listener = AudioManager::Existing()->Listener();
    AudioManager::SetListener_Position({4, 0, 4});
    EXPECT_EQ(listener->transform()->position(), Vector3(4, 0, 4));

    auto* target = GameObject::Create("target");
    target->transform()->SetPosition({1, 2, 3});
    // The listener jumps to the target at once, before any frame, and then follows it from frame
    // to frame.
    AudioManager::SetListener_AutoPositioning(target->transform());
    EXPECT_EQ(listener->transform()->position(), Vector3(1, 2, 3));
    target->transform()->SetPosition({5, 5, 5});
    Frame();
    EXPECT_EQ(listener->transform()->position(), Vector3(5, 5, 5));
    Object::Destroy(target);
    Frame(2);  // ends silently

    // Capturing starts here, so the comparison covers only the call with a null target, which must
    // log exactly one warning.
    toolkit_test::LogCapture log;
    AudioManager::SetListener_AutoPositioning(nullptr);
    EXPECT_EQ(log.lines, (std::vector<toolkit_test::LogLine>{
                             {"[AudioManager - CoroutineListener_AutoPositioning] Target is null !", LogType::Warning}}));
}

}  // namespace
