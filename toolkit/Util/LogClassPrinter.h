#pragma once
// Tagged log lines: "[Korvane.<Class>.<Func>] <message>".
//
//   static Korvane::Util::LogClassPrinter s_log("UMPHelper", "ff6347");
//   auto& fp = s_log.GetFuncPrinter("Init");
//   fp.Begin();                       // [Korvane.UMPHelper.Init] BEGIN
//   fp.Call("X", "m");                // [Korvane.UMPHelper.Init] CALL | X | m
//
// The printers always write (unless Enable is off); the engine's log filter decides what
// reaches the device log in a release build.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Korvane::Util {

class LogClassPrinter;

// Writes the step kinds of one function through its class printer.
class FuncLogPrinter {
public:
    // Obtain printers through LogClassPrinter::GetFuncPrinter. A printer without a parent writes nothing.
    explicit FuncLogPrinter(LogClassPrinter* parent, std::string funcName = {});

    const std::string& FuncName() const { return funcName_; }

    void Begin(std::string_view log = {}) const;
    void End(std::string_view log = {}) const;
    void Stop(std::string_view log = {}) const;
    void Proc(std::string_view log = {}) const;
    void Call(std::string_view callFuncName, std::string_view log = {}) const;
    void Callback(std::string_view callFuncName, std::string_view log = {}) const;

    // The message unchanged, at info / warning / error level.
    void Log(std::string_view log = {}) const;
    void Warning(std::string_view log) const;
    void Error(std::string_view log) const;

private:
    void Log(std::string_view type, std::string_view log) const;

    LogClassPrinter* parent_;
    std::string funcName_;
};

class LogClassPrinter {
public:
    LogClassPrinter(std::string className, std::string_view colorHex);
    LogClassPrinter(const LogClassPrinter&) = delete;
    LogClassPrinter& operator=(const LogClassPrinter&) = delete;

    const std::string& ClassName() const { return className_; }
    // Kept for the record only; never written into a line.
    const std::string& ColorHex() const { return colorHex_; }

    // While false, this printer and its function printers write nothing.
    bool Enable = true;

    void Log(std::string_view funcName, std::string_view log = {}) const;
    void Warning(std::string_view funcName, std::string_view log = {}) const;
    void Error(std::string_view funcName, std::string_view log = {}) const;

    // The same printer for every request with the same name; it lives as long as this one.
    FuncLogPrinter& GetFuncPrinter(const std::string& funcName);

private:
    std::string Line(std::string_view funcName, std::string_view log) const;

    std::string className_;
    std::string colorHex_;
    std::unordered_map<std::string, std::unique_ptr<FuncLogPrinter>> _funcPrinterSet;
};

}  // namespace Korvane::Util
