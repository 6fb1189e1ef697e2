#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// A game's notes beside the game while it runs: the notes file to read, to
// search (the find field finds as it is typed, ignoring case and accents)
// and to edit. Save writes the file; closing the window saves what was not
// saved yet. It opens without taking the keyboard from the game.
class GameNotesWindow : public QWidget {
    Q_OBJECT

public:
    explicit GameNotesWindow(QWidget *parent = nullptr);

    // Shows the notes of that file; false when it cannot be read.
    [[nodiscard]] bool openNotes(const QString &path, const QString &gameName);
    QString notesPath() const { return m_path; }

    // Writes the notes into their file; the user is told when it fails.
    [[nodiscard]] bool saveNotes();
    [[nodiscard]] bool isModified() const;

    // Selects the next (or previous) place that holds the find field's
    // words; false when there is none.
    bool findNext();
    bool findPrevious();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    bool find(bool forward, bool fromSelectionStart);
    void showFindResult(bool found);

    QString m_path;
    QPlainTextEdit *m_text = nullptr;
    QLineEdit *m_find = nullptr;
    QLabel *m_findStatus = nullptr;
    QPushButton *m_save = nullptr;
};
