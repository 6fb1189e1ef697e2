#pragma once

#include <QFrame>
#include <QPixmap>

class QLabel;

// The picture area of the main window: the current game's snapshot
// (Image1), stretched smoothly to the largest 1.3 : 1 rectangle that fits,
// or the placeholder (emptyPictureBox) when there is no picture to show.
class SnapshotArea : public QFrame {
    Q_OBJECT

public:
    explicit SnapshotArea(QWidget *parent = nullptr);

    // Loads the picture file; false (and the placeholder shows) when there
    // is none or it cannot be read.
    bool showPicture(const QString &file);
    void showPlaceholder();
    [[nodiscard]] bool isPictureShown() const { return !m_picture.isNull(); }

    void setPlaceholderText(const QString &text);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placePicture();

    QLabel *m_image = nullptr;
    QLabel *m_placeholder = nullptr;
    QPixmap m_picture;
};
