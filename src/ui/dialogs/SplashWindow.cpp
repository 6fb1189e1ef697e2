#include "ui/dialogs/SplashWindow.h"

#include "ui/WindowPlacement.h"
#include "ui/dialogs/SplashFrames.h"

#include <QLabel>
#include <QPixmap>
#include <QRegion>
#include <QTimer>

SplashWindow::SplashWindow(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("clessForm"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    const QList<QImage> frames = drawSplashFrames(frameSide);
    for (int i = 0; i < frames.size(); ++i) {
        auto *picture = new QLabel(this);
        picture->setObjectName(QStringLiteral("Picture1(%1)").arg(i));
        picture->setPixmap(QPixmap::fromImage(frames[i]));
        picture->setGeometry(0, 0, frameSide, frameSide);
        picture->setVisible(false);
        m_pictures.append(picture);
    }
    setFixedSize(frameSide, frameSide);
    // Without a compositor a translucent window shows black corners: the
    // window is cut to the disc, as a colour key did on the first platform.
    setMask(QRegion(1, 1, frameSide - 2, frameSide - 2, QRegion::Ellipse));
    centreOnScreen(this);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("frameTimer"));
    m_timer->setInterval(frameInterval);
    connect(m_timer, &QTimer::timeout, this, &SplashWindow::showNextFrame);
    m_timer->start();
}

void SplashWindow::showNextFrame() {
    m_frame = m_frame + 1 > int(m_pictures.size()) - 1 ? 0 : m_frame + 1;
    for (int i = 0; i < m_pictures.size(); ++i)
        m_pictures[i]->setVisible(i == m_frame);
}

void SplashWindow::showEvent(QShowEvent *event) {
    // The first frame at once rather than an empty window for one interval.
    if (m_frame < 0)
        showNextFrame();
    QWidget::showEvent(event);
}
