// Lookups through static rows: translations by the app language, a currency's picture.
#include <gtest/gtest.h>

#include "SaveFolderFixture.h"
#include "appcore/Core/App.h"
#include "appcore/Statics/DataBase.h"
#include "appcore/Statics/ExtensionMethod.h"
#include "appcore/Statics/Records.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"

namespace {

using Korvane::Core::App;
using namespace Korvane::Statics;

// Rows and the app language are static and would leak from one test into the next, so they are
// reset on both sides of a test. The base SetUp runs first and its TearDown last, so the resets
// happen while the base fixture is in place.
class StaticsLookupTest : public ashgrove_test::SaveFolderFixture {
protected:
    void SetUp() override {
        SaveFolderFixture::SetUp();
        App::ResetStatics();
        DataBase::Clear();
    }
    void TearDown() override {
        DataBase::Clear();
        App::ResetStatics();
        SaveFolderFixture::TearDown();
    }
};

TEST_F(StaticsLookupTest, LocalePicksTheColumnOfTheAppLanguage) {
    // The first row describes the key column rather than a translation. In the raw literal, \\n is
    // JSON for a backslash followed by an n; the lookup has to give back a real line break for
    // these two characters.
    DataBase::Parse<Korvane::Statics::Locale>(R"([{"key": "string"},
        {"key": "hello", "en": "Hello\\nthere", "ko": "안녕", "ja": "こんにちは", "zh_simp": "你好",
         "zh_trad": "你好T", "de": "Hallo", "fr": "Salut", "es": "Hola", "th": "สวัสดี", "id_": "Halo",
         "po": "Olá", "ar": "مرحبا", "tu": "Merhaba", "it": "Ciao {0}"}])");
    struct Case {
        int language;  // system-language code
        const char* text;
    } cases[] = {
        {10, "Hello\nthere"}, {23, "안녕"}, {22, "こんにちは"}, {40, "你好"}, {41, "你好T"}, {15, "Hallo"},
        {14, "Salut"},        {34, "Hola"}, {36, "สวัสดี"},     {20, "Halo"}, {28, "Olá"},   {1, "مرحبا"},
        {37, "Merhaba"},      {21, "Ciao {0}"},
        {30, "hello"},  // a language without a column: the key itself
        {6, "hello"},
    };
    for (const Case& c : cases) {
        App::SetLanguage(c.language);
        EXPECT_EQ(ExtensionMethod::Locale("hello"), c.text) << c.language;
    }
    App::SetLanguage(21);
    // The extra argument fills {0}; the one-argument call for language 21 above leaves the marker
    // in the text.
    EXPECT_EQ(ExtensionMethod::Locale("hello", "Rosa"), "Ciao Rosa");
    EXPECT_EQ(ExtensionMethod::Locale("absent"), "absent");
    EXPECT_EQ(ExtensionMethod::Locale(""), "");
}

TEST_F(StaticsLookupTest, CurrencyThumbnailComesFromTheSpriteCache) {
    engine::Paths::SetResourcePath("");
    DataBase::Parse<SeasonEventCurrencyData>(R"([{"id": "int"},
        {"id": 100, "thumbnail": "SeasonEvent/Currency/Thumb/Apple"},
        {"id": 101, "thumbnail": ""},
        {"id": 102, "thumbnail": "SeasonEvent/Currency/Thumb/NoSuchPicture"}])");
    auto apple = DataBase::Get<SeasonEventCurrencyData>(100);
    ASSERT_TRUE(apple);
    auto sprite = apple->ThumbnailSprite();
    ASSERT_TRUE(sprite);
    // Without this, a repeated load could hand back the same object and the next check would prove
    // nothing about the sprite cache.
    engine::Resources::UnloadAll();
    EXPECT_EQ(apple->ThumbnailSprite(), sprite);  // kept by the cache, not loaded again

    lines.clear();
    EXPECT_EQ(DataBase::Get<SeasonEventCurrencyData>(101)->ThumbnailSprite(), nullptr);
    EXPECT_TRUE(lines.empty());  // no path, nothing to load
    // A path that leads to no picture gives null and exactly one log line. The count is asserted
    // because lines[0] is read next.
    EXPECT_EQ(DataBase::Get<SeasonEventCurrencyData>(102)->ThumbnailSprite(), nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].type, engine::LogType::Error);
}

}  // namespace
