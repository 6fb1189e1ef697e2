/*
 * Builds the language editor window around a LanguageEditor it owns: a name box, a find box, and a
 * table that views the editor through LanguageMessagesModel and the LanguageMessagesFilter proxy.
 * Name edits go straight to the editor, and the find text goes to the filter. OK commits any open
 * cell edit, passes the name again and asks the editor to save; Delete asks it to delete the
 * language. Each accepts the dialog only on success, so a failed save or delete leaves the window
 * open. Enter is redirected so that only a second Enter, with OK focused, presses OK.
 */
#include "ui/dialogs/LanguageSetupDialog.h"

#include "language/AvailableLanguages.h"
#include "language/CurrentMessage.h"
#include "language/LanguageEditor.h"
#include "language/Message.h"
#include "ui/WindowPlacement.h"
#include "ui/dialogs/LanguageMessagesModel.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Makes a message usable as a column caption by trimming it and dropping one trailing colon.
// Example: " Name: " becomes "Name".
QString withoutColon(QString text) {
    text = text.trimmed();
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text;
}

} // namespace

LanguageSetupDialog::LanguageSetupDialog(AvailableLanguages &languages, bool createMode,
                                         QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMaximizeButtonHint | Qt::CustomizeWindowHint),
      m_editor(std::make_unique<LanguageEditor>(languages, AvailableLanguages::languagesFolder())) {
    setObjectName(QStringLiteral("languageSetupForm"));
    setModal(true);
    m_editor->setCreateMode(createMode);
    // The mode is read back from the editor rather than taken from the argument, so the captions
    // follow whatever mode the editor reports.
    const bool create = m_editor->isCreateMode();
    setWindowTitle(currentMessage(create ? Message::CreateLanguage : Message::EditLanguage));

    auto *nameLabel = new QLabel(create ? currentMessage(Message::NewLanguage) + QLatin1Char(':')
                                        : currentMessage(Message::RenameLanguageTo),
                                 this);
    nameLabel->setObjectName(QStringLiteral("newLanguageLabel"));
    nameLabel->setTextFormat(Qt::PlainText);
    m_name = new QLineEdit(m_editor->newName(), this);
    m_name->setObjectName(QStringLiteral("newLanguageText"));
    m_name->setMaxLength(120);
    nameLabel->setBuddy(m_name);
    // Every keystroke updates the editor's new name; okCommandClick passes the name once more
    // before saving.
    connect(m_name, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_editor->setNewName(text); });
    auto *oldName = new QLabel(m_editor->oldName(), this);
    oldName->setObjectName(QStringLiteral("newLangLabel"));
    oldName->setTextFormat(Qt::PlainText);
    oldName->hide();

    auto *findLabel = new QLabel(currentMessage(Message::FindMessage) + QLatin1Char(':'), this);
    findLabel->setTextFormat(Qt::PlainText);
    m_find = new QLineEdit(this);
    m_find->setObjectName(QStringLiteral("findText"));
    m_find->setClearButtonEnabled(true);
    m_find->setPlaceholderText(currentMessage(Message::FindMessage));
    findLabel->setBuddy(m_find);

    auto *top = new QHBoxLayout;
    top->addWidget(nameLabel);
    top->addWidget(m_name, 2);
    top->addSpacing(24);
    top->addWidget(findLabel);
    top->addWidget(m_find, 2);

    m_model = new LanguageMessagesModel(*m_editor, this);
    m_model->setCaptions(
        withoutColon(currentMessage(Message::CurrentLanguage)) + QStringLiteral(": ") +
            m_editor->baseLanguage().getLanguageString(),
        withoutColon(currentMessage(create ? Message::NewMessages : Message::ChangedMessages)));
    m_filter = new LanguageMessagesFilter(this);
    m_filter->setSourceModel(m_model);
    // Each change of the find text filters the rows again at once.
    connect(m_find, &QLineEdit::textChanged, m_filter, &LanguageMessagesFilter::setFindText);

    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("messagesTable"));
    m_table->setModel(m_filter);
    m_table->setWordWrap(false);
    m_table->setAlternatingRowColors(true);
    m_table->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    // AnyKeyPressed lets typing into a selected edited cell start editing it; the model's flags
    // keep the other two columns read-only.
    m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    m_table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->verticalHeader()->hide();
    // Rows of one height: the view then never measures thousands of texts.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The row height is the font height plus padding, so rows never grow with their text.
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 10);
    QHeaderView *columns = m_table->horizontalHeader();
    columns->setSectionResizeMode(LanguageMessagesModel::numberColumn, QHeaderView::Fixed);
    // Wide enough for five digits plus padding.
    columns->resizeSection(LanguageMessagesModel::numberColumn,
                           m_table->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 8);
    columns->setSectionResizeMode(LanguageMessagesModel::baseColumn, QHeaderView::Stretch);
    columns->setSectionResizeMode(LanguageMessagesModel::editedColumn, QHeaderView::Stretch);
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    auto *remove = new QPushButton(literalCaption(currentMessage(Message::Delete)), this);
    remove->setObjectName(QStringLiteral("deleteCommand"));
    remove->setAutoDefault(false);
    // Deleting applies only to an existing language, so the button shows only in modify mode.
    remove->setVisible(!create);
    connect(remove, &QPushButton::clicked, this, &LanguageSetupDialog::deleteCommandClick);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("okCommand"));
    // Enter elsewhere only brings the focus here (keyPressEvent), and in a
    // cell being edited it ends the editing first, as in any table: one Enter
    // too many while translating must not write the language file.
    m_ok->setAutoDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &LanguageSetupDialog::okCommandClick);
    auto *cancel = new QPushButton(literalCaption(currentMessage(Message::Cancel)), this);
    cancel->setObjectName(QStringLiteral("cancelCommand"));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(m_ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(remove);
    bottom->addStretch(1);
    bottom->addWidget(buttons);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_table, 1);
    layout->addLayout(bottom);

    // Unlike the other dialogs this window can be resized, with a minimum size that keeps the
    // table usable.
    setMinimumSize(640, 360);
    resize(960, 600);
    centreOnScreen(this);
    m_name->setFocus();
}

LanguageSetupDialog::~LanguageSetupDialog() = default;

bool LanguageSetupDialog::edit(QWidget *parent, AvailableLanguages &languages, bool createMode) {
    LanguageSetupDialog form(languages, createMode, parent);
    // The editor is destroyed with the form; only an accepted result tells the caller to refresh.
    return form.exec() == QDialog::Accepted;
}

void LanguageSetupDialog::keyPressEvent(QKeyEvent *event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter while OK has the focus falls through to QDialog, which presses the focused
    // auto-default OK. Anywhere else Enter only moves the focus to OK, so saving takes two
    // presses.
    if (enter && focusWidget() != m_ok) {
        m_ok->setFocus(Qt::OtherFocusReason);
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void LanguageSetupDialog::okCommandClick() {
    // A text still in its editor counts as typed: leaving the cell commits it.
    m_table->setCurrentIndex(QModelIndex());
    // Passed again, so the editor saves the name exactly as the box holds it now.
    m_editor->setNewName(m_name->text());
    if (m_editor->save())
        accept();
}

void LanguageSetupDialog::deleteCommandClick() {
    // A refused or failed delete keeps the dialog open.
    if (m_editor->deleteLanguage())
        accept();
}
