#pragma once

#include <QWidget>

class QLabel;

// The small "Attendere..." note shown while the window behind it is busy.
// It never takes input; its callers show and hide it.
class PleaseWaitWindow : public QWidget {
    Q_OBJECT

public:
    explicit PleaseWaitWindow(QWidget *parent = nullptr);

    void setLabelString(const QString &text);
    QString getLabelString() const;

private:
    QLabel *m_label = nullptr;
};
