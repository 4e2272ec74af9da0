/*
 * Imitates two start-up services: a dependency check that reports a scripted status, and a crash
 * log kept in memory. The check reads its script at the time of the call and schedules an answer,
 * which hands the status to the continuation on a short-lived worker thread. The crash log is
 * guarded by a mutex, so it can be written from that worker as well as from the main loop.
 */
#include "platform/firebase/Firebase.h"

#include <mutex>
#include <thread>

#include "engine/runtime/PlatformConfig.h"
#include "platform/StandIn.h"

namespace platform::firebase {

namespace {
// StatusOf searches this list, so a new enumerator has to be added here as well as in Name;
// otherwise its name reads back as UnavailableOther.
constexpr DependencyStatus kAll[] = {
    DependencyStatus::Available,          DependencyStatus::UnavailableDisabled,
    DependencyStatus::UnavailableInvalid, DependencyStatus::UnavailableMissing,
    DependencyStatus::UnavailablePermission, DependencyStatus::UnavailableUpdating,
    DependencyStatus::UnavailableUpdaterequired, DependencyStatus::UnavailableOther,
};

struct CrashLog {
    std::mutex mutex;
    std::vector<std::string> lines;
};
CrashLog& C() {
    static CrashLog c;
    return c;
}

const bool g_registered = (engine::PlatformConfig::RegisterSection(FirebaseApp::SectionName), true);
}  // namespace

const char* Name(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "UnavailableOther";
}

DependencyStatus StatusOf(const std::string& name) {
    for (DependencyStatus s : kAll)
        if (name == Name(s)) return s;
    return DependencyStatus::UnavailableOther;
}

void FirebaseApp::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) {
    const auto& section = engine::PlatformConfig::Section(SectionName);
    // Nothing is scheduled on this path, and the continuation is discarded when the call returns.
    if (SectionFlag(section, "neverAnswers", false)) {
        SdkJournal().Record("Firebase", "CheckAndFixDependenciesAsync", {{"scripted", "never answers"}});
        return;
    }
    // A missing status means Available, but a misspelt one does not: the comparison is exact, so
    // "available" becomes UnavailableOther.
    const DependencyStatus status = StatusOf(SectionText(section, "status", "Available"));
    SdkJournal().Record("Firebase", "CheckAndFixDependenciesAsync", {{"status", Name(status)}});
    AnswerLater(SectionNumber(section, "delaySeconds", 0), [status, cont = std::move(continuation)] {
        // The continuation runs on a worker thread, as the SDK's does; the frame that is due waits
        // for it, so that a headless run, which steps frames far faster than real time, sees the
        // answer in the frame the script asks for.
        std::thread worker([status, cont] {
            // Calling an empty std::function would throw, and an exception leaving a thread's
            // function ends the program.
            if (cont) cont(status);
        });
        // A std::thread destroyed while still joinable terminates the program, so the join is also
        // needed for that. The calling thread is blocked here, so a continuation must not wait for
        // work that this thread has yet to do.
        worker.join();
    });
}

void FirebaseApp::Reset() { DropPendingAnswers(); }

void Crashlytics::Log(const std::string& message) {
    {
        // The inner scope releases the lock before the journal is written, so the two are not held
        // up by one another.
        std::lock_guard<std::mutex> lock(C().mutex);
        C().lines.push_back(message);
    }
    SdkJournal().Record("Crashlytics", "Log", {{"message", message}});
}

std::vector<std::string> Crashlytics::Lines() {
    // The return value is copied while the lock is held, so the caller's list is unaffected by
    // later logging.
    std::lock_guard<std::mutex> lock(C().mutex);
    return C().lines;
}

void Crashlytics::Reset() {
    std::lock_guard<std::mutex> lock(C().mutex);
    C().lines.clear();
}

}  // namespace platform::firebase
