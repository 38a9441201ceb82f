#pragma once
// What a built-in takes hold of system-wide and must give back when the
// script stops, however it stops: an error (before its box is shown, so the
// user can answer it), Exit, the end of the script or an exit requested from
// the tray. Each release runs once per hold.
namespace wexlar {

using ScriptEndRelease = void (*)();

// Registers `release` to run when the script stops; registering it again
// while it is pending changes nothing.
void releaseWhenScriptEnds(ScriptEndRelease release);
// Runs and forgets every pending release.
void runScriptEndReleases();

}  // namespace wexlar
