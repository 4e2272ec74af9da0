/*
 * Answers with either a fixed manual time or the system time plus an offset. One mutex guards the
 * mode, the fixed time and the offset; Now and UtcNow copy what they need under it and read the
 * system clock after releasing it. Changing the mode zeroes the offset, so no earlier Advance
 * leaks into the new mode.
 */
#include "engine/core/Clock.h"

#include <ctime>
#include <mutex>

namespace engine {

namespace {

// Ticks from 0001-01-01 to 1970-01-01.
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

struct ClockState {
  std::mutex mutex;
  bool manual = false;
  DateTime fixed;
  TimeSpan offset;
};

ClockState& State() {
  static ClockState state;
  return state;
}

DateTime SystemLocalNow() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  std::tm t{};
  time_t secs = ts.tv_sec;
  // Fills the caller's struct, whereas localtime shares one buffer that another thread could
  // overwrite.
  localtime_r(&secs, &t);
  // A leap second (tm_sec 60) folds into :59.
  DateTime d(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec > 59 ? 59 : t.tm_sec);
  // A tick is 100 ns, so 123456789 ns add 1234567 ticks.
  return d.AddTicks(ts.tv_nsec / 100);
}

DateTime SystemUtcNow() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return DateTime::FromTicks(kUnixEpochTicks + static_cast<int64_t>(ts.tv_sec) * kTicksPerSecond + ts.tv_nsec / 100);
}

}  // namespace

DateTime Clock::Now() {
  ClockState& s = State();
  TimeSpan offset;
  {
    std::lock_guard lock(s.mutex);
    if (s.manual) return s.fixed;
    offset = s.offset;
  }
  return SystemLocalNow() + offset;
}

DateTime Clock::UtcNow() {
  ClockState& s = State();
  TimeSpan offset;
  {
    std::lock_guard lock(s.mutex);
    if (s.manual) return s.fixed;
    offset = s.offset;
  }
  return SystemUtcNow() + offset;
}

void Clock::UseSystemTime() {
  ClockState& s = State();
  std::lock_guard lock(s.mutex);
  s.manual = false;
  s.offset = TimeSpan::Zero();
}

void Clock::SetFixed(DateTime start) {
  ClockState& s = State();
  std::lock_guard lock(s.mutex);
  s.manual = true;
  s.fixed = start;
  s.offset = TimeSpan::Zero();
}

void Clock::Advance(double seconds) {
  TimeSpan step = TimeSpan::FromSeconds(seconds);
  ClockState& s = State();
  std::lock_guard lock(s.mutex);
  // One of the two values moves, since Now reads the fixed time in manual mode and the offset
  // otherwise.
  if (s.manual)
    s.fixed = s.fixed + step;
  else
    s.offset = s.offset + step;
}

bool Clock::IsManual() {
  ClockState& s = State();
  std::lock_guard lock(s.mutex);
  return s.manual;
}

}  // namespace engine
