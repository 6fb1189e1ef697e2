#pragma once

#include <QStyledItemDelegate>

// Draws a game of the list: in the list, a row with the name and, at its
// right end, the state icons in fixed columns; in the grid, a tile with the
// snapshot, the name under it and the state icons over the picture's lower
// edge. The icons come from toolbarIcons::forState.
class GameItemDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The width of the icon columns at the end of a row.
    static int stateColumnsWidth(const QStyleOptionViewItem &option);
    // The size of a tile whose picture is picture.
    static QSize tileSize(const QSize &picture, const QFontMetrics &metrics);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    void paintRow(QPainter *painter, const QStyleOptionViewItem &option,
                  const QModelIndex &index) const;
    void paintTile(QPainter *painter, const QStyleOptionViewItem &option,
                   const QModelIndex &index) const;
};
