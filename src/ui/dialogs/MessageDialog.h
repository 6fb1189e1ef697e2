#pragma once

#include "platform/UserAnswer.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class QCheckBox;
class QFontMetrics;
class QLabel;
class QPushButton;

// The question dialog: a message, one to four buttons and, when asked for,
// the box "Ricordati la mia decisione". Its answer goes into the caller's
// results list: the button pressed and whether the box was ticked, or
// Closed when the dialog was closed without a button (Escape or the window's
// close button), never remembered.
//
// The window takes the width of its button row, or of its text when that is
// wider; a text wider than 1000 pixels is wrapped at spaces, and a word that
// alone is wider is cut into pieces, each on its own line. The text is shown
// as plain text, every "&" as it is.
class MessageDialog : public QDialog {
    Q_OBJECT

public:
    // Layout in pixels.
    static constexpr int margin = 12;
    static constexpr int gap = 8;
    static constexpr int maximumTextWidth = 1000;
    static constexpr int buttonWidth = 83;
    static constexpr int buttonHeight = 23;
    static constexpr int tallButtonHeight = 31; // with four buttons
    static constexpr int checkOffset = 35;      // from the buttons' top to the box

    explicit MessageDialog(QWidget *parent = nullptr);

    // Prepares the dialog; results receives the answer when it closes.
    void init(QList<UserReply> *results, const QString &title, const QString &message,
              const QStringList &captions);
    // The same with the remember box.
    void initWithCheck(QList<UserReply> *results, const QString &title, const QString &message,
                       const QStringList &captions);

    // The text as it is laid out: line breaks of the message kept, long
    // lines wrapped within width.
    static QString wrapText(const QString &text, int width, const QFontMetrics &metrics);
    // The widest line of a text and its number of lines.
    static QSize textSize(const QString &text, const QFontMetrics &metrics);

    // Shows the dialog modally and gives the answer.
    static UserReply askUser(const QString &message, const QString &title, bool withRememberBox,
                             const QStringList &captions, QWidget *parent = nullptr);

public slots:
    void done(int result) override;

private:
    void answer(UserAnswer button);

    QLabel *m_label = nullptr;
    QList<QPushButton *> m_commands;
    QCheckBox *m_check = nullptr;
    QList<UserReply> *m_results = nullptr;
    bool m_answered = false;
    bool m_withCheck = false;
};
