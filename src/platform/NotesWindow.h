#pragma once

#include <QString>

// The window that shows a game's notes beside the game while it runs: the
// notes file, to read, search, edit and save. The program installs its own;
// without one (no screen) no notes are shown.
class NotesWindow {
public:
    virtual ~NotesWindow() = default;

    // Shows the notes file at path; false when it cannot.
    [[nodiscard]] virtual bool showNotes(const QString &path, const QString &gameName) = 0;
    // Closes the window, saving into its file what was edited and not saved
    // yet; nothing when none is open.
    virtual void closeNotes() = 0;
};

// The window in use; nullptr when none is installed.
NotesWindow *currentNotesWindow();

// Installs one and returns the one it replaces; the caller keeps ownership.
NotesWindow *setNotesWindow(NotesWindow *window);
