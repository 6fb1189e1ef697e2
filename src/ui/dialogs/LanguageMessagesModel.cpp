/*
 * Exposes the LanguageEditor's messages as a flat three-column table and filters it for the find
 * box. The model holds no texts of its own: every read and write goes to the editor by row, so a
 * row index is a message's position in the editor. The filter proxy reads the model's display data
 * back, so a search sees the number, base and edited texts exactly as they are shown.
 */
#include "ui/dialogs/LanguageMessagesModel.h"

#include "language/LanguageEditor.h"

LanguageMessagesModel::LanguageMessagesModel(LanguageEditor &editor, QObject *parent)
    : QAbstractTableModel(parent), m_editor(editor) {}

int LanguageMessagesModel::rowCount(const QModelIndex &parent) const {
    // A flat table: any valid parent has no children, as Qt expects of table models.
    return parent.isValid() ? 0 : m_editor.rowCount();
}

int LanguageMessagesModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : columnCount_;
}

QVariant LanguageMessagesModel::data(const QModelIndex &index, int role) const {
    // Rows at or past the editor's count return an empty value.
    if (!index.isValid() || index.row() >= m_editor.rowCount())
        return {};
    const int row = index.row();
    if (role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::ToolTipRole) {
        switch (index.column()) {
        case numberColumn:
            // The number has no tooltip. Each text column gives the same text for display, editing
            // and tooltip, so a long text cut off in its cell can still be read whole.
            return role == Qt::ToolTipRole ? QVariant()
                                           : QVariant(LanguageEditor::messageNumber(row));
        case baseColumn:
            return m_editor.baseText(row);
        case editedColumn:
            return m_editor.editedText(row);
        default:
            return {};
        }
    }
    if (role == Qt::TextAlignmentRole && index.column() == numberColumn)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

bool LanguageMessagesModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    // Only the edited column takes edits, matching flags: the number and base text columns refuse
    // them.
    if (!index.isValid() || index.column() != editedColumn || role != Qt::EditRole)
        return false;
    // One line per message in the file: a line break typed or pasted in
    // becomes a space.
    QString text = value.toString();
    // The order matters: CRLF is replaced first so it becomes one space; replacing the single
    // characters first would give two. Example: "a\r\nb" gives "a b".
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    m_editor.setEditedText(index.row(), text);
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags LanguageMessagesModel::flags(const QModelIndex &index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (index.column() == editedColumn)
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant LanguageMessagesModel::headerData(int section, Qt::Orientation orientation,
                                           int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case numberColumn:
        return QStringLiteral("#");
    case baseColumn:
        return m_baseCaption;
    case editedColumn:
        return m_editedCaption;
    default:
        return {};
    }
}

void LanguageMessagesModel::setCaptions(const QString &base, const QString &edited) {
    m_baseCaption = base;
    m_editedCaption = edited;
    // Covers all three columns, so the header views redraw every caption.
    emit headerDataChanged(Qt::Horizontal, 0, columnCount_ - 1);
}

void LanguageMessagesFilter::setFindText(const QString &text) {
    // Trimmed, so a find text with surrounding spaces still matches; invalidateRowsFilter runs
    // filterAcceptsRow again for every source row.
    m_find = text.trimmed();
    invalidateRowsFilter();
}

bool LanguageMessagesFilter::filterAcceptsRow(int sourceRow,
                                              const QModelIndex &sourceParent) const {
    if (m_find.isEmpty())
        return true;
    const QAbstractItemModel *model = sourceModel();
    bool isNumber = false;
    // A whole-number find text also keeps the row with that message number. Example: "12" keeps
    // message 12 and any row whose texts contain 12.
    const int number = m_find.toInt(&isNumber);
    if (isNumber &&
        model->data(model->index(sourceRow, LanguageMessagesModel::numberColumn, sourceParent),
                    Qt::DisplayRole)
                .toInt() == number)
        return true;
    // Otherwise a case-insensitive substring match in either text column keeps the row.
    for (int column :
         {int(LanguageMessagesModel::baseColumn), int(LanguageMessagesModel::editedColumn)}) {
        const QString text =
            model->data(model->index(sourceRow, column, sourceParent), Qt::DisplayRole).toString();
        if (text.contains(m_find, Qt::CaseInsensitive))
            return true;
    }
    return false;
}
