#pragma once
// Asks the app store for its in-app review dialog. The store decides whether a dialog shows;
// the game learns nothing about the answer, and a failing request or launch only logs.
namespace Korvane::Core {

class InappReview {
public:
    static void Show();
};

}  // namespace Korvane::Core
