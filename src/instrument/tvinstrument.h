#pragma once

#include <QWidget>

#include <functional>

class QMouseEvent;

// The base of the drawn instrument controls: its size at creation and the
// click event every instrument reports with the place's note and flags.
class TVInstrument : public QWidget {
    Q_OBJECT

public:
    // Flags a click adds to a place's flags word.
    enum ClickFlag {
        cfDisabled = 0x1,
        cfOutside = 0x2,
        cfOutOfRange = 0x4,
        cfAccidental = 0x8,
        cfLeft = 0x10,
        cfMiddle = 0x20,
        cfRight = 0x40,
        cfShift = 0x100,
        cfCtrl = 0x400
    };

    using TOnInstrumentClick =
        std::function<void(TVInstrument* sender, QPoint point, int midiNote, int flags)>;

    explicit TVInstrument(QWidget* parent = nullptr);

    TOnInstrumentClick OnClick;

protected:
    // Button and key flags of a mouse press.
    static int PressFlags(const QMouseEvent& event);
};
