/*
 * Builds a tool window that shows one notes file beside a running game, with a find row above the
 * editable text and Save and Close buttons below. openNotes loads a file and remembers its path,
 * and saveNotes needs that path: until a file has opened, saving writes nothing and returns false.
 * The text document's modified flag enables the Save button and decides whether closing writes the
 * file. Each search builds a TextFinder over the whole current text and selects the match it
 * returns.
 */
#include "ui/dialogs/GameNotesWindow.h"

#include "language/CurrentMessage.h"
#include "language/Message.h"
#include "platform/UserInterface.h"
#include "storage/NotesFile.h"
#include "ui/WindowPlacement.h"
#include "util/TextFinder.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

GameNotesWindow::GameNotesWindow(QWidget *parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("gameNotesForm"));
    // The game starts right after: the keyboard stays with it.
    setAttribute(Qt::WA_ShowWithoutActivating);

    auto *findLabel = new QLabel(literalCaption(currentMessage(Message::NotesFind)), this);
    m_find = new QLineEdit(this);
    m_find->setObjectName(QStringLiteral("findText"));
    m_find->setClearButtonEnabled(true);
    // The buddy lets the label's shortcut key move the focus into the find field.
    findLabel->setBuddy(m_find);
    auto *next = new QPushButton(literalCaption(currentMessage(Message::NotesFindNext)), this);
    next->setObjectName(QStringLiteral("findNextCommand"));
    m_findStatus = new QLabel(this);
    m_findStatus->setObjectName(QStringLiteral("findStatusLabel"));
    m_findStatus->setTextFormat(Qt::PlainText);

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("notesText"));
    m_text->setTabChangesFocus(true);

    m_save = new QPushButton(literalCaption(currentMessage(Message::NotesSave)), this);
    m_save->setObjectName(QStringLiteral("saveCommand"));
    // Save starts disabled, and the modificationChanged connection below switches it, so it is
    // enabled exactly while the document holds unsaved changes.
    m_save->setEnabled(false);
    auto *close = new QPushButton(literalCaption(currentMessage(Message::NotesClose)), this);
    close->setObjectName(QStringLiteral("closeCommand"));

    auto *findRow = new QHBoxLayout;
    findRow->addWidget(findLabel);
    findRow->addWidget(m_find, 1);
    findRow->addWidget(next);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_findStatus, 1);
    buttons->addWidget(m_save);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(findRow);
    layout->addWidget(m_text, 1);
    layout->addLayout(buttons);

    // textEdited fires only for the user's own edits, not for setText, so only typing in the field
    // starts a search.
    connect(m_find, &QLineEdit::textEdited, this, [this] { find(true, true); });
    connect(m_find, &QLineEdit::returnPressed, this, &GameNotesWindow::findNext);
    connect(next, &QPushButton::clicked, this, &GameNotesWindow::findNext);
    connect(m_save, &QPushButton::clicked, this, &GameNotesWindow::saveNotes);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_text->document(), &QTextDocument::modificationChanged, m_save,
            &QPushButton::setEnabled);

    // Each shortcut works while this window or any of its children has the focus, and never in
    // other windows.
    const auto shortcut = [this](const QKeySequence &keys, auto action) {
        auto *key = new QShortcut(keys, this);
        key->setContext(Qt::WidgetWithChildrenShortcut);
        connect(key, &QShortcut::activated, this, action);
    };
    shortcut(QKeySequence::Find, [this] {
        m_find->setFocus();
        m_find->selectAll();
    });
    shortcut(QKeySequence::FindNext, [this] { findNext(); });
    shortcut(QKeySequence::FindPrevious, [this] { findPrevious(); });
    // A failed save reports itself, with the file's path.
    shortcut(QKeySequence::Save, [this] { (void)saveNotes(); });

    // Beside the game: a column at the right of the screen.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // The width is a third of the free area, kept within 360 to 520: a 1920-wide area gives
        // 640, which is cut to 520. The height is two thirds but at least 360: 1040 gives 693.
        const int width = qBound(360, area.width() / 3, 520);
        const int height = qMax(360, area.height() * 2 / 3);
        resize(width, height);
        // The right edge sits 24 pixels inside the area and the top 48 below it. For an area
        // starting at 0 that is 1920 wide, right() is 1919, so x = 1919 - 520 - 24 = 1375.
        move(area.right() - width - 24, area.top() + 48);
    }
}

// The file is read into a local string first, so a failed read leaves the earlier path, title and
// text as they were.
bool GameNotesWindow::openNotes(const QString &path, const QString &gameName) {
    QString text;
    if (!notesFile::load(path, &text))
        return false;
    m_path = path;
    setWindowTitle(gameName + QStringLiteral(" - ") + currentMessage(Message::NotesTitle));
    m_text->setPlainText(text);
    // Clearing the flag makes the loaded text the baseline, so Save stays disabled and closing
    // does not rewrite an unchanged file.
    m_text->document()->setModified(false);
    m_findStatus->clear();
    return true;
}

bool GameNotesWindow::isModified() const {
    return m_text->document()->isModified();
}

// Without a path from a successful openNotes, nothing is written and no message is shown.
bool GameNotesWindow::saveNotes() {
    if (m_path.isEmpty())
        return false;
    if (!notesFile::save(m_path, m_text->toPlainText())) {
        currentUserInterface().showMessage(currentMessage(Message::NotesNotSaved) +
                                               QLatin1Char(' ') + m_path,
                                           windowTitle(), MessageIcon::warning);
        return false;
    }
    // Only a successful write clears the flag. After a failure Save stays enabled, and closing
    // tries to save again.
    m_text->document()->setModified(false);
    return true;
}

bool GameNotesWindow::findNext() {
    return find(true, false);
}

bool GameNotesWindow::findPrevious() {
    return find(false, false);
}

// An empty find field clears the status and moves nothing. A forward search starts at the
// selection's start while the user types, or at its end for Find next, and a backward search
// always starts at the selection's start. For example, with "ab" selected at 10, typing "abc"
// checks position 10 again.
bool GameNotesWindow::find(bool forward, bool fromSelectionStart) {
    const QString words = m_find->text();
    if (words.isEmpty()) {
        m_findStatus->clear();
        return false;
    }
    QTextCursor cursor = m_text->textCursor();
    const TextFinder finder(m_text->toPlainText());
    // Typing more words keeps the match where it is; the next one moves on.
    const TextMatch match = forward
                                ? finder.next(words, fromSelectionStart ? cursor.selectionStart()
                                                                        : cursor.selectionEnd())
                                : finder.previous(words, cursor.selectionStart());
    showFindResult(match.found());
    if (!match.found())
        return false;
    // The anchor goes at the match's start and the cursor at its end, so the found text is
    // selected and the next forward search begins after it.
    cursor.setPosition(int(match.start));
    cursor.setPosition(int(match.start + match.length), QTextCursor::KeepAnchor);
    m_text->setTextCursor(cursor);
    m_text->ensureCursorVisible();
    return true;
}

void GameNotesWindow::showFindResult(bool found) {
    m_findStatus->setText(found ? QString() : currentMessage(Message::NotesNoMatch));
}

void GameNotesWindow::closeEvent(QCloseEvent *event) {
    // Nothing typed is lost: closing keeps the notes as they are.
    // A failed save reports itself, with the file's path.
    if (isModified())
        (void)saveNotes();
    // The window closes even when the save failed; the warning from saveNotes is then all the user
    // gets.
    QWidget::closeEvent(event);
}
