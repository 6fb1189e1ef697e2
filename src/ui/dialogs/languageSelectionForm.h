#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;
class QPushButton;

// The start-up's language choice. OK stores the chosen name as the language
// setting and closes; Escape closes without storing anything. The label is
// a fixed text: no language is chosen yet.
class languageSelectionForm : public QDialog {
    Q_OBJECT

public:
    explicit languageSelectionForm(QWidget *parent = nullptr);

    // The names of the languages, in list order; the first is selected.
    void setList(const QStringList &names);

private:
    void okCommandClick();

    QLabel *m_label = nullptr;
    QComboBox *m_files = nullptr;
    QPushButton *m_ok = nullptr;
};
