// Tagged log lines of the class and function printers.
#include <gtest/gtest.h>

#include <functional>

#include "tests/toolkit/LogCapture.h"
#include "toolkit/Util/LogClassPrinter.h"

using engine::LogType;
using Korvane::Util::FuncLogPrinter;
using Korvane::Util::LogClassPrinter;
using toolkit_test::LogCapture;
using toolkit_test::LogLine;

namespace {

// Writes through a class printer and the function printers it hands out, then compares the
// captured lines with the exact text and level expected. A line starts with a tag made of Korvane,
// the class name and the function name joined by dots, followed by a keyword and message or by
// plain text. LineCase drives the format table: its callback receives a new printer, and its
// expected value holds the one line that should come out. The later tests cover state: the Enable
// flag, a null parent, the cache of function printers and the colour text.
struct LineCase {
    const char* name;
    std::function<void(LogClassPrinter&)> write;
    LogLine expected;
};

TEST(LogClassPrinterTest, LineFormats) {
    // BEGIN with no message and BEGIN with an empty one share the same text, so no dangling " | "
    // follows the keyword. Plain Log keeps an empty message, which leaves the trailing space in
    // the last row.
    const LineCase cases[] = {
        {"begin without message", [](LogClassPrinter& p) { p.GetFuncPrinter("Init").Begin(); },
         {"[Korvane.UMPHelper.Init] BEGIN", LogType::Log}},
        {"begin with empty message", [](LogClassPrinter& p) { p.GetFuncPrinter("Init").Begin(""); },
         {"[Korvane.UMPHelper.Init] BEGIN", LogType::Log}},
        {"end", [](LogClassPrinter& p) { p.GetFuncPrinter("Init").End("done"); },
         {"[Korvane.UMPHelper.Init] END | done", LogType::Log}},
        {"stop with message", [](LogClassPrinter& p) { p.GetFuncPrinter("Init").Stop("Already inited"); },
         {"[Korvane.UMPHelper.Init] STOP | Already inited", LogType::Log}},
        {"proc", [](LogClassPrinter& p) { p.GetFuncPrinter("Init").Proc(); },
         {"[Korvane.UMPHelper.Init] PROC", LogType::Log}},
        {"call without message", [](LogClassPrinter& p) { p.GetFuncPrinter("Init").Call("X"); },
         {"[Korvane.UMPHelper.Init] CALL | X", LogType::Log}},
        {"call with message", [](LogClassPrinter& p) { p.GetFuncPrinter("Init").Call("X", "m"); },
         {"[Korvane.UMPHelper.Init] CALL | X | m", LogType::Log}},
        {"callback", [](LogClassPrinter& p) { p.GetFuncPrinter("Init").Callback("X"); },
         {"[Korvane.UMPHelper.Init] CALLBACK | X", LogType::Log}},
        {"func log unchanged", [](LogClassPrinter& p) { p.GetFuncPrinter("Init").Log("a | b"); },
         {"[Korvane.UMPHelper.Init] a | b", LogType::Log}},
        {"func warning", [](LogClassPrinter& p) { p.GetFuncPrinter("Init").Warning("w"); },
         {"[Korvane.UMPHelper.Init] w", LogType::Warning}},
        {"func error", [](LogClassPrinter& p) { p.GetFuncPrinter("Init").Error("e"); },
         {"[Korvane.UMPHelper.Init] e", LogType::Error}},
        {"class info", [](LogClassPrinter& p) { p.Log("PlayTimer", "tick"); },
         {"[Korvane.UMPHelper.PlayTimer] tick", LogType::Log}},
        {"class warning", [](LogClassPrinter& p) { p.Warning("F", "careful"); },
         {"[Korvane.UMPHelper.F] careful", LogType::Warning}},
        {"class error", [](LogClassPrinter& p) { p.Error("F", "broken"); },
         {"[Korvane.UMPHelper.F] broken", LogType::Error}},
        {"empty function and message", [](LogClassPrinter& p) { p.Log("", ""); },
         {"[Korvane.UMPHelper.] ", LogType::Log}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new printer per row keeps cached function printers and the Enable flag from carrying
        // over between rows.
        LogClassPrinter printer("UMPHelper", "ff6347");
        LogCapture capture;
        c.write(printer);
        // The size must be asserted first: with no line captured, reading lines[0] on the next
        // line would be out of range.
        ASSERT_EQ(capture.lines.size(), 1u);
        EXPECT_EQ(capture.lines[0], c.expected);
    }
}

TEST(LogClassPrinterTest, DottedAndEmptyClassNames) {
    LogCapture capture;
    // Names go into the tag unchanged: a dot inside the class name stays, and an empty class name
    // leaves two dots in a row, as in "[Korvane..F]".
    LogClassPrinter dotted("SeasonEvent.CurrencyManager", "#fff");
    dotted.GetFuncPrinter("Add").Begin();
    LogClassPrinter empty("", "#fff");
    empty.Log("F", "x");
    EXPECT_EQ(capture.Texts(),
              (std::vector<std::string>{"[Korvane.SeasonEvent.CurrencyManager.Add] BEGIN", "[Korvane..F] x"}));
}

TEST(LogClassPrinterTest, DisabledPrinterWritesNothingAtAnyLevel) {
    LogClassPrinter printer("Lobby", "#fff8dc");
    // The function printer is fetched while output is still enabled, so the checks below show that
    // it follows the parent's current flag and not a copy taken when it was created.
    FuncLogPrinter& fp = printer.GetFuncPrinter("PlayTimer");
    printer.Enable = false;
    LogCapture capture;
    printer.Log("F", "a");
    printer.Warning("F", "a");
    printer.Error("F", "a");
    fp.Begin();
    fp.Call("X", "m");
    fp.Warning("w");
    fp.Error("e");
    EXPECT_TRUE(capture.lines.empty());
    printer.Enable = true;
    // The same reference writes again once the flag is back on, and the captured text holds only
    // END, so lines written while disabled are dropped and not queued.
    fp.End();
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{"[Korvane.Lobby.PlayTimer] END"});
}

TEST(LogClassPrinterTest, FunctionPrinterWithoutParentIsSilent) {
    LogCapture capture;
    // With a null parent there is no class name or flag to consult, so every call must return
    // without writing and without dereferencing the parent.
    FuncLogPrinter orphan(nullptr, "Init");
    orphan.Begin("x");
    orphan.Call("X", "m");
    orphan.Callback("X");
    orphan.Log("l");
    orphan.Warning("w");
    orphan.Error("e");
    EXPECT_TRUE(capture.lines.empty());
}

TEST(LogClassPrinterTest, FunctionPrintersAreCachedByName) {
    LogClassPrinter printer("Lobby", "#fff");
    FuncLogPrinter& a = printer.GetFuncPrinter("A");
    // Addresses are compared because callers may hold the reference: the same name has to give the
    // same object, and another name a different one.
    EXPECT_EQ(&a, &printer.GetFuncPrinter("A"));
    EXPECT_NE(&a, &printer.GetFuncPrinter("B"));
    EXPECT_EQ(a.FuncName(), "A");
}

TEST(LogClassPrinterTest, ColourTextAlwaysStartsWithHash) {
    // The hash is added only when it is absent, so "#fff8dc" does not become "##fff8dc".
    EXPECT_EQ(LogClassPrinter("A", "ff6347").ColorHex(), "#ff6347");
    EXPECT_EQ(LogClassPrinter("A", "#fff8dc").ColorHex(), "#fff8dc");
}

}  // namespace
