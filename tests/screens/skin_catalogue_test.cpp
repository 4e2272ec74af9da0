// The skin catalogue: the equipped id on disk, the catalogue built from the shipped sheet and
// assets, equipping, random draws, shape lookups by level, and the preview model.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "appcore/Statics/DataBase.h"
#include "appcore/Statics/Records.h"
#include "engine/core/Files.h"
#include "engine/core/MainThread.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/runtime/FrameLoop.h"
#include "gameplay/Skin/SkinManager.h"
#include "screens/Skin/SkinPreviewPlayer.h"
#include "tests/appcore/SaveFolderFixture.h"

using Ashgrove::SkinManager;
using Ashgrove::Skin::SkinItem;
using Korvane::Statics::DataBase;
using Korvane::Statics::ESkinType;
using Korvane::Statics::SkinData;

namespace {

// Returns the text even when the read fails, since an ASSERT cannot be used in a function that
// returns a value. The EXPECT marks the test failed, and the empty or partial text then goes to
// the caller.
std::string ShippedSkinSheet() {
    std::string text;
    EXPECT_TRUE(engine::ReadFile(engine::JoinPath(engine::Paths::ResourcePath(), "text/statics/SkinData_1.json"), text));
    return text;
}

// The shipped sheet's rows after its header, in sheet order.
nlohmann::json ShippedRows() {
    auto sheet = nlohmann::json::parse(ShippedSkinSheet());
    // The first element gives column types, like {"id": "int"} in the inline sheets below, and is
    // no skin. Without this erase, the row count would be one too high and reading an id as a
    // number would throw.
    sheet.erase(sheet.begin());
    return sheet;
}

// Gives each test an emptied database, resource cache and catalogue, because SkinManager and
// DataBase are reached through static calls and would carry state from one test to the next. A
// test first puts its sheet and save file in place and then calls Init, which builds the catalogue
// and reads the equipped id in one go.
class SkinCatalogueTest : public ashgrove_test::SaveFolderFixture {
protected:
    void SetUp() override {
        SaveFolderFixture::SetUp();
        // Plain log lines have to be recorded too: the test of a row without its asset counts a
        // message of type Log.
        engine::Debug::SetFilterLogType(engine::LogType::Log);
        DataBase::Clear();
        engine::Resources::UnloadAll();
        SkinManager::Reset();
    }
    // Undoes the set-up in reverse: the catalogue goes before the resources and rows it was built
    // from, and the base fixture goes last.
    void TearDown() override {
        SkinManager::Reset();
        engine::Resources::UnloadAll();
        DataBase::Clear();
        SaveFolderFixture::TearDown();
    }
    // Left out of SetUp because some tests need an empty database or a sheet of their own.
    static void LoadShippedSheet() { DataBase::Parse<SkinData>(ShippedSkinSheet()); }
    // A new run: only what is on disk is remembered.
    static void Restart() {
        // Init does nothing a second time in the same run, so the reset is what makes it read the
        // file again.
        SkinManager::Reset();
        SkinManager::Init();
    }
    // A null entry becomes -1, so it shows up as a mismatch in the comparison instead of crashing
    // the test.
    static std::vector<int> Ids(const std::vector<std::shared_ptr<SkinItem>>& list) {
        std::vector<int> out;
        for (auto& s : list) out.push_back(s ? s->ID() : -1);
        return out;
    }
};

// Each case is a run of its own. Text that yields no whole number falls back to 101, while a
// number is taken as it stands, quoted or not, even when no skin has that id.
TEST_F(SkinCatalogueTest, InitReadsTheEquippedIdFromItsFile) {
    LoadShippedSheet();
    struct Case {
        const char* name;
        const char* text;  // nullptr: no file
        int equipped;
    } cases[] = {
        {"no file", nullptr, 101},
        {"empty file", "", 101},
        {"not JSON", R"(["205")", 101},
        {"a bare number", "205", 101},
        {"not an array", R"({"id": "205"})", 101},
        {"empty array", "[]", 101},
        {"not a whole number", R"(["abc"])", 101},
        {"a fraction", R"(["20.5"])", 101},
        {"decimal text", R"(["205"])", 205},
        {"a number", "[303]", 303},
        {"an id outside the catalogue", R"(["777"])", 777},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        // Empties the save folder so that a case reads only what it wrote itself.
        for (const auto& e : std::filesystem::directory_iterator(dir)) std::filesystem::remove_all(e.path(), ec);
        if (c.text) WriteEncoded(SkinManager::SAVE_EQUIPSKIN_NAME, c.text);

        std::vector<int> raised;
        // The previous case's listener refers to a vector that no longer exists, so the reset has
        // to come before the next Init raises the event.
        SkinManager::Reset();
        // Added before Init because Init itself raises the event; a listener added later would
        // miss it.
        SkinManager::AddOnEquipSkin([&](const std::shared_ptr<SkinItem>& s) { raised.push_back(s ? s->ID() : -1); });
        SkinManager::Init();

        EXPECT_TRUE(SkinManager::IsInitialized());
        EXPECT_EQ(SkinManager::EquipSkinId(), c.equipped);
        // With 205 stored the skin is found and the event carries it. With 777 the lookup gives
        // null, so the event carries null (recorded as -1) and there is no current skin, yet
        // EquipSkinId stays 777.
        const bool known = SkinManager::GetSkinItem(c.equipped) != nullptr;
        // Raised once with the equipped skin, or with null when the catalogue has no such id.
        EXPECT_EQ(raised, std::vector<int>{known ? c.equipped : -1});
        EXPECT_EQ(SkinManager::GetCurSkinItem() != nullptr, known);
    }
}

TEST_F(SkinCatalogueTest, AnUnreadableFileIsMovedAsideAndTheFirstSkinIsEquipped) {
    LoadShippedSheet();
    // The file name on disk is encoded as well, so the raw write and the check for the ".bad" copy
    // both need the encoded form.
    const std::string stored = Korvane::Core::ExtensionMethod::EncodeToBase64(SkinManager::SAVE_EQUIPSKIN_NAME);
    // Written without encoding: '%' and '*' are outside the base64 alphabet, so this fails at
    // decoding. The bad texts in the table above decode well and fail later, as JSON or as an id.
    WriteRaw(stored, "%%% not base64 %%%");
    SkinManager::Init();
    EXPECT_EQ(SkinManager::EquipSkinId(), SkinManager::FIRST_SKIN_ID);
    EXPECT_TRUE(engine::FileExists(In(stored + ".bad")));
    EXPECT_EQ(Count(engine::LogType::Error, "[SkinManager]"), 1u);
}

TEST_F(SkinCatalogueTest, InitRunsOncePerRun) {
    LoadShippedSheet();
    SkinManager::Init();
    const int count = SkinManager::Count();
    // File and listener both arrive after the first Init. If the second call did its work again,
    // the id would become 205 and the event would be counted.
    WriteEncoded(SkinManager::SAVE_EQUIPSKIN_NAME, R"(["205"])");
    int raised = 0;
    SkinManager::AddOnEquipSkin([&](const std::shared_ptr<SkinItem>&) { ++raised; });
    SkinManager::Init();
    EXPECT_EQ(SkinManager::EquipSkinId(), 101);
    EXPECT_EQ(SkinManager::Count(), count);
    EXPECT_EQ(raised, 0);
}

// Parses the sheet a second time, independently of DataBase, and compares the catalogue with it
// row by row.
TEST_F(SkinCatalogueTest, CatalogueHoldsEveryShippedRowByIdAndByTypeInSheetOrder) {
    LoadShippedSheet();
    SkinManager::Init();
    // Checked right after Init, so the counts cover loading alone and not what the lookups further
    // down may log.
    EXPECT_EQ(Count(engine::LogType::Error), 0u);
    EXPECT_EQ(Count(engine::LogType::Warning), 0u);

    const auto rows = ShippedRows();
    // Stops the test if rows are missing, since the loop below would pass on an empty sheet.
    // Adding a skin to the sheet means changing this number and the colour count in the next test.
    ASSERT_EQ(rows.size(), 27u);
    EXPECT_EQ(SkinManager::Count(), static_cast<int>(rows.size()));
    std::map<ESkinType, std::vector<int>> byType;
    for (const auto& row : rows) {
        const int id = row["id"];
        SCOPED_TRACE(id);
        const auto type = static_cast<ESkinType>(row["type"].get<int>());
        // Appending in sheet order builds the expected list for each type; the map sorts the types
        // but leaves the ids within a type in their order.
        byType[type].push_back(id);
        auto skin = SkinManager::GetSkinItem(id);
        ASSERT_NE(skin, nullptr);
        // The row's values win over the asset's.
        EXPECT_EQ(skin->ID(), id);
        EXPECT_EQ(skin->Type(), type);
        EXPECT_EQ(SkinManager::GetSkinType(id), type);
        EXPECT_EQ(static_cast<int>(skin->Grade()), row["grade"].get<int>());
        EXPECT_EQ(static_cast<int>(skin->AbilityType()), row["ability_type"].get<int>());
        EXPECT_FLOAT_EQ(skin->AbilityValue(), row["ability_value"].get<float>());
    }
    // Equal sizes rule out extra types in the catalogue, and at() in the next line throws if an
    // expected type is absent.
    ASSERT_EQ(SkinManager::SkinTypeItems().size(), byType.size());
    for (const auto& [type, ids] : byType) EXPECT_EQ(Ids(SkinManager::SkinTypeItems().at(type)), ids);

    EXPECT_EQ(SkinManager::GetSkinItem(0), nullptr);
    EXPECT_EQ(SkinManager::GetSkinItem(999), nullptr);
    EXPECT_EQ(SkinManager::GetSkinType(999), ESkinType::Unknown);
}

TEST_F(SkinCatalogueTest, ShippedSkinsAreCompleteAndEachHasItsOwnColour) {
    LoadShippedSheet();
    SkinManager::Init();
    std::set<std::string> colours;
    for (const auto& [type, list] : SkinManager::SkinTypeItems())
        for (const auto& skin : list) {
            SCOPED_TRACE(skin->ID());
            // One shape per transformation level: none, 50, 200 and 400.
            EXPECT_EQ(skin->HeadMeshes().size(), 4u);
            EXPECT_EQ(skin->BodyMeshes().size(), 4u);
            EXPECT_EQ(skin->TailMeshes().size(), 4u);
            for (const auto& head : skin->HeadMeshes()) EXPECT_EQ(head.kind, engine::MeshKind::HeadDisc);
            // Each level's head is larger than the last (so are its eyes).
            for (size_t i = 1; i < skin->HeadMeshes().size(); ++i)
                EXPECT_GT(skin->HeadMeshes()[i].size.x, skin->HeadMeshes()[i - 1].size.x);
            // An ASSERT, because the lines below dereference the material; the preview sprite is
            // guarded in the same way.
            ASSERT_NE(skin->Material(), nullptr);
            EXPECT_GT(skin->Material()->GetFloat("_OutlineWidth"), 0.0f);
            EXPECT_TRUE(skin->Material()->HasProperty("_OutlineColor"));
            ASSERT_NE(skin->PreviewSprite(), nullptr);
            EXPECT_EQ(skin->PreviewSprite()->width(), 128);
            const int ink = static_cast<int>(skin->InkColorType());
            EXPECT_TRUE(ink >= 0 && ink <= 10) << ink;
            if (type == ESkinType::Boss) {
                // Dark, with a red outline and a head effect.
                const auto c = skin->Material()->color();
                // The three channels together stay below 0.75, an average under a quarter of full
                // brightness.
                EXPECT_LT(c.r + c.g + c.b, 0.75f);
                const auto o = skin->Material()->GetColor("_OutlineColor");
                EXPECT_GT(o.r, 0.8f);
                EXPECT_LT(o.g, 0.3f);
                EXPECT_NE(skin->HeadFX(), nullptr);
            }
            // The key is the colour as RGB hex text, so two colours that differ only in alpha, or
            // by less than one step of 255, count as the same.
            colours.insert(engine::ColorUtility::ToHtmlStringRGB(skin->Material()->color()));
        }
    // One colour for each of the 27 rows; a single shared colour would make the set smaller.
    EXPECT_EQ(colours.size(), 27u);
}

TEST_F(SkinCatalogueTest, ARowWithoutItsAssetIsLeftOut) {
    DataBase::Parse<SkinData>(R"([{"id": "int"},
        {"id": 101, "grade": 1, "skin_path": "Skin/Skin_101", "thumbnail_path": "Skin/Thumb/Skin_101", "type": 1},
        {"id": 150, "grade": 1, "skin_path": "Skin/Skin_150", "thumbnail_path": "Skin/Thumb/Skin_150", "type": 1},
        {"id": 901, "grade": 3, "skin_path": "Skin/Skin_901", "thumbnail_path": "Skin/Thumb/Skin_901", "type": 2}])");
    // The skin without an asset is also the equipped one, so this covers both the skipped row and
    // an equipped id that cannot be found.
    WriteEncoded(SkinManager::SAVE_EQUIPSKIN_NAME, R"(["150"])");
    std::vector<int> raised;
    SkinManager::AddOnEquipSkin([&](const std::shared_ptr<SkinItem>& s) { raised.push_back(s ? s->ID() : -1); });
    SkinManager::Init();

    EXPECT_EQ(Count(engine::LogType::Log,
                    "[SkinManager - LoadSkinItem] - SkinData의 Skin/Skin_150 경로에 스킨 아이템이 없거나 경로가 잘못되었습니다."),
              1u);
    EXPECT_EQ(SkinManager::Count(), 2);
    // Rows 101 and 150 are both of type 1, and only 101 remains in the list: the skipped row
    // leaves no null entry, which Ids would show as -1.
    EXPECT_EQ(Ids(SkinManager::SkinTypeItems().at(ESkinType::Normal)), std::vector<int>{101});
    EXPECT_EQ(SkinManager::GetSkinItem(150), nullptr);
    // The missing skin stays equipped; the snakes keep their look.
    EXPECT_EQ(SkinManager::EquipSkinId(), 150);
    EXPECT_EQ(SkinManager::GetCurSkinItem(), nullptr);
    EXPECT_EQ(raised, std::vector<int>{-1});
}

TEST_F(SkinCatalogueTest, EquipSkinSavesRaisesAndIsKeptForTheNextRun) {
    LoadShippedSheet();
    SkinManager::Init();
    EXPECT_EQ(SkinManager::EquipSkinId(), 101);

    std::vector<int> raised;
    const auto token =
        SkinManager::AddOnEquipSkin([&](const std::shared_ptr<SkinItem>& s) { raised.push_back(s ? s->ID() : -1); });
    SkinManager::EquipSkin(204);
    SkinManager::EquipSkin(777);      // not in the catalogue: equipped all the same
    EXPECT_EQ(raised, (std::vector<int>{204, -1}));
    // The file holds just the latest id: each equip replaces the array and does not add to it.
    EXPECT_EQ(Decoded(SkinManager::SAVE_EQUIPSKIN_NAME), R"(["777"])");
    EXPECT_EQ(SkinManager::GetCurSkinItem(), nullptr);

    SkinManager::EquipSkin(303);
    EXPECT_EQ(Decoded(SkinManager::SAVE_EQUIPSKIN_NAME), R"(["303"])");
    EXPECT_EQ(SkinManager::EquipSkinId(), 303);
    EXPECT_EQ(SkinManager::GetCurSkinItem()->ID(), 303);

    EXPECT_TRUE(SkinManager::RemoveOnEquipSkin(token));
    SkinManager::EquipSkin(101);
    // Still the three events of 204, 777 and 303; equipping 101 came after the listener was
    // removed.
    EXPECT_EQ(raised.size(), 3u);

    // After the restart 205 can only come from the file, as the reset dropped what was in memory.
    SkinManager::EquipSkin(205);
    Restart();
    EXPECT_EQ(SkinManager::EquipSkinId(), 205);
}

// The shop plugs in from the screens: it hears the first Init (with an equip action that equips in
// the catalogue) and every equip before the listeners; without it the catalogue works alone.
TEST_F(SkinCatalogueTest, TheShopHearsTheFirstInitAndEveryEquipAndIsNotNeeded) {
    LoadShippedSheet();
    // Shop() gives access to links shared by the whole program, so a copy is kept and put back at
    // the end for the tests that follow.
    const SkinManager::ShopLinks installed = SkinManager::Shop();
    std::vector<std::string> heard;
    std::function<void(int)> shopEquip;
    SkinManager::Shop().Init = [&](std::function<void(int)> onEquip, int equipped) {
        heard.push_back("init " + std::to_string(equipped));
        shopEquip = std::move(onEquip);
    };
    SkinManager::Shop().EquipSkin = [&](int id) { heard.push_back("equip " + std::to_string(id)); };
    SkinManager::AddOnEquipSkin([&](const std::shared_ptr<SkinItem>& s) { heard.push_back("raised " + std::to_string(s ? s->ID() : -1)); });

    SkinManager::Init();
    SkinManager::Init();
    ASSERT_TRUE(shopEquip);
    // Calls the action that Init handed to the shop, the way a tap on an owned skin would.
    shopEquip(204);
    // In Init the listeners come first and the shop second; in an equip the shop comes first. The
    // second Init adds no entry.
    EXPECT_EQ(heard, (std::vector<std::string>{"raised 101", "init 101", "equip 204", "raised 204"}));
    EXPECT_EQ(SkinManager::EquipSkinId(), 204);

    // Both links are now empty functions. Calling an empty std::function throws, so Init and
    // EquipSkin have to check for one first.
    SkinManager::Shop() = {};
    Restart();
    SkinManager::EquipSkin(303);
    EXPECT_EQ(SkinManager::EquipSkinId(), 303);
    EXPECT_EQ(Decoded(SkinManager::SAVE_EQUIPSKIN_NAME), R"(["303"])");
    SkinManager::Shop() = installed;
}

TEST_F(SkinCatalogueTest, RandomSkinDrawsOnlyFromTheAskedType) {
    // The generator is shared, so its state is saved here and restored after the draws, leaving
    // other tests' sequences untouched.
    const auto saved = engine::Random::State();
    engine::Random::InitState(7);
    LoadShippedSheet();
    SkinManager::Init();
    struct Case {
        ESkinType type;
        std::set<int> ids;
    } cases[] = {
        {ESkinType::Boss, {901, 902, 903, 904, 905}},
        {ESkinType::Snack, {501, 502, 503, 504, 505}},
    };
    for (const auto& c : cases) {
        std::set<int> seen;
        // If five skins are equally likely, the chance that a given one is missing after 200 draws
        // is 0.8 to the power 200, about 4e-20. The fixed seed also makes the draws repeatable.
        for (int i = 0; i < 200; ++i) {
            auto skin = SkinManager::GetRandomSkin(c.type);
            ASSERT_NE(skin, nullptr);
            EXPECT_EQ(skin->Type(), c.type);
            seen.insert(skin->ID());
        }
        // Equality checks both directions: no skin of another type was drawn, and each skin of
        // this type can be drawn.
        EXPECT_EQ(seen, c.ids);
    }
    engine::Random::SetState(saved);
    // Has to come before the draw for Unknown, which logs an error on purpose.
    EXPECT_EQ(Count(engine::LogType::Error), 0u);

    EXPECT_EQ(SkinManager::GetRandomSkin(ESkinType::Unknown), nullptr);
    EXPECT_TRUE(Logged("[SkinManager] Unknown 찾으려는 타입이 없습니다."));
    EXPECT_EQ(Count(engine::LogType::Error, "[SkinManager] Unknown"), 1u);
}

// Normal is a valid type but has no entries here, and it takes the same path as an unknown type:
// null and one error line.
TEST_F(SkinCatalogueTest, RandomSkinOfAnEmptyCatalogueIsNull) {
    SkinManager::Init();  // no sheet: nothing to draw from
    EXPECT_EQ(SkinManager::Count(), 0);
    EXPECT_EQ(SkinManager::GetRandomSkin(ESkinType::Normal), nullptr);
    EXPECT_EQ(Count(engine::LogType::Error, "[SkinManager] Normal 찾으려는 타입이 없습니다."), 1u);
}

// The level is a position in the list, not a mass or score: -5 becomes 0, 2 stays 2, and 4 or 400
// become 3, the last of four. Comparing addresses shows that the list's own element is returned,
// not a copy.
TEST_F(SkinCatalogueTest, MeshesClampTheLevelToTheirLists) {
    auto skin = engine::Resources::Load<SkinItem>("Skin/Skin_303");
    ASSERT_NE(skin, nullptr);
    struct Case {
        int level, index;
    } cases[] = {{-5, 0}, {-1, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 3}, {400, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(skin->GetHeadMesh(c.level), &skin->HeadMeshes()[c.index]);
        EXPECT_EQ(skin->GetBodyMesh(c.level), &skin->BodyMeshes()[c.index]);
        EXPECT_EQ(skin->GetTailMesh(c.level), &skin->TailMeshes()[c.index]);
    }
    // A skin whose lists were left empty draws nothing rather than failing.
    SkinItem empty;
    EXPECT_EQ(empty.GetHeadMesh(0), nullptr);
    EXPECT_EQ(empty.GetBodyMesh(2), nullptr);
    EXPECT_EQ(empty.GetTailMesh(-1), nullptr);
}

TEST_F(SkinCatalogueTest, AssetWithEmptyListsWarnsOnLoad) {
    // Points the resource root at the test's folder so that a hand-written asset can be loaded
    // from it.
    engine::Paths::SetResourcePath(dir.string());
    std::filesystem::create_directories(dir / "Skin");
    WriteRaw("Skin/Bare.json", R"({"type": "Ashgrove::Skin::SkinItem", "fields": {"_headMesh": [{"kind": "HeadDisc"}]}})");
    auto skin = engine::Resources::Load<SkinItem>("Skin/Bare");
    // Put back before the first ASSERT, because a failed ASSERT leaves the test at once.
    engine::Paths::SetResourcePath("");
    ASSERT_NE(skin, nullptr);
    // The list has one head, so level 3 is clamped to position 0 and still finds a shape.
    EXPECT_NE(skin->GetHeadMesh(3), nullptr);
    EXPECT_EQ(skin->GetBodyMesh(0), nullptr);
    EXPECT_EQ(Count(engine::LogType::Warning, "[SkinItem] Skin/Bare: _bodyMesh has no mesh"), 1u);
    EXPECT_EQ(Count(engine::LogType::Warning, "[SkinItem] Skin/Bare: _tailMesh has no mesh"), 1u);
    // The two warnings above are the total, so the filled head list causes none.
    EXPECT_EQ(Count(engine::LogType::Warning), 2u);
}

// ---------------------------------------------------------------- the preview model

class SkinPreviewTest : public SkinCatalogueTest {
protected:
    // Adds a running world to the catalogue set-up: an empty scene to hold the spawned preview,
    // and a catalogue that is ready before the preview asks for the current skin.
    void SetUp() override {
        SkinCatalogueTest::SetUp();
        engine::World::Reset();
        engine::FrameLoop::ResetSystems();
        engine::MainThread::Clear();
        engine::Time::Reset();
        engine::SceneManager::SetBuildList({{"Empty", [](engine::Scene&) {}}});
        engine::SceneManager::LoadSceneNow(0);
        LoadShippedSheet();
        SkinManager::Init();
    }
    // The world goes first, so the preview is destroyed while the catalogue it listens to still
    // stands.
    void TearDown() override {
        engine::World::Reset();
        engine::FrameLoop::ResetSystems();
        SkinCatalogueTest::TearDown();
    }
    static void Frame() { engine::FrameLoop::Step(1.0 / 60.0); }

    // Returns null if the template cannot be loaded, so callers assert on the result. The pointer
    // does not own the preview, which ends with its game object.
    static Ashgrove::Skin::SkinPreviewPlayer* Spawn() {
        auto t = engine::Resources::Load<engine::Template>("Skin/SkinPreviewPlayer");
        return t ? engine::InstantiateAs<Ashgrove::Skin::SkinPreviewPlayer>(*t) : nullptr;
    }
    // Fails the test when a part does not wear that skin: head and bodies level 0, tail level 1.
    static void ExpectDressedIn(Ashgrove::Skin::SkinPreviewPlayer& p, const SkinItem& skin) {
        // Compares contents, not addresses, because each renderer has a shape of its own. A null
        // shape from the skin counts as different.
        auto same = [](const engine::MeshShape& a, const engine::MeshShape* b) {
            return b && a.kind == b->kind && a.size == b->size && a.points == b->points;
        };
        // A failed ASSERT in here leaves this helper only; the calling test goes on.
        ASSERT_NE(p._headSkin.get(), nullptr);
        EXPECT_TRUE(same(p._headSkin->shape, skin.GetHeadMesh(0)));
        EXPECT_EQ(p._headSkin->sharedMaterial(), skin.Material());
        ASSERT_EQ(p._MeshFilter.size(), 4u);
        // Covers the first three of four parts; the last one is the tail and is checked on its
        // own.
        for (size_t i = 0; i + 1 < p._MeshFilter.size(); ++i) EXPECT_TRUE(same(p._MeshFilter[i]->shape, skin.GetBodyMesh(0))) << i;
        EXPECT_TRUE(same(p._MeshFilter.back()->shape, skin.GetTailMesh(1)));
        for (auto& r : p._bodyRenderer) EXPECT_EQ(r->sharedMaterial(), skin.Material());
    }
};

TEST_F(SkinPreviewTest, WearsTheEquippedSkinAndFollowsEveryEquip) {
    SkinManager::EquipSkin(404);  // grand tail shapes differ between levels 0 and 1
    auto* preview = Spawn();
    ASSERT_NE(preview, nullptr);
    EXPECT_FALSE(preview->Initiated());
    Frame();
    EXPECT_TRUE(preview->Initiated());
    ExpectDressedIn(*preview, *SkinManager::GetSkinItem(404));

    SkinManager::EquipSkin(902);
    // No frame runs in between, so the new look has to be applied inside the equip event itself.
    ExpectDressedIn(*preview, *SkinManager::GetSkinItem(902));

    // A skin that is not in the catalogue leaves the look and says so.
    SkinManager::EquipSkin(777);
    ExpectDressedIn(*preview, *SkinManager::GetSkinItem(902));
    EXPECT_TRUE(Logged("[SkinPreviewPlayer - OnChangeSkin] - 스킨 아이템이 null 입니다."));

    preview->Active(false);
    EXPECT_FALSE(preview->gameObject()->activeSelf());
    preview->Active(true);
    EXPECT_TRUE(preview->gameObject()->activeSelf());

    // Destroyed, it no longer listens.
    engine::Object::Destroy(preview->gameObject());
    // Lets the destruction complete. The equip that follows has no EXPECT: the test passes if the
    // event does not reach the destroyed preview and crash.
    Frame();
    SkinManager::EquipSkin(101);
    Frame();
}

TEST_F(SkinPreviewTest, WithoutAHeadItOnlyLogs) {
    auto* preview = Spawn();
    ASSERT_NE(preview, nullptr);
    Frame();
    // A second handle to the head, so that its shape can still be checked after the preview's own
    // reference is cleared.
    auto head = preview->_headSkin;
    const auto before = head->shape.size;
    preview->_headSkin = {};
    preview->OnChangeSkin(SkinManager::GetSkinItem(905));
    EXPECT_TRUE(Logged("[SkinPreviewPlayer - OnChangeSkin] - headSkin이 null 입니다."));
    EXPECT_EQ(head->shape.size, before);
    // ChangeSkin of null does nothing at all.
    preview->ChangeSkin(nullptr);
}

}  // namespace
