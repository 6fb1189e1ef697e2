/*
 * Shows either a game snapshot or a centred placeholder text inside a sunken frame, using two
 * child labels of which only one is visible. showPicture loads the file into m_picture.
 * placePicture, which also runs on every resize, scales that kept original to the rectangle
 * snapshotGeometry gives for the frame's contents. showPlaceholder drops the picture.
 */
#include "ui/main_window/SnapshotArea.h"

#include "ui/main_window/SnapshotGeometry.h"

#include <QImageReader>
#include <QLabel>
#include <QResizeEvent>

SnapshotArea::SnapshotArea(QWidget *parent) : QFrame(parent) {
    setObjectName(QStringLiteral("Label1"));
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setMinimumSize(160, 120);

    m_image = new QLabel(this);
    m_image->setObjectName(QStringLiteral("Image1"));
    m_image->setScaledContents(false);
    m_image->hide();

    m_placeholder = new QLabel(this);
    m_placeholder->setObjectName(QStringLiteral("emptyPictureBox"));
    m_placeholder->setTextFormat(Qt::PlainText);
    m_placeholder->setAlignment(Qt::AlignCenter);
    m_placeholder->setWordWrap(true);
    // Disabled so that the placeholder text is drawn in the greyed palette.
    m_placeholder->setEnabled(false);
    QFont font = m_placeholder->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.6);
    m_placeholder->setFont(font);
}

void SnapshotArea::setPlaceholderText(const QString &text) {
    m_placeholder->setText(text);
}

bool SnapshotArea::showPicture(const QString &file) {
    QImage image;
    if (!file.isEmpty()) {
        QImageReader reader(file);
        // Applies the file's orientation metadata, so a rotated photo shows upright.
        reader.setAutoTransform(true);
        image = reader.read();
    }
    if (image.isNull()) {
        showPlaceholder();
        return false;
    }
    // The picture is stored before placing, because placePicture does nothing while m_picture is
    // null.
    m_picture = QPixmap::fromImage(image);
    m_placeholder->hide();
    m_image->show();
    placePicture();
    return true;
}

void SnapshotArea::showPlaceholder() {
    m_picture = QPixmap();
    m_image->clear();
    m_image->hide();
    m_placeholder->show();
}

void SnapshotArea::resizeEvent(QResizeEvent *event) {
    QFrame::resizeEvent(event);
    m_placeholder->setGeometry(contentsRect());
    // Each resize scales again from the kept original, so repeated resizes never compound the loss
    // of an earlier scaling.
    placePicture();
}

void SnapshotArea::placePicture() {
    if (m_picture.isNull())
        return;
    const QRect inner = contentsRect();
    QRect place = snapshotGeometry::snapshotRect(inner.size());
    // The area is too small for any rectangle. The picture stays in m_picture, so a later, larger
    // size shows it again.
    if (place.isEmpty()) {
        m_image->hide();
        return;
    }
    // snapshotRect works from the origin, so the place is shifted by the frame's border.
    place.translate(inner.topLeft());
    m_image->setGeometry(place);
    // Stretched to the 1.3 rectangle, as the picture area always showed it.
    m_image->setPixmap(
        m_picture.scaled(place.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    m_image->show();
}
