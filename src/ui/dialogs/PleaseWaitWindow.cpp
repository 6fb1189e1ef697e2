/*
 * Builds a frameless, always-on-top tool window holding a boxed, centred plain-text label. The
 * window never takes focus or mouse input and shows without activating, so the window behind it
 * keeps focus. setLabelString sets the text, resizes the window to fit it (never below the design
 * size) and places it again; the constructor runs it once with the default text.
 */
#include "ui/dialogs/PleaseWaitWindow.h"

#include "ui/WindowPlacement.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The design size; a longer text makes the window wider.
constexpr int designWidth = 95;
constexpr int designHeight = 16;

} // namespace

PleaseWaitWindow::PleaseWaitWindow(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus) {
    setObjectName(QStringLiteral("pleaseWaitForm"));
    // Together with WindowDoesNotAcceptFocus, showing this note leaves keyboard focus where it
    // was.
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto *frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_label = new QLabel(QStringLiteral("Attendere prego...."), frame);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setAlignment(Qt::AlignCenter);
    auto *inner = new QVBoxLayout(frame);
    inner->setContentsMargins(8, 2, 8, 2);
    inner->addWidget(m_label);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    // It takes no input, yet its text stays as readable as an enabled one.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setLabelString(m_label->text());
}

void PleaseWaitWindow::setLabelString(const QString &text) {
    m_label->setText(text);
    const QSize hint = sizeHint();
    // Each side takes the larger of design and hint: a hint of 80×14 gives 95×16, and a hint of
    // 140×20 stays 140×20.
    setFixedSize(std::max(designWidth, hint.width()), std::max(designHeight, hint.height()));
    centreOnScreen(this);
}

QString PleaseWaitWindow::getLabelString() const {
    return m_label->text();
}
