#pragma once
// The one local clock behind every "now" and "today" in the game. By default it follows
// the system's local time; tests and the headless host switch it to a manual clock that
// moves only through Advance. Reads are thread-safe.

#include "engine/core/DateTime.h"

namespace engine {

class Clock {
 public:
  static DateTime Now();
  static DateTime Today() { return Now().Date(); }
  // With the system clock: the system's UTC time (plus any Advance offset). A manual clock
  // has no time zone, so UtcNow equals Now there.
  static DateTime UtcNow();

  // Follow the system's local time again; drops any Advance offset.
  static void UseSystemTime();
  // A manual clock standing at start.
  static void SetFixed(DateTime start);
  // Moves the manual clock, or the offset over system time, by seconds (nearest tick).
  static void Advance(double seconds);
  static bool IsManual();
};

}  // namespace engine
