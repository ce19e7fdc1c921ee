/*
 * A combo box whose items, one per string type, are painted by hand both in the drop-down list,
 * through a delegate, and in the closed box, through paintEvent; both paths call the same static
 * DrawItem. The item text is only the type number. DrawItem draws the type's name from
 * StringTypeName and cuts a sample band out of the picture given to SetStringPicture, so no
 * samples appear until a picture has been set.
 */
#include "shell/stringtypelist.h"

#include "instrument/fretgeometry.h"
#include "instrument/guitarmodel.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

class StringTypeDelegate : public QStyledItemDelegate {
public:
    // Parented to the list, so the delegate goes with it; it reads the picture on each paint,
    // never a copy.
    explicit StringTypeDelegate(TStringTypeList& list) : QStyledItemDelegate(&list), m_list(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // A focused item is highlighted as well as a selected one.
        const bool selected = option.state.testAnyFlags(QStyle::State_Selected | QStyle::State_HasFocus);
        painter->save();
        painter->setFont(option.font);
        TStringTypeList::DrawItem(*painter, option.rect, index.row(), selected, m_list.StringPicture());
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Every row is 16 pixels high whatever the font; only the width comes from the default.
        return {QStyledItemDelegate::sizeHint(option, index).width(), TStringTypeList::ItemHeight};
    }

private:
    TStringTypeList& m_list;
};

} // namespace

TStringTypeList::TStringTypeList(QWidget* parent) : QComboBox(parent)
{
    for (int type = 0; type < GuitarModel::StringTypeCount; ++type)
        addItem(QString::number(type));
    setItemDelegate(new StringTypeDelegate(*this));
    // All types fit in the open list without scrolling.
    setMaxVisibleItems(GuitarModel::StringTypeCount);
}

void TStringTypeList::SetStringPicture(const QImage& strings)
{
    m_strings = strings;
    update();
}

int TStringTypeList::StripLeft(const QRect& rect, const QFont& font)
{
    // The strip's start depends on the font, so it moves with the font of the painter it is given.
    return rect.left() + QFontMetrics(font).horizontalAdvance(QStringLiteral("WOUND 12")) + 10;
}

void TStringTypeList::DrawItem(QPainter& canvas, const QRect& rect, int type, bool selected,
                               const QImage& strings)
{
    canvas.fillRect(rect, QColor::fromRgb(selected ? SelectedColour : 0xFFFFFF));
    canvas.setPen(Qt::black);
    const QString name = QString::fromStdString(StringTypeName(type));
    canvas.drawText(QRect(rect.left() + 5, rect.top() + 1, rect.width() - 5, rect.height() - 1),
                    Qt::AlignLeft | Qt::AlignTop, name);
    const int left = StripLeft(rect, canvas.font());
    const int right = rect.right() - 10;
    // An item too narrow for the name leaves out the strip and the sample.
    if (right <= left)
        return;
    canvas.fillRect(QRect(QPoint(left, rect.top()), QPoint(right, rect.bottom())),
                    QColor::fromRgb(StripColour));
    if (strings.isNull())
        return;
    // The sample keeps the picture's own columns: the same x on both sides.
    const StringLook look = CustomStringLook(type);
    const int middle = rect.top() + rect.height() / 2;
    // The sample is cut short at the picture's last column but one, so a narrow picture gives a
    // short sample or none.
    const int width = std::min(right, strings.width() - 1) - left;
    if (width > 0)
        canvas.drawImage(QRect(left, middle - look.thickness / 2, width, look.thickness), strings,
                         QRect(left, look.row, width, look.thickness));
}

void TStringTypeList::paintEvent(QPaintEvent* event)
{
    static_cast<void>(event);
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The style draws the frame and arrow with no text, and DrawItem then paints the current item
    // into the edit field, highlighted while the box has focus.
    option.currentText.clear();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    DrawItem(painter, field, currentIndex(), hasFocus(), m_strings);
}
