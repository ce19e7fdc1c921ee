#pragma once

#include <QRect>
#include <QSize>

class TfmVtrMain;

// Where the main window and the floating staff stand: the default place, the
// saved one restored and kept on the screen, the place saved at close.
class TWindowPlaces {
public:
    explicit TWindowPlaces(TfmVtrMain& window);

    // The saved place when there is one, else the default for the screen.
    void SetInitSize();
    void SavePlacement();
    // The floating staff's first place: under the fretboard, beside the page area.
    void PlaceHoverStaff();

    // `place` moved and cut so that it lies wholly inside `area`.
    static QRect ClipToScreen(QRect place, const QRect& area);

private:
    void restorePlacement();
    void placeWindow(const QRect& place);
    QRect screenArea() const;
    QSize screenSize() const;

    TfmVtrMain& m_window;
};
