#include "shell/drillpanels.h"

#include <algorithm>

DrillPanelPlaces PlaceDrillPanels(const DrillPanelRoom& room)
{
    DrillPanelPlaces places;
    places.staff = QPoint(room.linksRight, StaffPanelTop);
    // Beside the staff, which shows each right answer, and short of the right edge.
    const int lowest = room.linksRight + std::max(0, room.staff.width());
    const int highest = std::max(lowest, room.pageArea.width() - room.keyboard.width() - 10);
    const int centred = room.areaCentre >= 0 ? room.areaCentre - room.keyboard.width() / 2
                                             : (room.pageArea.width() - room.keyboard.width()) / 2;
    places.keyboard = QPoint(std::clamp(centred, lowest, highest), KeyboardPanelTop);
    return places;
}
