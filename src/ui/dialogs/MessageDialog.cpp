/*
 * Implements a fixed-size message box with one to four answer buttons and an optional
 * remember-my-choice check box, all placed by hand. init measures the captions and the message,
 * wraps a text wider than the maximum, places the label and buttons, and sizes the window.
 * initWithCheck runs init, then adds the check box under the buttons and resizes. Each answer is
 * appended to the caller's list: a button press records its number and the check state, and a
 * close by any other route records Closed through done. askUser builds the form, runs it and
 * returns the first recorded reply.
 */
#include "ui/dialogs/MessageDialog.h"

#include "language/CurrentMessage.h"
#include "language/Message.h"
#include "ui/WindowPlacement.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

int widthOf(const QString &text, const QFontMetrics &metrics) {
    return metrics.horizontalAdvance(text);
}

// One line wrapped at single spaces; a word wider than the line is cut.
QStringList wrapLine(const QString &line, int width, const QFontMetrics &metrics) {
    // Example: at a width that fits ten characters of a fixed-width font, "aaa bbb ccc" gives "aaa
    // bbb" and "ccc".
    QStringList lines;
    QString current; // ends with a space unless empty
    const QStringList words = line.split(QLatin1Char(' '));
    for (QString word : words) {
        if (!current.isEmpty()) {
            // The test leaves out the space the word would carry, so a word may end exactly at the
            // width.
            if (widthOf(current + word, metrics) <= width) {
                current += word + QLatin1Char(' ');
                continue;
            }
            lines.append(current.chopped(1));
            current.clear();
        }
        // The word starts a line; pieces that still do not fit go on lines
        // of their own.
        while (word.size() > 1 && widthOf(word, metrics) > width) {
            qsizetype fits = 1;
            while (fits < word.size() && widthOf(word.left(fits + 1), metrics) <= width)
                ++fits;
            lines.append(word.left(fits));
            word = word.mid(fits);
        }
        // The rest of the word, even a too-wide single character, opens the next line.
        current = word + QLatin1Char(' ');
    }
    // The trailing space is chopped; an empty paragraph gives one empty line, so the message's
    // blank lines are kept.
    lines.append(current.chopped(1));
    return lines;
}

QString withLineFeeds(QString text) {
    // CRLF is replaced first so it becomes one line break, not two.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace

MessageDialog::MessageDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint) {
    setObjectName(QStringLiteral("messageBoxForm"));
    setModal(true);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("Label"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    for (int i = 0; i < 4; ++i) {
        auto *button = new QPushButton(this);
        button->setObjectName(QStringLiteral("Command(%1)").arg(i));
        button->setAutoDefault(true);
        connect(button, &QPushButton::clicked, this, [this, i] { answer(UserAnswer(i + 1)); });
        m_commands.append(button);
    }
    m_check = new QCheckBox(this);
    m_check->setObjectName(QStringLiteral("dontAskAnyMoreCheck"));
    m_check->hide();
}

QSize MessageDialog::textSize(const QString &text, const QFontMetrics &metrics) {
    // The height counts every line, blank ones too, at the font's line spacing.
    const QStringList lines = text.split(QLatin1Char('\n'));
    int widest = 0;
    for (const QString &line : lines)
        widest = std::max(widest, widthOf(line, metrics));
    return {widest, int(lines.size()) * metrics.lineSpacing()};
}

QString MessageDialog::wrapText(const QString &text, int width, const QFontMetrics &metrics) {
    QStringList lines;
    const QStringList paragraphs = withLineFeeds(text).split(QLatin1Char('\n'));
    for (const QString &paragraph : paragraphs)
        lines += wrapLine(paragraph, width, metrics);
    return lines.join(QLatin1Char('\n'));
}

void MessageDialog::init(QList<UserReply> *results, const QString &title, const QString &message,
                         const QStringList &captions) {
    m_results = results;
    m_answered = false;
    m_withCheck = false;
    // At least one button is shown even with no captions, and captions past the fourth are
    // ignored: the form owns exactly four buttons.
    const int count = std::clamp(int(captions.size()), 1, 4);
    const int height = count > 3 ? tallButtonHeight : buttonHeight;
    m_check->hide();
    m_check->setChecked(false);

    setWindowTitle(title);
    m_check->setText(literalCaption(currentMessage(Message::RememberMyChoice)));
    const QFontMetrics metrics = m_label->fontMetrics();

    // The buttons: at least the design width, wider for a longer caption.
    int rowWidth = 0;
    for (int i = 0; i < 4; ++i) {
        QPushButton *button = m_commands[i];
        const bool used = i < count;
        button->setVisible(used);
        if (!used)
            continue;
        const QString caption = captions.value(i);
        button->setText(literalCaption(caption));
        const int width =
            std::max(buttonWidth, button->fontMetrics().horizontalAdvance(caption) + 2 * gap);
        button->resize(width, height);
        rowWidth += width;
    }
    // Gaps go only between buttons: three buttons add two gaps.
    rowWidth += (count - 1) * gap;

    QString text = withLineFeeds(message);
    QSize size = textSize(text, metrics);
    int windowWidth = rowWidth + 2 * margin;
    // The text widens the window only when it overruns the button row. A text wider than
    // maximumTextWidth minus one margin is wrapped to that width first, so the window ends no
    // wider than the wrapped text or the button row, whichever is wider.
    if (size.width() > windowWidth - margin) {
        if (size.width() > maximumTextWidth - margin) {
            text = wrapText(text, maximumTextWidth - margin, metrics);
            size = textSize(text, metrics);
        }
        windowWidth = std::max(size.width() + 2 * margin, windowWidth);
    }
    // A leading line break is dropped and the text measured again, so the label does not start
    // with an empty line.
    if (text.startsWith(QLatin1Char('\n'))) {
        text.remove(0, 1);
        size = textSize(text, metrics);
    }
    windowWidth += gap;

    m_label->setText(text);
    m_label->setGeometry(margin, margin, size.width() + 1, size.height());
    const int buttonsTop = margin + size.height() + gap * 3 / 2;
    // The button row is centred under the label.
    int left = (windowWidth - rowWidth) / 2;
    for (int i = 0; i < count; ++i) {
        m_commands[i]->move(left, buttonsTop);
        left += m_commands[i]->width() + gap;
    }
    setFixedSize(windowWidth, buttonsTop + height + margin);
    // The first button takes the focus and the default, so Enter gives the first caption's answer.
    m_commands[0]->setFocus();
    m_commands[0]->setDefault(true);
    centreOnScreen(this);
}

void MessageDialog::initWithCheck(QList<UserReply> *results, const QString &title,
                                  const QString &message, const QStringList &captions) {
    init(results, title, message, captions);
    m_withCheck = true;
    const QPushButton *first = m_commands[0];
    m_check->adjustSize();
    // The check box starts checkOffset below the first button's top, at its left edge; the window
    // is then widened if the box reaches past it, and made tall enough to hold it.
    m_check->move(first->x(), first->y() + checkOffset);
    m_check->show();
    const int width = std::max(this->width(), m_check->x() + m_check->width() + margin);
    setFixedSize(width, m_check->y() + m_check->height() + margin);
    centreOnScreen(this);
}

void MessageDialog::answer(UserAnswer button) {
    if (m_results != nullptr)
        m_results->append(UserReply(button, m_check->isChecked()));
    m_answered = true;
    accept();
}

void MessageDialog::done(int result) {
    // done runs for every close, including accept; m_answered keeps a button press from also
    // recording Closed, so Escape and the close box alone record Closed.
    if (!m_answered && m_results != nullptr)
        m_results->append(UserAnswer::Closed);
    m_answered = true;
    m_check->hide();
    m_check->setChecked(false);
    QDialog::done(result);
}

UserReply MessageDialog::askUser(const QString &message, const QString &title, bool withRememberBox,
                                 const QStringList &captions, QWidget *parent) {
    QList<UserReply> results;
    MessageDialog form(parent);
    if (withRememberBox)
        form.initWithCheck(&results, title, message, captions);
    else
        form.init(&results, title, message, captions);
    form.exec();
    // With no reply recorded the answer is Closed.
    return results.value(0, UserAnswer::Closed);
}
