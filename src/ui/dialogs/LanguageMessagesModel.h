#pragma once

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>

class LanguageEditor;

// The language editor's rows: the message number, the text of the base
// language (read-only) and the edited text, for every message of the table.
class LanguageMessagesModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { numberColumn, baseColumn, editedColumn, columnCount_ };

    explicit LanguageMessagesModel(LanguageEditor &editor, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Column captions: the base language's name and the new one's.
    void setCaptions(const QString &base, const QString &edited);

private:
    LanguageEditor &m_editor;
    QString m_baseCaption;
    QString m_editedCaption;
};

// Keeps the rows whose number is the filter text, or whose base or edited
// text contains it (ignoring case).
class LanguageMessagesFilter : public QSortFilterProxyModel {
    Q_OBJECT

public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void setFindText(const QString &text);

protected:
    [[nodiscard]] bool filterAcceptsRow(int sourceRow,
                                        const QModelIndex &sourceParent) const override;

private:
    QString m_find;
};
