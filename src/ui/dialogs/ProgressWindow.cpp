/*
 * Runs the borderless, application-modal progress window. A run begins with setNumberOfFiles; each
 * setCurrentFile builds the label text and calls advance, which bumps a counter and sets the bar
 * to counter×100/total. The first advance in the process blocks in an event loop until five 100 ms
 * display ticks set a file-level flag that every instance shares. At 100 %, forceUnload starts a
 * single-shot 300 ms timer whose timeout hides the window; cancel disables its button, calls stop
 * on the handler, and unloads the same way. Several setters run pending events so the window
 * repaints while the caller's work holds the thread.
 */
#include "ui/dialogs/ProgressWindow.h"

#include "platform/OperationProgress.h"
#include "ui/WindowPlacement.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// From the window's edge to its label: the frame and the layout margin.
constexpr int labelInset = 14;

// The display wait happens once per run of the program.
int g_displayTicks = 0;
// Once set, g_ready is never cleared, so only the first advance of the process waits.
bool g_ready = false;

void letEventsRun() {
    QCoreApplication::processEvents();
}

} // namespace

ProgressWindow::ProgressWindow(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("progressBarForm"));
    setWindowModality(Qt::ApplicationModal);
    // The size is fixed, which lets showLabel compute the label's room from width() before layout.
    setFixedSize(455, 85);
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(grey);

    // A raised edge all around, the window has no border of its own.
    auto *edge = new QFrame(this);
    edge->setObjectName(QStringLiteral("edgeFrame"));
    edge->setFrameStyle(QFrame::Panel | QFrame::Raised);
    edge->setLineWidth(2);

    m_label = new QLabel(edge);
    m_label->setObjectName(QStringLiteral("Label(0)"));
    m_label->setTextFormat(Qt::PlainText);
    m_bar = new QProgressBar(edge);
    m_bar->setObjectName(QStringLiteral("ProgressBar(0)"));
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->setTextVisible(false);
    m_cancel = new QPushButton(edge);
    m_cancel->setObjectName(QStringLiteral("cancelCommand"));
    m_cancel->hide();
    connect(m_cancel, &QPushButton::clicked, this, &ProgressWindow::cancelCommandClick);

    auto *row = new QHBoxLayout;
    row->addWidget(m_bar, 1);
    row->addWidget(m_cancel);
    auto *inner = new QVBoxLayout(edge);
    // Each side's margin is the 14-pixel inset less the edge frame's 2-pixel line width, so the
    // label sits 14 pixels in.
    inner->setContentsMargins(labelInset - 2, 10, labelInset - 2, 10);
    inner->addWidget(m_label);
    inner->addLayout(row);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(edge);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer"));
    m_timer->setInterval(displayInterval);
    connect(m_timer, &QTimer::timeout, this, [this] {
        // Five ticks at 100 ms each give the first item about half a second on screen.
        if (++g_displayTicks >= displayTicksNeeded) {
            g_ready = true;
            m_timer->stop();
        }
    });
    m_unloadTimer = new QTimer(this);
    m_unloadTimer->setObjectName(QStringLiteral("unload_Timer"));
    m_unloadTimer->setInterval(unloadInterval);
    m_unloadTimer->setSingleShot(true);
    connect(m_unloadTimer, &QTimer::timeout, this, &ProgressWindow::unloadForm);
    centreOnScreen(this);
}

int ProgressWindow::getValue() const {
    return m_bar->value();
}

void ProgressWindow::setMode(const QString &mode) {
    m_mode = mode;
}

void ProgressWindow::setCancelStr(const QString &caption) {
    // Events are processed on both sides of the change so that the caption and visibility are
    // painted while the caller stays busy.
    letEventsRun();
    m_cancel->setText(literalCaption(caption));
    // An empty caption hides the cancel button.
    m_cancel->setVisible(!caption.isEmpty());
    letEventsRun();
}

void ProgressWindow::setCancelHandler(OperationProgress *progress) {
    m_cancelled = progress;
}

void ProgressWindow::setHideNames(bool hide) {
    m_hideNames = hide;
}

void ProgressWindow::setImportingGame(const QString &name) {
    m_importingGame = name;
}

void ProgressWindow::setHideMe(bool hide) {
    m_hideMe = hide;
}

void ProgressWindow::setNumberOfFiles(int count) {
    if (m_hideMe)
        hide();
    // No items: the window hides and forceUnload sets the bar to 100; the counter and total keep
    // their old values.
    if (count <= 0) {
        hide();
        forceUnload();
        return;
    }
    // Stops a pending unload from the previous run, so it cannot hide this run's window.
    m_unloadTimer->stop();
    // Re-arms a button that an earlier cancel disabled.
    m_cancel->setEnabled(true);
    centreOnScreen(this);
    show();
    raise();
    m_bar->setValue(0);
    m_counter = 0;
    m_total = count;
}

void ProgressWindow::setCurrentFile(const QString &name) {
    if (m_hideMe)
        hide();
    QString text;
    // Three cases. With names shown, the text is mode, a space and the name. With names hidden and
    // no mode, nothing advances and the counter stays put. Otherwise the text is the mode's first
    // word plus the importing game, e.g. "Extracting archive" and "Foo" give "Extracting Foo".
    if (!m_hideNames) {
        text = m_mode + QLatin1Char(' ') + name;
    } else if (m_mode.isEmpty()) {
        letEventsRun();
        return;
    } else {
        text = m_mode.section(QLatin1Char(' '), 0, 0);
        if (!m_importingGame.isEmpty())
            text += QLatin1Char(' ') + m_importingGame;
    }
    advance(text);
    letEventsRun();
}

void ProgressWindow::advance(const QString &text) {
    ++m_counter;
    // Hide-me still counts the item but hides the window at once and leaves the bar alone.
    if (m_hideMe) {
        unloadForm();
        return;
    }
    show();
    m_text = text;
    showLabel();
    if (!g_ready) {
        m_timer->start();
        // The wait also ends when the unload timer is running, for example after a cancel click.
        // WaitForMoreEvents sleeps until an event arrives instead of spinning.
        while (!g_ready && !m_unloadTimer->isActive())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    // A zero total, as after setNumberOfFiles(0), would divide by zero below.
    if (m_total <= 0)
        return;
    if (m_bar->value() < 100)
        m_bar->setValue(std::min(100, int(qint64(m_counter) * 100 / m_total)));
    // At 8 of 8 the bar reaches 100 and forceUnload starts the timer; the next line then drops the
    // bar to 98, so it never shows full while items are being announced.
    if (m_bar->value() >= 100)
        forceUnload();
    if (m_bar->value() > 98)
        m_bar->setValue(98);
}

void ProgressWindow::forceUnload() {
    m_bar->setValue(100);
    m_unloadTimer->start();
}

void ProgressWindow::unloadForm() {
    // Stopping matters when advance calls this directly on the hide-me path while a timer is still
    // pending.
    m_unloadTimer->stop();
    hide();
}

void ProgressWindow::cancelCommandClick() {
    // The button stays disabled until the next setNumberOfFiles, so repeated clicks do nothing.
    m_cancel->setEnabled(false);
    if (m_cancelled != nullptr)
        m_cancelled->stop();
    forceUnload();
}

void ProgressWindow::showLabel() {
    // A long path is shortened in its middle, where it says least. The
    // window has a fixed size, so the room is known before it is laid out.
    const int room = width() - 2 * labelInset;
    // The room is the window width less the inset on each side; a longer text loses characters
    // from its middle, which ElideMiddle replaces with an ellipsis.
    m_label->setText(m_label->fontMetrics().elidedText(m_text, Qt::ElideMiddle, room));
}
