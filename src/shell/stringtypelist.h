#pragma once

#include <QComboBox>
#include <QImage>

class QPainter;

// The string-type list of the custom instrument dialog: items "0".."12",
// each drawn as the type's name and a sample of how the fretboard draws a
// string of that type.
class TStringTypeList : public QComboBox {
    Q_OBJECT

public:
    static constexpr int ItemHeight = 16;
    // The strip behind the string sample, #800000.
    static constexpr QRgb StripColour = 0x800000;
    static constexpr QRgb SelectedColour = 0xFFFF00;

    explicit TStringTypeList(QWidget* parent = nullptr);

    // The fretboard's string picture, which the samples are cut from.
    void SetStringPicture(const QImage& strings);
    const QImage& StringPicture() const { return m_strings; }

    // One item: white (yellow when selected) with the type's name at the left
    // and the string sample on the strip to the right.
    static void DrawItem(QPainter& canvas, const QRect& rect, int type, bool selected, const QImage& strings);
    // Where the strip starts: right of the widest name, "WOUND 12".
    static int StripLeft(const QRect& rect, const QFont& font);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_strings;
};
