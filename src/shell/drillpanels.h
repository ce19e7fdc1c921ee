#pragma once

#include <QPoint>
#include <QSize>

// Where the staff and the piano keyboard panels sit over the page area while
// a drill runs: clear of the navigation links at the page area's left, the
// piano under the drill area where it can, and both inside the page area.
struct DrillPanelRoom {
    QSize pageArea;      // the page area (pnlH)
    int linksRight = 0;  // right edge of the navigation links' column; 0 when none is shown
    QSize staff;         // the staff panel; empty when there is no staff
    QSize keyboard;      // the piano keyboard panel
    int areaCentre = -1; // centre of the drill area over the page area; -1 when none
};

struct DrillPanelPlaces {
    QPoint staff;
    QPoint keyboard;
};

inline constexpr int StaffPanelTop = 70;
inline constexpr int KeyboardPanelTop = 5;

DrillPanelPlaces PlaceDrillPanels(const DrillPanelRoom& room);
