/*
 * Holds the installed notes window in a plain global pointer that it never owns or deletes.
 */
#include "platform/NotesWindow.h"

namespace {

NotesWindow *g_notesWindow = nullptr;

} // namespace

NotesWindow *currentNotesWindow() {
    return g_notesWindow;
}

NotesWindow *setNotesWindow(NotesWindow *window) {
    NotesWindow *previous = g_notesWindow;
    g_notesWindow = window;
    return previous;
}
