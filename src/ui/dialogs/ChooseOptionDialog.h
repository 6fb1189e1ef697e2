#pragma once

#include <QDialog>
#include <QStringList>

class QPushButton;
class QRadioButton;

// The choice between two options. OK adds the text of the chosen option to
// the caller's results list; Cancel and Escape add nothing. Enter presses
// OK. The first option is chosen when the dialog opens.
class ChooseOptionDialog : public QDialog {
    Q_OBJECT

public:
    explicit ChooseOptionDialog(QWidget *parent = nullptr);

    void init(QStringList *results, const QString &firstOption, const QString &secondOption);

    // Shows the dialog modally: the chosen text, or empty when cancelled.
    static QString chooseOption(const QString &firstOption, const QString &secondOption,
                                QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void confirm();

    QRadioButton *m_first = nullptr;
    QRadioButton *m_second = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QStringList *m_results = nullptr;
    QString m_firstText;
    QString m_secondText;
};
