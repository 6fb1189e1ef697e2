#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;
class QPushButton;

// The start-up's language choice. OK stores the chosen name as the language
// setting and closes; Escape closes without storing anything. The label is
// a fixed text: no language is chosen yet.
class LanguageSelectionDialog : public QDialog {
    Q_OBJECT

public:
    explicit LanguageSelectionDialog(QWidget *parent = nullptr);

    // The names of the languages, in list order, the preselected one chosen;
    // the label asks with questions[i] while language i is chosen (the
    // built-in Italian question where there is none).
    void setList(const QStringList &names, int preselected = 0, const QStringList &questions = {});

private:
    void okCommandClick();
    void showQuestion(int index);

    QStringList m_questions;
    QLabel *m_label = nullptr;
    QComboBox *m_files = nullptr;
    QPushButton *m_ok = nullptr;
};
