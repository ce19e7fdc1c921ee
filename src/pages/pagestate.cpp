/*
 * Returns the stored staff picture when one is set, else false.
 */
#include "pages/pagestate.h"

bool PageState::RenderStaff(QImage& picture)
{
    if (staff.isNull())
        return false;
    picture = staff;
    return true;
}
