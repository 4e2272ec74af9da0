// The event-currency store: bounded signed adds, listeners, and its file "se_c_em".
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "appcore/Core/ExtensionMethod.h"
#include "tests/season_event/SeasonEventFixture.h"

namespace season_event_test {
namespace {

using Korvane::Core::ExtensionMethod;

// Each test works on the one CurrencyManager instance and looks at its file from outside:
// Decoded() gives the exact text, SavedArray() the parsed list. The store reads the file when
// Instance() is first called after a Restart(), so a test prepares the file before that. An
// accepted add has to show in the balance, with the listeners and in the file alike.
class CurrencyStoreTest : public SeasonEventTest {
protected:
    std::string StoredFile() const { return In(ExtensionMethod::EncodeToBase64(CurrencyManager::SAVE_FILE_NAME)); }
    nlohmann::json SavedArray() const {
        // Exceptions are turned off, so text that is no JSON gives a discarded value, which equals
        // no expected list; the comparison then fails instead of the parse throwing.
        return nlohmann::json::parse(Decoded(CurrencyManager::SAVE_FILE_NAME), nullptr, false);
    }
};

TEST_F(CurrencyStoreTest, NoFileStartsEmptyAndTheFirstAddWritesIt) {
    auto& store = CurrencyManager::Instance();
    EXPECT_TRUE(Logged("[Korvane.SeasonEvent.CurrencyManager.Load] STOP | 저장된 파일이 없습니다."));
    // Asking for a currency without an entry answers 0 and creates nothing: the check below still
    // finds no file.
    for (ECurrencyType t : {ECurrencyType::Apple, ECurrencyType::Christmas_Cane, ECurrencyType::Snack_Pudding})
        EXPECT_EQ(store.GetCurrencyValue(t), 0);
    EXPECT_TRUE(Logged("[Korvane.SeasonEvent.CurrencyManager.GetCurrencyValue] type: Apple, value: 0"));
    EXPECT_FALSE(std::filesystem::exists(StoredFile()));

    EXPECT_TRUE(store.TryAddCurrencyValue(ECurrencyType::Apple, 20));
    EXPECT_TRUE(Logged("[Korvane.SeasonEvent.CurrencyManager.TryAddCurrencyValue] currency: Apple addAmount: 20,  total: 20"));
    EXPECT_EQ(Decoded("se_c_em"), R"([{"t":"100","v":"20"}])");
    EXPECT_EQ(store.GetCurrencyValue(ECurrencyType::Apple), 20);
    EXPECT_TRUE(Logged("[Korvane.SeasonEvent.CurrencyManager.GetCurrencyValue] type: Apple, value: 20"));
}

TEST_F(CurrencyStoreTest, AddsAreBoundedByZeroAndIntMax) {
    // A balance that would fall below zero stops at 0 and the add still counts as accepted: 3 - 5
    // gives 0. A sum past INT_MAX is refused as a whole and the old balance stays. Even a zero or
    // negative first add makes an entry, with balance 0.
    struct Case {
        const char* what;
        bool hasEntry;
        int start, add;
        bool accepted;
        int balance;
    } cases[] = {
        {"spend more than held", true, 3, -5, true, 0},
        {"pass the largest int", true, INT_MAX, 1, false, INT_MAX},
        {"reach the largest int", true, 0, INT_MAX, true, INT_MAX},
        {"large negative", true, 10, INT_MIN, true, 0},
        {"new entry, negative", false, 0, -4, true, 0},
        {"new entry, zero", false, 0, 0, true, 0},
        {"new entry, largest int", false, 0, INT_MAX, true, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        // The previous case's file has to go before Instance() is called, or its balance would be
        // loaded and a case without an entry would start with one.
        std::filesystem::remove(StoredFile());
        auto& store = CurrencyManager::Instance();
        if (c.hasEntry) {
            ASSERT_TRUE(store.TryAddCurrencyValue(ECurrencyType::Apple, c.start));
        }
        std::vector<int> told;
        // Registered after the starting balance is added, so the list holds just the calls caused
        // by the add under test.
        store.RegistOnChangedListener(ECurrencyType::Apple, [&](ECurrencyType, int v) { told.push_back(v); });
        const std::string before = std::filesystem::exists(StoredFile()) ? Decoded("se_c_em") : "";

        EXPECT_EQ(store.TryAddCurrencyValue(ECurrencyType::Apple, c.add), c.accepted);
        EXPECT_EQ(store.GetCurrencyValue(ECurrencyType::Apple), c.balance);
        EXPECT_TRUE(store.HasEntry(ECurrencyType::Apple));
        if (c.accepted) {
            EXPECT_EQ(told, std::vector<int>{c.balance});
            EXPECT_EQ(SavedArray(), nlohmann::json::parse(R"([{"t":"100","v":")" + std::to_string(c.balance) + "\"}]"));
        } else {
            EXPECT_TRUE(told.empty());
            EXPECT_EQ(Decoded("se_c_em"), before);
            // "diff" is the room left: INT_MAX - 2147483647 = 0, less than the 1 to be added. The
            // text has the numbers of the one refused case written in, so another refused case
            // would need its own.
            EXPECT_TRUE(Logged("[Korvane.SeasonEvent.CurrencyManager.TryAddCurrencyValue] 해당 값 을 추가하면 int Max 를 "
                               "넘어섭니다. value: 2147483647 diff: 0 addAmount: 1"));
        }
    }
}

TEST_F(CurrencyStoreTest, BalancesSurviveARestartInFirstEntryOrder) {
    auto& store = CurrencyManager::Instance();
    store.TryAddCurrencyValue(ECurrencyType::Snack_Pudding, 7);
    store.TryAddCurrencyValue(ECurrencyType::Apple, 25);
    // A second add to a currency raises its entry in place: Pudding goes from 7 to 8 and stays
    // ahead of Apple.
    store.TryAddCurrencyValue(ECurrencyType::Snack_Pudding, 1);
    EXPECT_EQ(Decoded("se_c_em"), R"([{"t":"204","v":"8"},{"t":"100","v":"25"}])");
    Restart();
    EXPECT_EQ(Balance(ECurrencyType::Snack_Pudding), 8);
    EXPECT_EQ(Balance(ECurrencyType::Apple), 25);
    EXPECT_TRUE(Logged("[Korvane.SeasonEvent.CurrencyManager.Load] load currency. type: Apple,  value: 25"));
}

TEST_F(CurrencyStoreTest, ReadingSkipsWhatItCannotUseAndKeepsTheRest) {
    // Numbers and strings are both accepted for "t" and "v". A missing "v" or one that is no whole
    // number leaves an entry with 0, while null, 7, the unknown currency 300 and the repeated
    // Apple make no entry.
    WriteEncoded("se_c_em", R"([
        {"t": "100", "v": "12"},
        null,
        {"t": 300, "v": 5},
        {"v": "4"},
        {"t": 201, "v": 9},
        {"t": "100", "v": "99"},
        {"t": "202", "v": "-3"},
        {"t": "203"},
        {"t": "205", "v": "12abc"},
        7
    ])");
    auto& store = CurrencyManager::Instance();
    EXPECT_EQ(store.GetCurrencyValue(ECurrencyType::Apple), 12);             // the second listing is ignored
    EXPECT_EQ(store.GetCurrencyValue(ECurrencyType::Unknown), 4);            // no "t": kept under Unknown
    EXPECT_TRUE(store.HasEntry(ECurrencyType::Unknown));
    EXPECT_EQ(store.GetCurrencyValue(ECurrencyType::Snack_CupCake_Blue), 9);  // read past the repeat
    EXPECT_EQ(store.GetCurrencyValue(ECurrencyType::Snack_Donut_Black), 0);   // a negative balance is no balance
    EXPECT_TRUE(store.HasEntry(ECurrencyType::Snack_Donut_Pink));
    EXPECT_EQ(store.GetCurrencyValue(ECurrencyType::Snack_CupCake_Pink), 0);
    // One line tells all that was wrong; the file is kept aside and what could be read stays.
    EXPECT_EQ(Count(engine::LogType::Error), 1u);
    // Faults are named in file order. The entries without "t" and without "v" do not appear among
    // them.
    EXPECT_TRUE(Logged("[SeasonEvent.CurrencyManager] \"se_c_em\" holds null, not a balance; holds unknown currency 300; lists currency "
                       "Apple again; negative balance -3 of Snack_Donut_Black read as 0; \"v\" is \"12abc\", not a whole "
                       "number; holds number, not a balance; moved aside to " +
                       In(Korvane::Core::ExtensionMethod::EncodeToBase64("se_c_em") + ".bad") +
                       "; the other balances are kept."));
    // An add writes the file again, so this one shows what was kept: Apple is 12 + 1 = 13, the
    // numbers come back as strings, and the entries read as 0 are written as well.
    store.TryAddCurrencyValue(ECurrencyType::Apple, 1);
    EXPECT_EQ(SavedArray(), nlohmann::json::parse(R"([{"t":"100","v":"13"},{"t":"0","v":"4"},{"t":"201","v":"9"},
        {"t":"202","v":"0"},{"t":"203","v":"0"},{"t":"205","v":"0"}])"));
}

TEST_F(CurrencyStoreTest, ADamagedFileIsMovedAsideBeforeAFreshOneIsWritten) {
    struct Case {
        const char* what;
        bool encoded;
        const char* content;
    } cases[] = {
        {"not a list", true, R"({"t":"100","v":"20"})"},
        {"not json", true, "[{\"t\":\"100\","},
        {"not base64", false, "%%%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        lines.clear();
        // A copy moved aside in the round before would satisfy the check that one exists, so it is
        // removed first. The damaged file's bytes are then noted before Instance() moves it.
        std::filesystem::remove(StoredFile() + ".bad");
        if (c.encoded)
            WriteEncoded("se_c_em", c.content);
        else
            WriteRaw(ExtensionMethod::EncodeToBase64("se_c_em"), c.content);
        const std::string raw = Raw(ExtensionMethod::EncodeToBase64("se_c_em"));

        auto& store = CurrencyManager::Instance();
        EXPECT_EQ(store.GetCurrencyValue(ECurrencyType::Apple), 0);
        EXPECT_EQ(Count(engine::LogType::Error, "[SeasonEvent.CurrencyManager] \"se_c_em\""), 1u);
        ASSERT_TRUE(std::filesystem::exists(StoredFile() + ".bad"));
        EXPECT_EQ(Raw(ExtensionMethod::EncodeToBase64("se_c_em") + ".bad"), raw);

        EXPECT_TRUE(store.TryAddCurrencyValue(ECurrencyType::Apple, 3));
        EXPECT_EQ(Decoded("se_c_em"), R"([{"t":"100","v":"3"}])");
        EXPECT_EQ(Raw(ExtensionMethod::EncodeToBase64("se_c_em") + ".bad"), raw);
    }
}

TEST_F(CurrencyStoreTest, ListenersPerCurrencyInRegistrationOrder) {
    auto& store = CurrencyManager::Instance();
    std::vector<std::string> calls;
    const auto first = store.RegistOnChangedListener(ECurrencyType::Apple, [&](ECurrencyType t, int v) {
        calls.push_back("a" + std::to_string(static_cast<int>(t)) + ":" + std::to_string(v));
    });
    store.RegistOnChangedListener(ECurrencyType::Apple, [&](ECurrencyType, int v) { calls.push_back("b" + std::to_string(v)); });
    store.RegistOnChangedListener(ECurrencyType::Snack_Pudding, [&](ECurrencyType, int v) { calls.push_back("p" + std::to_string(v)); });

    store.RefreshListner(ECurrencyType::Apple);  // listeners but no entry yet: nobody is told
    EXPECT_TRUE(calls.empty());
    store.TryAddCurrencyValue(ECurrencyType::Apple, 5);
    EXPECT_EQ(calls, (std::vector<std::string>{"a100:5", "b5"}));
    store.RefreshListner(ECurrencyType::Apple);
    EXPECT_EQ(calls, (std::vector<std::string>{"a100:5", "b5", "a100:5", "b5"}));
    calls.clear();
    // The value returned at registration names the listener to take out, and "b" stays. 5 - 1 = 4,
    // so the single call left is "b4".
    store.UnregistOnChangedListener(ECurrencyType::Apple, first);
    store.UnregistOnChangedListener(ECurrencyType::Christmas_Bells, first);  // no list: nothing
    store.TryAddCurrencyValue(ECurrencyType::Apple, -1);
    EXPECT_EQ(calls, std::vector<std::string>{"b4"});
    store.RefreshListner(ECurrencyType::Christmas_Bells);  // no listeners: nothing
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(CurrencyStoreTest, AListenerMaySpendInsideItsCall) {
    auto& store = CurrencyManager::Instance();
    std::vector<int> told;
    store.RegistOnChangedListener(ECurrencyType::Apple, [&](ECurrencyType t, int v) {
        told.push_back(v);
        // The limit of 10 ends the recursion: 15 calls the listener, which spends 10, and the
        // inner call gets 5 and stops. This needs the balance to be updated before listeners are
        // told. The file must end with 5, so the outer add may not write its 15 after the inner
        // one.
        if (v > 10) store.TryAddCurrencyValue(t, -10);
    });
    store.TryAddCurrencyValue(ECurrencyType::Apple, 15);
    EXPECT_EQ(told, (std::vector<int>{15, 5}));
    EXPECT_EQ(Decoded("se_c_em"), R"([{"t":"100","v":"5"}])");
}

}  // namespace
}  // namespace season_event_test
