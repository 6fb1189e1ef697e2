/*
 * Paints the games list in one of two layouts, chosen on each call from the view. In the list it
 * draws a row with the name and a strip of fixed icon columns at the right; in the grid, a tile
 * with the snapshot, a band of state icons and the name below. sizeHint makes the same choice and
 * uses the same measures (icon size, gaps, tile margin), so painting and layout stay in step.
 * State keys and snapshots come from the model's stateKeysRole and snapshotRole, and the icon for
 * each key is made once and kept.
 */
#include "ui/main_window/GameItemDelegate.h"

#include "ui/main_window/GamesListModel.h"
#include "ui/main_window/ToolbarIcons.h"

#include <QApplication>
#include <QHash>
#include <QListView>
#include <QPainter>
#include <QPainterPath>

namespace {

// Columns: installed, favourite, emulator, emulator missing.
constexpr int stateColumns = 4;
// Pixels between icons and around the icon strip.
constexpr int iconGap = 3;
// Pixels around the picture in a tile.
constexpr int tileMargin = 6;

int iconSize(const QStyleOptionViewItem &option) {
    // Icons follow the font height but are never smaller than 16 pixels.
    return std::max(16, option.fontMetrics.height());
}

// The icons are drawn once per key and kept.
const QIcon &stateIcon(const QString &key) {
    // Static, so every delegate shares it; it only grows, by one entry per distinct key.
    static QHash<QString, QIcon> icons;
    auto found = icons.find(key);
    if (found == icons.end())
        found = icons.insert(key, toolbarIcons::forState(key));
    return *found;
}

// The column of a key, so that the same state lines up from row to row.
int columnOf(const QString &key) {
    if (key == QLatin1String("stateInstalled") || key == QLatin1String("stateNotInstalled"))
        return 0;
    if (key == QLatin1String("stateFavourite"))
        return 1;
    if (key == QLatin1String("stateUnavailable"))
        return 3;
    // The emulator keys, and any other key, share column 2.
    return 2;
}

bool inGrid(const QStyleOptionViewItem &option) {
    const auto *view = qobject_cast<const QListView *>(option.widget);
    // Only a QListView in icon mode counts as a grid; any other view, or no widget, gives rows.
    return view != nullptr && view->viewMode() == QListView::IconMode;
}

} // namespace

int GameItemDelegate::stateColumnsWidth(const QStyleOptionViewItem &option) {
    // With 16-pixel icons this is 4 * (16 + 3) + 3 = 79 pixels, room for all four columns even
    // when a row shows fewer icons.
    return stateColumns * (iconSize(option) + iconGap) + iconGap;
}

QSize GameItemDelegate::tileSize(const QSize &picture, const QFontMetrics &metrics) {
    // Margins on both sides, plus two text lines and half a margin under the picture: a 160 by 120
    // picture with 15-pixel lines gives 172 by (120 + 12 + 30 + 3) = 165.
    return {picture.width() + 2 * tileMargin,
            picture.height() + 2 * tileMargin + 2 * metrics.height() + tileMargin / 2};
}

QSize GameItemDelegate::sizeHint(const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const {
    if (inGrid(option)) {
        const auto *model = qobject_cast<const GamesListModel *>(index.model());
        // Without a GamesListModel the tile assumes a 160 by 120 picture, the same default that
        // paintTile uses.
        const QSize picture = model != nullptr ? model->snapshotSize() : QSize(160, 120);
        return tileSize(picture, option.fontMetrics);
    }
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // The row is made tall enough for an icon with 2 pixels above and below, and widened by the
    // icon strip.
    size.setHeight(std::max(size.height(), iconSize(option) + 4));
    size.setWidth(size.width() + stateColumnsWidth(option));
    return size;
}

void GameItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const {
    if (inGrid(option))
        paintTile(painter, option, index);
    else
        paintRow(painter, option, index);
}

void GameItemDelegate::paintRow(QPainter *painter, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QWidget *widget = option.widget;
    QStyle *style = widget != nullptr ? widget->style() : QApplication::style();
    // The background and selection across the whole row, the name left of
    // the icon columns.
    const QString name = item.text;
    // Drawing the item with its text cleared paints the background, selection and focus across the
    // full row without the style placing the name over the icon strip.
    item.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
    const int columns = stateColumnsWidth(option);
    QStyleOptionViewItem text = option;
    initStyleOption(&text, index);
    // This second copy of the option is narrowed to end where the icon columns start; it serves
    // only to ask the style where its text would go.
    text.rect.setRight(option.rect.right() - columns);
    text.showDecorationSelected = false;
    text.backgroundBrush = Qt::NoBrush;
    text.state &= ~QStyle::State_HasFocus;
    text.features &= ~QStyleOptionViewItem::Alternate;
    text.text = name;
    // Only the text: the row's background is drawn already.
    const QPalette::ColorGroup group =
        option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    const QPalette::ColorRole role =
        option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text;
    painter->save();
    painter->setPen(option.palette.color(group, role));
    painter->setFont(option.font);
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &text, widget);
    // The name is cut with an ellipsis to fit the text rectangle, so it never runs into the icons.
    painter->drawText(textRect, int(option.displayAlignment | Qt::AlignVCenter),
                      option.fontMetrics.elidedText(name, Qt::ElideRight, textRect.width()));
    painter->restore();

    const int size = iconSize(option);
    // Icons are centred vertically in the row.
    const int top = option.rect.top() + (option.rect.height() - size) / 2;
    const int left = option.rect.right() - columns + iconGap;
    for (const QString &key : index.data(GamesListModel::stateKeysRole).toStringList()) {
        // Each key lands in its own column, so an absent state leaves a gap rather than shifting
        // the other icons left.
        const QRect place(left + columnOf(key) * (size + iconGap), top, size, size);
        stateIcon(key).paint(painter, place);
    }
}

void GameItemDelegate::paintTile(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QWidget *widget = option.widget;
    QStyle *style = widget != nullptr ? widget->style() : QApplication::style();
    const QString name = item.text;
    item.text.clear();
    item.icon = QIcon();
    item.decorationSize = QSize();
    // The decoration is removed so the style panel does not draw the model's icon; the snapshot is
    // drawn by hand below.
    item.features &= ~QStyleOptionViewItem::HasDecoration;
    if (option.state & QStyle::State_Selected) {
        // The whole tile is marked, as a selected row is.
        const QPalette::ColorGroup marked =
            option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
        QPainterPath tile;
        tile.addRoundedRect(QRectF(option.rect).adjusted(1, 1, -1, -1), 4, 4);
        painter->fillPath(tile, option.palette.brush(marked, QPalette::Highlight));
    } else {
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &item, painter, widget);
    }

    const auto *model = qobject_cast<const GamesListModel *>(index.model());
    const QSize box = model != nullptr ? model->snapshotSize() : QSize(160, 120);
    const QRect frame(option.rect.left() + tileMargin, option.rect.top() + tileMargin, box.width(),
                      box.height());
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const QImage picture = index.data(GamesListModel::snapshotRole).value<QImage>();
    // The Mid colour fills the whole frame and shows as bars wherever the picture's shape differs
    // from the box.
    painter->fillRect(frame, option.palette.color(QPalette::Mid));
    if (!picture.isNull()) {
        const QSize fitted =
            picture.deviceIndependentSize().toSize().scaled(box, Qt::KeepAspectRatio);
        const QRect place(frame.left() + (box.width() - fitted.width()) / 2,
                          frame.top() + (box.height() - fitted.height()) / 2, fitted.width(),
                          fitted.height());
        painter->drawImage(place, picture);
    } else {
        // No snapshot: the name's first letter stands in for it.
        QFont big = option.font;
        // The letter is half the box height and drawn in the window colour on the Mid fill.
        big.setPixelSize(box.height() / 2);
        big.setBold(true);
        painter->setFont(big);
        painter->setPen(option.palette.color(QPalette::Window));
        painter->drawText(frame, Qt::AlignCenter, name.left(1).toUpper());
    }
    // The state icons over the lower edge of the picture, on a light band.
    const int size = iconSize(option);
    const QStringList keys = index.data(GamesListModel::stateKeysRole).toStringList();
    // Unlike rows, the tile packs the icons with no gaps: three 16-pixel icons make a band 3 * 19
    // + 3 = 60 pixels wide, set against the picture's lower right corner.
    const int width = int(keys.size()) * (size + iconGap) + iconGap;
    const QRect band(frame.right() + 1 - width, frame.bottom() + 1 - size - 2 * iconGap, width,
                     size + 2 * iconGap);
    QPainterPath rounded;
    rounded.addRoundedRect(band, 4, 4);
    painter->fillPath(rounded, QColor(255, 255, 255, 200));
    int left = band.left() + iconGap;
    for (const QString &key : keys) {
        stateIcon(key).paint(painter, QRect(left, band.top() + iconGap, size, size));
        left += size + iconGap;
    }
    // The name, on two lines at most.
    const QPalette::ColorGroup group =
        option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    const QPalette::ColorRole role =
        option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text;
    painter->setPen(option.palette.color(group, role));
    painter->setFont(option.font);
    // The text box starts half a margin under the picture and half a margin in from each side of
    // the tile, and is two lines high plus 2 pixels.
    const QRect textRect(option.rect.left() + tileMargin / 2, frame.bottom() + tileMargin / 2,
                         option.rect.width() - tileMargin, 2 * option.fontMetrics.height() + 2);
    QString shown = name;
    if (option.fontMetrics.boundingRect(textRect, Qt::TextWordWrap, name).height() >
        textRect.height())
        shown = option.fontMetrics.elidedText(name, Qt::ElideRight, textRect.width() * 2 - 20);
    painter->drawText(textRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, shown);
    painter->restore();
    // The focus frame is drawn after restore, with the state and palette of the original option.
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.backgroundColor = option.palette.color(QPalette::Base);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
}
