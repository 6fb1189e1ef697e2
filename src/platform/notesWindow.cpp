/*
 * Holds one process-wide notesWindow pointer, which is null until set; setNotesWindow swaps it and
 * returns the old one.
 */
#include "platform/notesWindow.h"

namespace {

notesWindow *g_notesWindow = nullptr;

} // namespace

notesWindow *currentNotesWindow() {
    return g_notesWindow;
}

notesWindow *setNotesWindow(notesWindow *window) {
    notesWindow *previous = g_notesWindow;
    g_notesWindow = window;
    return previous;
}
