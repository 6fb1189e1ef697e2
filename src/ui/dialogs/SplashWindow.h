#pragma once

#include <QList>
#include <QWidget>

class QLabel;
class QTimer;

// The splash: a window without border or task-bar button, centred on the
// screen, showing the 15 frames of the splash animation one after the other
// every 200 ms (a full turn in 3 s). Only the disc shows; the rest of the
// window is cut away.
class SplashWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr int frameSide = 240;
    static constexpr int frameInterval = 200;

    explicit SplashWindow(QWidget *parent = nullptr);

    // The frame shown, -1 before the first tick.
    int currentFrame() const { return m_frame; }
    // Moves to the next frame (what the timer does).
    void showNextFrame();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QList<QLabel *> m_pictures;
    QTimer *m_timer = nullptr;
    int m_frame = -1;
};
