#pragma once

#include "platform/UserInterface.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

// The progress window of long operations: a small grey window without a
// border, on top of the others and blocking input to them while it is
// shown, with the current item, a bar and, when the caller gives a caption,
// a cancel button. A cancel adds an entry to the caller's cancel list; the
// operation polls it between items.
//
// A run starts with setNumberOfFiles and announces each item with
// setCurrentFile; the bar never passes 98 while items are announced, and
// the window goes 300 ms after the last one (forceUnload). The first item
// of the program's run waits about half a second, so the window is seen.
// Mode, cancel caption, hide-names, hide-me and the importing game stay as
// the last caller left them.
class ProgressWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr int displayInterval = 100;
    static constexpr int displayTicksNeeded = 5;
    static constexpr int unloadInterval = 300;

    explicit ProgressWindow(QWidget *parent = nullptr);

    void setMode(const QString &mode);
    void setCancelStr(const QString &caption);
    void setCancelHandler(OperationProgress *progress);
    void setNumberOfFiles(int count);
    void setCurrentFile(const QString &name);
    void forceUnload();
    void setHideNames(bool hide);
    [[nodiscard]] bool getHideNames() const { return m_hideNames; }
    void setImportingGame(const QString &name);
    void setHideMe(bool hide);
    [[nodiscard]] bool isHide() const { return m_hideMe; }

    // The bar's value and the text shown.
    int getValue() const;
    QString getLabelText() const { return m_text; }

private:
    void advance(const QString &text);
    void unloadForm();
    void cancelCommandClick();
    void showLabel();

    QProgressBar *m_bar = nullptr;
    QLabel *m_label = nullptr;
    QPushButton *m_cancel = nullptr;
    QTimer *m_timer = nullptr;
    QTimer *m_unloadTimer = nullptr;
    QString m_mode;
    QString m_text;
    QString m_importingGame;
    OperationProgress *m_cancelled = nullptr;
    int m_counter = 0;
    int m_total = 0;
    bool m_hideNames = false;
    bool m_hideMe = false;
};
