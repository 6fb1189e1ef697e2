#pragma once

#include <QDialog>
#include <QStringList>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// What the dialogs asking for one path share: a frame with the path box and
// a Browse button, OK and Cancel, an optional note. OK runs the dialog's
// check; an accepted path is added to the list handed in with
// setPathHandler, so that a list still empty afterwards means cancelled.
// Escape cancels, Enter presses OK.
class PathDialog : public QDialog {
    Q_OBJECT

public:
    // The list that receives the confirmed path.
    void setPathHandler(QStringList *paths) { m_paths = paths; }

    QString getPathText() const;

protected:
    PathDialog(const QString &formName, const QString &pathBoxName, QWidget *parent);

    // Captions and the first text (also the last accepted text).
    void setCaptions(const QString &title, const QString &frameCaption, const QString &note);
    void setPathText(const QString &text);
    // The last accepted text, put back when a chooser is cancelled.
    QString lastAcceptedText() const { return m_lastAccepted; }
    void setLastAcceptedText(const QString &text) { m_lastAccepted = text; }

    // The path to add for the box's text, or empty text to refuse (the
    // dialog then stays open; the check has told the user).
    virtual QString acceptedPath(const QString &text) = 0;
    virtual void browse() = 0;

    // Refuses with the plain message 110.
    static void tellInvalidPath();

private:
    void confirm();

    QGroupBox *m_frame = nullptr;
    QLineEdit *m_pathText = nullptr;
    QPushButton *m_browse = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QLabel *m_note = nullptr;
    QStringList *m_paths = nullptr;
    QString m_lastAccepted;
};
