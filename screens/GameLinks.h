#pragma once
// Joins the play scene's match to the screens around it: the lobby and bars it shows and hides,
// the HUD's calls into the bars and result screens, and what the result screens read of the
// finished match. Installed once at start-up; tests that reset the links install them again.
namespace Ashgrove {

void InstallGameLinks();

// The part of InstallGameLinks that gives the match its in-match HUDs and the screens' steps of a
// play scene's start, and the skin catalogue its shop; InstallGameLinks runs it first.
void InstallGameplayScreens();

}  // namespace Ashgrove
