/*
 * Shows a combo box of language names, a question label and an OK button for the first language
 * choice. setList fills the combo and stores one question per language. Each change of selection
 * puts that language's question in the label, falling back to a fixed Italian text. OK writes the
 * combo's current text to Settings and accepts.
 */
#include "ui/dialogs/LanguageSelectionDialog.h"

#include "settings/Settings.h"
#include "ui/WindowPlacement.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

LanguageSelectionDialog::LanguageSelectionDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint) {
    setObjectName(QStringLiteral("languageSelectionForm"));
    setModal(true);
    setWindowTitle(QStringLiteral("Pelmaro"));
    m_label = new QLabel(QStringLiteral("Selezionare la lingua"), this);
    m_label->setObjectName(QStringLiteral("langLabel"));
    m_label->setTextFormat(Qt::PlainText);
    m_files = new QComboBox(this);
    m_files->setObjectName(QStringLiteral("filesCombo"));
    m_files->setMinimumWidth(220);
    m_files->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("okCommand"));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &LanguageSelectionDialog::okCommandClick);
    connect(m_files, &QComboBox::currentIndexChanged, this, &LanguageSelectionDialog::showQuestion);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 12);
    layout->setSpacing(10);
    layout->addWidget(m_label);
    layout->addWidget(m_files);
    layout->addLayout(buttons);
    // SetFixedSize makes the window follow the layout's size hint, so a longer question or name
    // resizes the dialog instead of being cut off.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void LanguageSelectionDialog::setList(const QStringList &names, int preselected,
                                      const QStringList &questions) {
    m_questions = questions;
    m_files->clear();
    m_files->addItems(names);
    // An out-of-range preselection falls back to the first name; an empty list leaves nothing
    // selected, index -1.
    m_files->setCurrentIndex(names.isEmpty()                                  ? -1
                             : preselected >= 0 && preselected < names.size() ? preselected
                                                                              : 0);
    // Called directly, because setCurrentIndex may not emit currentIndexChanged when that index is
    // already current after addItems.
    showQuestion(m_files->currentIndex());
    adjustSize();
    centreOnScreen(this);
}

void LanguageSelectionDialog::showQuestion(int index) {
    // value() gives empty text for -1 or an index past the questions, so a missing or blank
    // question falls back to the fixed text.
    const QString question = m_questions.value(index);
    m_label->setText(question.trimmed().isEmpty() ? QStringLiteral("Selezionare la lingua")
                                                  : question);
}

void LanguageSelectionDialog::okCommandClick() {
    // Stores the name as shown; with an empty list that is empty text.
    Settings::instance().setLanguageString(m_files->currentText());
    accept();
}
