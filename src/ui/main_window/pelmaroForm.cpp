/*
 * Runs the main window's opening and closing. The stored place and size are kept in twips: on the
 * first show they are turned into pixels with the screen's twips-per-pixel, and on close they are
 * turned back and stored. The configuration is then saved and the closed signal is emitted last.
 * m_windowLoaded and m_closed let each sequence run only once.
 */
#include "ui/main_window/pelmaroForm.h"

#include "archive/folderOperations.h"
#include "catalogue/configFileClass.h"
#include "language/languagesClass.h"
#include "platform/screenInfo.h"
#include "startup/globalConfig.h"
#include "ui/hookResizeModule.h"
#include "util/foldersUtils.h"
#include "util/utils.h"

#include <QCloseEvent>

#include <cmath>

namespace {

// Rounds to the nearest pixel, with halves going away from zero. Example: 1500 twips at 15 twips
// per pixel give 100 pixels.
int toPixels(int twips, double twipsPerPixel) {
    return int(std::lround(twips / twipsPerPixel));
}

int toTwips(int pixels, double twipsPerPixel) {
    return int(std::lround(pixels * twipsPerPixel));
}

} // namespace

pelmaroForm::pelmaroForm(QWidget *parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("pelmaroForm"));
    setWindowTitle(QStringLiteral("Pelmaro - 1.1"));
    setCentralWidget(new QWidget(this));
}

pelmaroForm::~pelmaroForm() = default;

void pelmaroForm::setHandlers(std::shared_ptr<languagesClass> languages,
                              std::shared_ptr<configFileClass> configFile) {
    m_languages = std::move(languages);
    m_configFile = std::move(configFile);
    // Without a language list there is no current language either.
    m_language = m_languages ? m_languages->getCurrentLanguageHndl() : nullptr;
}

void pelmaroForm::showEvent(QShowEvent *event) {
    QMainWindow::showEvent(event);
    // Only the first show places the window, and later shows leave its place alone.
    if (!m_windowLoaded)
        openingSequence();
}

void pelmaroForm::openingSequence() {
    const globalConfig &config = globalConfig::instance();
    const double px = screenInfo::twipsPerPixelX();
    const double py = screenInfo::twipsPerPixelY();
    resize(toPixels(config.getPelmaroFormWidth(), px), toPixels(config.getPelmaroFormHeight(), py));
    move(toPixels(config.getPelmaroFormLeft(), px), toPixels(config.getPelmaroFormTop(), py));
    // A stored state of 2 maximises and 1 minimises. The normal place and size were set first, so
    // restoring the window returns to them.
    if (config.getPelmaroFormWindowState() == 2)
        setWindowState(windowState() | Qt::WindowMaximized);
    else if (config.getPelmaroFormWindowState() == 1)
        setWindowState(windowState() | Qt::WindowMinimized);

    // The first start saves what the start-up settled.
    if (m_configFile && !config.getConfigFileWasPresent())
        m_configFile->save();
    m_windowLoaded = true;
    hookResizeModule::installMinimumSizeHook(this);
}

void pelmaroForm::closeEvent(QCloseEvent *event) {
    // Closing cannot be cancelled: it ends the program.
    event->accept();
    // m_closed keeps a second close event from repeating the sequence.
    if (!m_closed)
        closingSequence();
    QMainWindow::closeEvent(event);
}

void pelmaroForm::closingSequence() {
    m_closed = true;
    hide();
    globalConfig &config = globalConfig::instance();
    const double px = screenInfo::twipsPerPixelX();
    const double py = screenInfo::twipsPerPixelY();
    const Qt::WindowStates state = windowState();
    // Place and size are stored only from the normal state, so a maximised or minimised window
    // keeps the last normal place and size.
    if (!(state & (Qt::WindowMaximized | Qt::WindowMinimized))) {
        config.setPelmaroFormLeft(toTwips(pos().x(), px));
        config.setPelmaroFormTop(toTwips(pos().y(), py));
        config.setPelmaroFormWidth(toTwips(width(), px));
        config.setPelmaroFormHeight(toTwips(height(), py));
    }
    config.setPelmaroFormWindowState(state & Qt::WindowMaximized   ? 2
                                     : state & Qt::WindowMinimized ? 1
                                                                   : 0);
    if (m_configFile)
        m_configFile->save();
    const QString temp = config.getTempPath();
    if (!temp.isEmpty() && folderExists(temp))
        deleteFolder(temp);
    hookResizeModule::removeMinimumSizeHook(this);
    clearRunningMarker();
    // Emitted last, once everything is stored. The starter leaves the event loop on this signal.
    emit closed();
}
