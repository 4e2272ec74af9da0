/*
 * Builds tagged log lines and passes them to the engine log at info, warning or error level. A
 * FuncLogPrinter holds a function name and adds step words such as BEGIN, then hands the text to
 * its parent LogClassPrinter, which checks Enable and adds the tag. The parent owns its function
 * printers, and they point back to it, so they must not be used after it is gone.
 */
#include "toolkit/Util/LogClassPrinter.h"

#include "engine/core/Log.h"

namespace Korvane::Util {

LogClassPrinter::LogClassPrinter(std::string className, std::string_view colorHex)
    : className_(std::move(className)) {
    // Both "ff6347" and "#ff6347" are stored as "#ff6347"; an empty colour becomes "#".
    if (!colorHex.empty() && colorHex.front() == '#')
        colorHex_ = std::string(colorHex);
    else
        colorHex_ = "#" + std::string(colorHex);
}

std::string LogClassPrinter::Line(std::string_view funcName, std::string_view log) const {
    std::string s;
    // 12 is the fixed text: 9 for "[Korvane.", 1 for the dot and 2 for "] ".
    s.reserve(12 + className_.size() + funcName.size() + log.size());
    s += "[Korvane.";
    s += className_;
    s += '.';
    s += funcName;
    s += "] ";
    s += log;
    return s;
}

void LogClassPrinter::Log(std::string_view funcName, std::string_view log) const {
    // Enable is tested before Line runs, so a disabled printer builds no string.
    if (Enable) engine::Debug::Log(Line(funcName, log));
}

void LogClassPrinter::Warning(std::string_view funcName, std::string_view log) const {
    if (Enable) engine::Debug::LogWarning(Line(funcName, log));
}

void LogClassPrinter::Error(std::string_view funcName, std::string_view log) const {
    if (Enable) engine::Debug::LogError(Line(funcName, log));
}

FuncLogPrinter& LogClassPrinter::GetFuncPrinter(const std::string& funcName) {
    auto it = _funcPrinterSet.find(funcName);
    // The map holds pointers, so references handed out earlier stay valid when it rehashes.
    if (it == _funcPrinterSet.end())
        it = _funcPrinterSet.emplace(funcName, std::make_unique<FuncLogPrinter>(this, funcName)).first;
    return *it->second;
}

FuncLogPrinter::FuncLogPrinter(LogClassPrinter* parent, std::string funcName)
    : parent_(parent), funcName_(std::move(funcName)) {}

void FuncLogPrinter::Log(std::string_view type, std::string_view log) const {
    if (!parent_) return;
    // With no message the step word stands alone, without a trailing " | ".
    if (log.empty()) {
        parent_->Log(funcName_, type);
        return;
    }
    std::string msg;
    msg.reserve(type.size() + 3 + log.size());
    msg += type;
    msg += " | ";
    msg += log;
    parent_->Log(funcName_, msg);
}

void FuncLogPrinter::Begin(std::string_view log) const { Log("BEGIN", log); }
void FuncLogPrinter::End(std::string_view log) const { Log("END", log); }
void FuncLogPrinter::Stop(std::string_view log) const { Log("STOP", log); }
void FuncLogPrinter::Proc(std::string_view log) const { Log("PROC", log); }

void FuncLogPrinter::Call(std::string_view callFuncName, std::string_view log) const {
    // Log checks the parent too; testing here first avoids building the joined string for nothing.
    if (!parent_) return;
    Log("CALL | " + std::string(callFuncName), log);
}

void FuncLogPrinter::Callback(std::string_view callFuncName, std::string_view log) const {
    if (!parent_) return;
    Log("CALLBACK | " + std::string(callFuncName), log);
}

void FuncLogPrinter::Log(std::string_view log) const {
    if (parent_) parent_->Log(funcName_, log);
}
void FuncLogPrinter::Warning(std::string_view log) const {
    if (parent_) parent_->Warning(funcName_, log);
}
void FuncLogPrinter::Error(std::string_view log) const {
    if (parent_) parent_->Error(funcName_, log);
}

}  // namespace Korvane::Util
