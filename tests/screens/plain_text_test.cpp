// Text a player typed is drawn as typed by the labels that read markup.
#include <gtest/gtest.h>

#include "screens/UI/PlainText.h"
#include "tests/screens/ShownText.h"

namespace {

TEST(PlainTextTest, EveryTagTheLabelsReadIsDrawnAsTyped) {
    std::vector<std::string> names = screens_test::MarkedUpNames();
    for (const char* more : {"1<2>3", "<", "<>", "하늘<b>", "</color></b></size>", "plain"}) names.push_back(more);
    for (const std::string& typed : names) {
        SCOPED_TRACE(typed);
        std::vector<engine::TextRun> runs;
        engine::Text::ParseRichText(Ashgrove::UI::PlainText(typed), runs);
        std::string shown;
        for (const auto& r : runs) {
            shown += r.text;
            EXPECT_FALSE(r.hasColor || r.bold || r.size != 0);
        }
        EXPECT_EQ(shown, typed);
    }
    // Inside a styled text the name closes nothing of the text around it.
    std::vector<engine::TextRun> runs;
    engine::Text::ParseRichText("<color=#ffff00ff>[" + Ashgrove::UI::PlainText("</color>x") + "]</color>", runs);
    ASSERT_FALSE(runs.empty());
    for (const auto& r : runs) EXPECT_TRUE(r.hasColor) << r.text;
}

}  // namespace
