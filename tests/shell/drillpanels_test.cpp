/*
 * Checks PlaceDrillPanels against a table of rooms. In every case the staff panel sits right of
 * the links' column at height 70, and the piano panel sits at height 5. The piano is centred under
 * the area, or at the page's middle when there is no area, unless that would overlap the staff or
 * pass the right edge.
 */
#include "shell/drillpanels.h"

#include <gtest/gtest.h>

namespace {

// The page area of a roomy window with the links' column 185 wide, the staff
// panel 154 wide and the piano panel 355 wide.
DrillPanelRoom roomy(int areaCentre)
{
    // The fields are the page size, the links' column width, the staff size, the piano size and
    // the area's centre; the cases use -1 as the centre for no area.
    return {QSize(1000, 400), 185, QSize(154, 187), QSize(355, 164), areaCentre};
}

TEST(DrillPanels, StaffBesideTheLinksPianoUnderTheAreaWhereItCan)
{
    struct Case {
        const char* what;
        DrillPanelRoom room;
        QPoint staff, keyboard;
    };
    // Half the piano is 355 / 2 = 177 in integers, so under 700 it starts at 523. Under 990 it
    // would end at 1168, past 1000, so it is held 10 short, at 635. Under 40, or at the middle
    // 322, it would overlap the staff ending at 185 + 154 = 339, so it starts there.
    const Case cases[] = {
        {"area far right: the piano under it", roomy(700), {185, 70}, {700 - 177, 5}},
        {"area at the nut: the piano beside the staff", roomy(40), {185, 70}, {185 + 154, 5}},
        {"area past the right edge: the piano short of it", roomy(990), {185, 70}, {1000 - 355 - 10, 5}},
        {"no area: the piano in the middle",
         {QSize(1400, 400), 185, QSize(154, 187), QSize(355, 164), -1},
         {185, 70},
         {(1400 - 355) / 2, 5}},
        {"no area, middle beside the links: the piano beside the staff",
         roomy(-1),
         {185, 70},
         {185 + 154, 5}},
        {"no links, no staff", {QSize(1000, 400), 0, QSize(), QSize(355, 164), 40}, {0, 70}, {0, 5}},
    };
    for (const Case& c : cases) {
        const DrillPanelPlaces places = PlaceDrillPanels(c.room);
        EXPECT_EQ(places.staff, c.staff) << c.what;
        EXPECT_EQ(places.keyboard, c.keyboard) << c.what;
    }
}

} // namespace
