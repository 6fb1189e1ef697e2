/*
 * Shows a two-option radio dialog. init binds it to a list owned by the caller and sets the option
 * texts, and confirm appends the chosen text to that list before accepting. chooseOption wraps
 * construction, init and exec into one call. init must run before exec, because the constructor
 * sets no title, option captions, Cancel caption or results list.
 */
#include "ui/dialogs/ChooseOptionDialog.h"

#include "language/CurrentMessage.h"
#include "language/Message.h"
#include "ui/WindowPlacement.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

ChooseOptionDialog::ChooseOptionDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint) {
    setObjectName(QStringLiteral("chooseAnOptionForm"));
    setModal(true);
    auto *frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("optionFrame"));
    m_first = new QRadioButton(frame);
    m_first->setObjectName(QStringLiteral("firstOption"));
    m_second = new QRadioButton(frame);
    m_second->setObjectName(QStringLiteral("secondOption"));
    auto *options = new QVBoxLayout(frame);
    options->addWidget(m_first);
    options->addWidget(m_second);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("okCommand"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("cancelCommand"));
    auto *buttons = new QDialogButtonBox(this);
    // The button box places OK and Cancel by their roles, in the platform's order.
    buttons->addButton(m_ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(m_cancel, QDialogButtonBox::RejectRole);
    connect(m_ok, &QPushButton::clicked, this, &ChooseOptionDialog::confirm);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void ChooseOptionDialog::init(QStringList *results, const QString &firstOption,
                              const QString &secondOption) {
    m_results = results;
    m_firstText = firstOption;
    m_secondText = secondOption;
    // The first option is checked again on each init, so it is always the one chosen when the
    // dialog opens.
    m_first->setChecked(true);
    setWindowTitle(currentMessage(Message::ChooseOption));
    // The captions go through literalCaption so that an "&" shows as typed, while m_firstText and
    // m_secondText keep the raw text that confirm returns.
    m_first->setText(literalCaption(firstOption));
    m_second->setText(literalCaption(secondOption));
    m_cancel->setText(literalCaption(currentMessage(Message::Cancel)));
    adjustSize();
    centreOnScreen(this);
}

void ChooseOptionDialog::keyPressEvent(QKeyEvent *event) {
    // Enter means OK, wherever the focus is.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        m_ok->setFocus();
        m_ok->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ChooseOptionDialog::confirm() {
    hide();
    // With no results list the choice is not recorded, but the dialog is still accepted.
    if (m_results != nullptr)
        m_results->append(m_second->isChecked() ? m_secondText : m_firstText);
    accept();
}

QString ChooseOptionDialog::chooseOption(const QString &firstOption, const QString &secondOption,
                                         QWidget *parent) {
    QStringList results;
    ChooseOptionDialog form(parent);
    form.init(&results, firstOption, secondOption);
    form.exec();
    // value(0) is empty when Cancel or Escape left the list empty; an option whose own text is
    // empty reads the same way.
    return results.value(0);
}
