#pragma once

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class LanguageEditor;
class LanguageMessagesFilter;
class LanguageMessagesModel;
class AvailableLanguages;

// The language editor: the current language's texts beside editable copies,
// one table row per message, with a box to find a message by its text or
// number. In modify mode it rewrites (or renames, or deletes) the current
// language file; in create mode it writes a new language file that starts
// from the current language's texts.
class LanguageSetupDialog : public QDialog {
    Q_OBJECT

public:
    LanguageSetupDialog(AvailableLanguages &languages, bool createMode, QWidget *parent = nullptr);
    ~LanguageSetupDialog() override;

    // Shows the editor modally. True when a language file was written or
    // deleted: the caller then rebuilds its language menu and captions.
    static bool edit(QWidget *parent, AvailableLanguages &languages, bool createMode);

    LanguageEditor &editor() { return *m_editor; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void okCommandClick();
    void deleteCommandClick();

    std::unique_ptr<LanguageEditor> m_editor;
    LanguageMessagesModel *m_model = nullptr;
    LanguageMessagesFilter *m_filter = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_find = nullptr;
    QTableView *m_table = nullptr;
    QPushButton *m_ok = nullptr;
};
