#pragma once

// Waits the given milliseconds (at least 1) while the event loop keeps
// running: the start-up's own waits (the splash, a second start's turn).
// The start sequence drives the program's windows until the main window
// takes over, so it alone, beside the windows, lets their events run.
void pause(int milliseconds);
