#pragma once

#include "platform/NotesWindow.h"
#include "storage/NotesFile.h"

#include <QStringList>

#include <optional>

#include <gtest/gtest.h>

// Notes shown to a scripted user: each showing is recorded, and the text in
// edit (when set) is saved into the file before the window closes, as a
// person editing the notes would. Installs itself for its lifetime.
class ScriptedNotesWindow : public NotesWindow {
public:
    ScriptedNotesWindow() : m_previous(setNotesWindow(this)) {}
    ~ScriptedNotesWindow() override { setNotesWindow(m_previous); }
    ScriptedNotesWindow(const ScriptedNotesWindow &) = delete;
    ScriptedNotesWindow &operator=(const ScriptedNotesWindow &) = delete;

    bool showNotes(const QString &path, const QString &gameName) override {
        shownFiles.append(path);
        shownGames.append(gameName);
        QString text;
        EXPECT_TRUE(notesFile::load(path, &text)) << path.toStdString();
        shownTexts.append(text);
        m_open = path;
        return true;
    }
    void closeNotes() override {
        if (m_open.isEmpty())
            return;
        ++closed;
        if (edit) {
            EXPECT_TRUE(notesFile::save(m_open, *edit));
        }
        m_open.clear();
    }

    QStringList shownFiles;
    QStringList shownGames;
    QStringList shownTexts;
    int closed = 0;
    std::optional<QString> edit;

private:
    NotesWindow *m_previous = nullptr;
    QString m_open;
};
