// The match manager's shared step: ranking, its timers, respawn, growth, outside kill, names.
#include "tests/gameplay/MatchFixture.h"

namespace match_test {
namespace {

using Ashgrove::UserData;

class MatchSharedTest : public MatchFixture {};

TEST_F(MatchSharedTest, RankingOrdersByLevelPlayerFirstAmongEqualsThenSceneOrder) {
    struct Case {
        int player;
        std::vector<int> enemies;
        std::vector<bool> dead;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {5, {5, 7, 5}, {false, false, false}, {"Enemy1", "Player", "Enemy0", "Enemy2"}},
        {1, {1, 1, 1}, {false, false, false}, {"Player", "Enemy0", "Enemy1", "Enemy2"}},
        // Dead enemies waiting for respawn are ranked too (the crown may sit on a hidden head).
        {3, {4, 2, 4}, {true, false, false}, {"Enemy0", "Enemy2", "Player", "Enemy1"}},
        {9, {2, 3, 4}, {false, true, false}, {"Player", "Enemy2", "Enemy1", "Enemy0"}},
    };
    DefaultSheets();
    Build();
    Ready();
    for (const Case& c : cases) {
        player->level = c.player;
        for (size_t i = 0; i < enemy.size(); ++i) {
            enemy[i]->level = c.enemies[i];
            enemy[i]->dead = c.dead[i];
            enemy[i]->gameObject()->SetName("Enemy" + std::to_string(i));
        }
        std::vector<std::string> got;
        for (IMatchSnake* s : manager->SnakeRanking()) got.push_back(s->SnakeObject()->name());
        EXPECT_EQ(got, c.expected) << "player level " << c.player;
    }
    // Recomputed at every read, not a snapshot.
    player->level = 100;
    EXPECT_EQ(manager->SnakeRanking().front(), static_cast<IMatchSnake*>(player));
}

TEST_F(MatchSharedTest, RankingRunsOnTheFirstPlayingFrameThenEveryOneAndAHalfSecondsOfPlay) {
    DefaultSheets();
    Build();
    Ready();
    Frames(10);  // Ready: no timer moves
    EXPECT_TRUE(manager->LastRanking().empty());
    EXPECT_FALSE(crown->activeSelf());

    enemy[1]->level = 4;
    StartMatch();
    Frames(1);
    ASSERT_EQ(manager->LastRanking().size(), 4u);
    EXPECT_EQ(player->rank, 2);
    EXPECT_EQ(View()->lastRank, 2);
    EXPECT_EQ(View()->lastRankers[0], static_cast<IMatchSnake*>(enemy[1]));
    EXPECT_TRUE(crown->activeSelf());
    EXPECT_EQ(crown->transform()->parent(), enemy[1]->HeadTF());
    EXPECT_FLOAT_EQ(crown->transform()->localPosition().y, 2.5f);
    EXPECT_FLOAT_EQ(manager->timers().rank, 0.0f);

    // The rank is refreshed only by the ranking pass: 6 frames of 0.25 s later, not before.
    player->level = 9;
    Frames(5);
    EXPECT_EQ(player->rank, 2);
    EXPECT_FLOAT_EQ(manager->timers().rank, 1.25f);
    Frames(1);
    EXPECT_EQ(player->rank, 1);
    EXPECT_EQ(crown->transform()->parent(), player->HeadTF());
    EXPECT_FLOAT_EQ(manager->timers().rank, 0.0f);

    // Timers count scaled time.
    engine::Time::SetTimeScale(0.5f);
    Frames(6);
    EXPECT_FLOAT_EQ(manager->timers().rank, 0.75f);
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(MatchSharedTest, RejectedRespawnPointsRetryNextFrameWithoutResettingTheTimer) {
    DefaultSheets();
    Build();
    manager->_mainData->_respawnDelayRange = {1, 1};
    manager->_mainData->_respawnLevelRange = {1, 1};
    Ready();
    StartMatch();
    player->level = 6;
    enemy[0]->Die();
    enemy[0]->Die();  // a second death report is not a second entry
    ASSERT_EQ(manager->DeadEnemyPool().size(), 1u);

    // A field smaller than the respawn band: every point falls outside.
    SetField(1);
    Frames(8);
    EXPECT_EQ(enemy[0]->reviveCount, 0);
    EXPECT_EQ(manager->DeadEnemyPool().size(), 1u);
    EXPECT_FLOAT_EQ(manager->timers().respawn, 2.0f);

    // A point near the head's vertical (too close in x-z) is refused as well; one of the next
    // frames finds a good one.
    SetField(100);
    for (int i = 0; i < 100 && enemy[0]->reviveCount == 0; ++i) {
        const float before = manager->timers().respawn;
        Frames(1);
        if (enemy[0]->reviveCount == 0) {
            EXPECT_FLOAT_EQ(manager->timers().respawn, before + 0.25f);
        }
    }
    EXPECT_EQ(enemy[0]->reviveCount, 1);  // revived at the end of that frame
    EXPECT_TRUE(manager->DeadEnemyPool().empty());
    EXPECT_FLOAT_EQ(manager->timers().respawn, 0.0f);
    EXPECT_EQ(enemy[0]->level, 6);
    const float d = Vector3::Distance(enemy[0]->revivedAt, player->HeadTF()->position());
    EXPECT_GE(d, 5.0f);
    EXPECT_LE(d, 10.0f + 1e-4f);
    EXPECT_FLOAT_EQ(enemy[0]->revivedAt.y, 0.0f);

    // With nobody waiting the timer keeps growing.
    Frames(8);
    EXPECT_FLOAT_EQ(manager->timers().respawn, 2.0f);
    enemy[2]->Die();
    for (int i = 0; i < 100 && enemy[2]->reviveCount == 0; ++i) Frames(1);
    EXPECT_EQ(enemy[2]->reviveCount, 1);
}

TEST_F(MatchSharedTest, RespawnLevelIsAtLeastOne) {
    DefaultSheets();
    Build();
    manager->_mainData->_respawnDelayRange = {0.25f, 0.25f};
    manager->_mainData->_respawnLevelRange = {0.1f, 0.1f};
    Ready();
    StartMatch();
    player->level = 3;
    enemy[1]->level = 40;
    enemy[1]->Die();
    for (int i = 0; i < 100 && enemy[1]->reviveCount == 0; ++i) Frames(1);
    EXPECT_EQ(enemy[1]->level, 1);
}

TEST_F(MatchSharedTest, GrowthLiftsTheFarthestEnemiesTowardThePlayerUpToTheCap) {
    struct Case {
        std::vector<int> levels;  // enemies at distance 10, 20, 30
        std::vector<int> expected;
    };
    const std::vector<Case> cases = {
        // Only the two farthest are looked at; one above the player never grows.
        {{1, 9, 12}, {1, 10, 12}},
        // At most three levels a pass.
        {{1, 1, 1}, {1, 4, 4}},
        // Level with the player and a zero offset: nothing.
        {{10, 10, 10}, {10, 10, 10}},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        DefaultSheets();
        Build();
        manager->_mainData->_growDelay = 1;
        manager->_mainData->_growCount = 2;
        manager->_mainData->_growMaxLevel = 3;
        manager->_mainData->_growLevelOffsetRange = {0, 0};
        Ready();
        StartMatch();
        player->level = 10;
        for (size_t i = 0; i < 3; ++i) {
            enemy[i]->level = c.levels[i];
            enemy[i]->PlaceHead({0, 0, 10.0f * static_cast<float>(i + 1)});
        }
        Frames(3);
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(enemy[i]->level, c.levels[i]) << "before the pass";
        Frames(1);
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(enemy[i]->level, c.expected[i]) << "enemy " << i;
    }
}

TEST_F(MatchSharedTest, EnemiesOutsideTheFieldDieEveryTwoSecondsUnlessInvincible) {
    DefaultSheets();
    Build(3, 50);
    Ready();
    StartMatch();
    enemy[0]->PlaceHead({60, 0, 0});
    enemy[1]->PlaceHead({0, 0, -50});  // on the edge: inside
    enemy[2]->PlaceHead({0, 0, 70});
    enemy[2]->invincible = true;
    Frames(7);
    EXPECT_FALSE(enemy[0]->dead);
    Frames(1);
    EXPECT_TRUE(enemy[0]->dead);
    EXPECT_FALSE(enemy[1]->dead);
    EXPECT_FALSE(enemy[2]->dead);
    EXPECT_FLOAT_EQ(manager->timers().kill, 0.0f);
    EXPECT_EQ(manager->DeadEnemyPool().size(), 1u);
}

TEST_F(MatchSharedTest, EnemyNamesComeFromTheShuffledSheetAndFallBackWithoutOne) {
    DefaultSheets();
    Build();
    Ready();
    std::vector<std::string> names;
    for (auto* e : enemy) names.push_back(e->gameObject()->name());
    std::sort(names.begin(), names.end());
    // Three rows, three enemies: each name once.
    EXPECT_EQ(names, (std::vector<std::string>{"Zag", "Zig", "Zog"}));
    for (auto* e : enemy) EXPECT_EQ(e->onInitCount, 1);

    TearDown();
    SetUp();
    Build(2);
    Ready();
    for (auto* e : enemy) EXPECT_EQ(e->gameObject()->name(), "Snake");
}

TEST(WeightedDrawTest, PicksOverTheHalfOpenTotalAndNothingWithoutWeight) {
    using Ashgrove::GameItemType;
    using Ashgrove::PickByWeight;
    const std::vector<GameItemType> items = {GameItemType::Feed, GameItemType::Beads, GameItemType::Bells};
    const struct {
        const char* name;
        std::vector<float> weights;
        float r;
        GameItemType expected;
    } cases[] = {
        {"r at 0", {1, 2, 1}, 0.0f, GameItemType::Feed},
        {"inside the first", {1, 2, 1}, 0.999f, GameItemType::Feed},
        {"on a boundary", {1, 2, 1}, 1.0f, GameItemType::Beads},
        {"inside the last", {1, 2, 1}, 3.5f, GameItemType::Bells},
        {"r at the total", {1, 2, 1}, 4.0f, GameItemType::Bells},
        {"r past the total", {1, 2, 1}, 9.0f, GameItemType::Bells},
        {"a weightless first entry is never picked", {0, 2, 1}, 0.0f, GameItemType::Beads},
        {"nor a weightless last one", {1, 2, 0}, 3.0f, GameItemType::Beads},
        {"a negative weight counts as none", {-5, 1, 0}, 0.0f, GameItemType::Beads},
        {"fractions that do not add up exactly", {0.1f, 0.2f, 0.7f}, 0.1f + 0.2f + 0.7f, GameItemType::Bells},
        {"all zero", {0, 0, 0}, 0.0f, GameItemType::Unknown},
        {"no weights", {}, 0.0f, GameItemType::Unknown},
        {"fewer weights than entries", {1}, 1.0f, GameItemType::Feed},
    };
    for (const auto& c : cases) EXPECT_EQ(PickByWeight(items, c.weights, c.r), c.expected) << c.name;

    // The real draw at its closed upper end (the generator's value() of exactly 1) still picks.
    engine::Random::SetState({0, 0, 0, 0x7FFFF0});
    const engine::RandomState upper = engine::Random::State();
    EXPECT_FLOAT_EQ(engine::Random::value(), 1.0f);
    engine::Random::SetState(upper);
    EXPECT_EQ(Ashgrove::DrawByWeight(items, {1, 2, 1}), GameItemType::Bells);
    // Weights that are all zero pick nothing, without a draw.
    engine::Random::SetState(upper);
    EXPECT_EQ(Ashgrove::DrawByWeight(items, {0, 0, 0}), GameItemType::Unknown);
    EXPECT_EQ(engine::Random::State(), upper);
}

TEST_F(MatchSharedTest, ASecondManagerStaysInert) {
    DefaultSheets();
    Build();
    auto* second = engine::GameObject::Create("Second")->AddComponent<Ashgrove::IngameManager_Main>();
    EXPECT_TRUE(second->IsInert());
    EXPECT_EQ(Ashgrove::IngameManager::Instance(), manager);
    EXPECT_TRUE(Logged("IngameManager를 2개 이상 생성하려고 합니다."));
}

}  // namespace
}  // namespace match_test
