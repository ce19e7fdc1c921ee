/*
 * Computes and applies where the main window and the floating staff stand on screen. At startup
 * the window gets either a saved placement read back through the settings file or a default rect
 * sized from the screen. Every window place goes through ClipToScreen, which keeps it at least the
 * window's minimum size and inside the available area. The floating staff's first position comes
 * from the laid-out panels, and SavePlacement writes the unmaximised geometry together with the
 * maximised flag.
 */
#include "shell/windowplaces.h"

#include "base/settingsfile.h"
#include "base/windowplacement.h"
#include "notation/hoverstaff.h"
#include "shell/controlbar.h"
#include "shell/mainwindow.h"
#include "shell/startupsteps.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>

#include <algorithm>
#include <string>

TWindowPlaces::TWindowPlaces(TfmVtrMain& window) : m_window(window) {}

// A screen size set in m_setup wins and is taken as a rect at the origin. Otherwise the window's
// own screen is used, or the primary one, and with no screen at all a fixed 1024 by 768.
QRect TWindowPlaces::screenArea() const
{
    if (m_window.m_setup.screen.isValid())
        return QRect(QPoint(0, 0), m_window.m_setup.screen);
    const QScreen* shown = m_window.screen() ? m_window.screen() : QGuiApplication::primaryScreen();
    return shown ? shown->availableGeometry() : QRect(0, 0, 1024, 768);
}

QSize TWindowPlaces::screenSize() const
{
    return screenArea().size();
}

// The size is cut first so the clamp bounds stay ordered, as std::clamp needs. With an area 1920
// wide at 0 and a place 800 wide at left 1500, the left is clamped to 1920 - 800 = 1120.
QRect TWindowPlaces::ClipToScreen(QRect place, const QRect& area)
{
    place.setWidth(std::min(place.width(), area.width()));
    place.setHeight(std::min(place.height(), area.height()));
    place.moveLeft(std::clamp(place.left(), area.left(), area.right() + 1 - place.width()));
    place.moveTop(std::clamp(place.top(), area.top(), area.bottom() + 1 - place.height()));
    return place;
}

void TWindowPlaces::placeWindow(const QRect& place)
{
    // The place is the outer frame's: the title bar stays on the screen.
    const QRect clipped =
        ClipToScreen(QRect(place.topLeft(), place.size().expandedTo(m_window.minimumSize())), screenArea());
    m_window.resize(clipped.size());
    m_window.move(clipped.topLeft());
}

void TWindowPlaces::SetInitSize()
{
    // Either flag in the settings counts as a saved placement.
    if (ReadIniBool("FPSaved", false) ||
        ReadIniBool(std::string("FSL_SAVED~") + TfmVtrMain::WindowName, false)) {
        restorePlacement();
        return;
    }
    // The default rect is relative to the screen size, so it is moved onto the area's top left.
    placeWindow(InitialWindowRect(screenSize()).translated(screenArea().topLeft()));
}

void TWindowPlaces::restorePlacement()
{
    // The place starts as the current geometry; after a successful call its fields are read as the
    // restored place.
    WindowPlacement place{m_window.x(), m_window.y(), m_window.width(), m_window.height(),
                          m_window.isMaximized()};
    const QSize screen = screenSize();
    // On false the window is left where and as it is.
    if (!RestorePlacement(ProgramSettings(), TfmVtrMain::WindowName, place, true, true, true,
                          {screen.width(), screen.height()}))
        return;
    // Maximised: only the state flag changes, and the stored rect is not applied.
    if (place.maximised) {
        m_window.setWindowState(m_window.windowState() | Qt::WindowMaximized);
        return;
    }
    m_window.setWindowState(m_window.windowState() & ~Qt::WindowMaximized);
    placeWindow(QRect(place.left, place.top, place.width, place.height));
}

void TWindowPlaces::PlaceHoverStaff()
{
    // A staff whose own place was restored keeps it.
    if (!m_window.m_hoverStaff || m_window.m_hoverStaff->PlaceRestored())
        return;
    // Beside the page area's top right corner, under the fretboard, not over
    // it: the layout is settled first, for the window may not be shown yet.
    if (QLayout* window = m_window.layout())
        window->activate();
    if (QLayout* column = m_window.centralWidget()->layout())
        column->activate();
    // pnlH's top right corner, mapped into window coordinates and offset by the window's geometry
    // origin, gives a point in screen coordinates.
    const QPoint corner =
        m_window.pnlH->mapTo(&m_window, QPoint(m_window.pnlH->width(), 0)) + m_window.geometry().topLeft();
    // On a first run the control bar comes later and pushes the page area down.
    const int barToCome = m_window.pnlControls->isHidden() ? TControlBar::BarHeight : 0;
    // The staff goes 24 pixels left of that corner and 12 below it, then is clipped to the screen.
    const QRect wanted(corner.x() - m_window.m_hoverStaff->width() - 24, corner.y() + barToCome + 12,
                       m_window.m_hoverStaff->width(), m_window.m_hoverStaff->height());
    m_window.m_hoverStaff->move(ClipToScreen(wanted, screenArea()).topLeft());
}

void TWindowPlaces::SavePlacement()
{
    // When maximised, the normal geometry is saved, so a restore gives back the size from before
    // maximising with the flag set beside it.
    const QRect now = m_window.isMaximized() ? m_window.normalGeometry() : m_window.geometry();
    const QPoint frame = m_window.isMaximized() ? now.topLeft() : m_window.pos();
    const WindowPlacement place{frame.x(), frame.y(), now.width(), now.height(), m_window.isMaximized()};
    ::SavePlacement(ProgramSettings(), TfmVtrMain::WindowName, place, true, true);
}
