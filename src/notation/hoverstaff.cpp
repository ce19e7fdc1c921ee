/*
 * Runs a small frameless tool window that stays above other windows and holds one staff inside a
 * black one-pixel frame, showing at most one note at a time as ShowCommand directs. The window's
 * event filter catches mouse events on the staff. It drags the window across the screen and, on
 * release, hands focus back to the main window. The window restores its position from the settings
 * file when built and records it again when destroyed, through RestorePlace and SavePlace, which
 * store each place under the widget's objectName.
 */
#include "notation/hoverstaff.h"

#include "base/settingsfile.h"
#include "base/windowplacement.h"
#include "notation/singlestaff.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

namespace {

// Falls back to the primary screen when the window has none yet, and to 800 by 600 when there is
// no screen at all, so drag limits always have a size.
QSize screenSizeOf(const QWidget& window)
{
    const QScreen* screen = window.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(800, 600);
}

// The new place along one axis, or the current one when the step is too small.
int draggedCoordinate(int current, int delta, int windowExtent, int screenExtent)
{
    // The target is held between minus the window's extent and the screen's extent. Example:
    // current 100 and delta 3 give 103, a change of 3, which is not over 4, so 100 stays; delta 10
    // gives 110.
    const int wanted = std::clamp(current + delta, -windowExtent, screenExtent);
    return std::abs(wanted - current) > TfmHoverStaff::DragThreshold ? wanted : current;
}

} // namespace

TfmHoverStaff::TfmHoverStaff(QWidget* mainWindow)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("fmHoverStaff"));
    setWindowTitle(QStringLiteral("hovering staff"));
    resize(DesignedSize);
    move(DesignedPlace);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAutoFillBackground(true);
    QPalette black = Panel1->palette();
    black.setColor(QPalette::Window, Qt::black);
    Panel1->setPalette(black);
    auto* windowLayout = new QVBoxLayout(this);
    windowLayout->setContentsMargins(0, 0, 0, 0);
    windowLayout->addWidget(Panel1);

    SingleStaff1 = new TSingleStaff(Panel1);
    SingleStaff1->setObjectName(QStringLiteral("SingleStaff1"));
    SingleStaff1->SetBgColor(Qt::white);
    SingleStaff1->SetLineH(9);
    SingleStaff1->SetStaffType(stTreble);
    // Every place of a 24-fret board, on any instrument, shows on this small staff.
    SingleStaff1->SetFitNotes(true);
    SingleStaff1->setCursor(Qt::SizeAllCursor);
    // The filter sits on the staff, so presses on it reach eventFilter before the staff sees them.
    SingleStaff1->installEventFilter(this);
    // The panel's 1-pixel border is the black around the staff.
    auto* panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(1, 1, 1, 1);
    panelLayout->addWidget(SingleStaff1);

    // This restores position only, clamped to the screen, and the size stays DesignedSize. When
    // nothing is stored, DesignedPlace remains and PlaceRestored reports false.
    m_placeRestored = RestorePlace(*this, true, true, false);
}

TfmHoverStaff::~TfmHoverStaff()
{
    SavePlace(*this, true, false);
}

void TfmHoverStaff::ShowCommand(int kind, int note, bool sharp)
{
    switch (kind) {
    case 0:
        SingleStaff1->ClearNotes();
        break;
    case 1:
        SingleStaff1->SetStaffType(stBass);
        break;
    case 2:
        SingleStaff1->SetStaffType(stTreble);
        break;
    case 3:
        SingleStaff1->ClearNotes();
        if (note >= 0 && note <= 127)
            SingleStaff1->AddNoteUnique(note + m_writtenPitchOffset, !sharp);
        break;
    default:
        break;
    }
}

bool TfmHoverStaff::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != SingleStaff1)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_dragging = true;
        // This point is in staff coordinates, and dragTo measures every move against it.
        m_dragStart = static_cast<QMouseEvent*>(event)->position().toPoint();
        return true;
    case QEvent::MouseMove:
        if (m_dragging)
            dragTo(static_cast<QMouseEvent*>(event)->position().toPoint());
        // Moves are consumed only while dragging, so plain hovering still reaches the staff.
        return m_dragging;
    case QEvent::MouseButtonRelease:
        endDrag();
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void TfmHoverStaff::dragTo(QPoint pointer)
{
    // The start point stays: once the window follows, the pointer is back there.
    const QSize screen = screenSizeOf(*this);
    const int left = draggedCoordinate(x(), pointer.x() - m_dragStart.x(), width(), screen.width());
    const int top = draggedCoordinate(y(), pointer.y() - m_dragStart.y(), height(), screen.height());
    // The move call happens only when one axis passed the threshold, so small jitter does not move
    // the window.
    if (left != x() || top != y())
        move(left, top);
}

void TfmHoverStaff::endDrag()
{
    m_dragging = false;
    if (m_mainWindow) {
        // Activation goes back to the main window so its keyboard handling works again after the
        // click here.
        m_mainWindow->activateWindow();
        m_mainWindow->setFocus(Qt::OtherFocusReason);
    }
}

bool RestorePlace(QWidget& window, bool clampToScreen, bool withPosition, bool withSize)
{
    const std::string name = window.objectName().toStdString();
    if (name.empty())
        return false;
    // Starts from the current geometry, so parts that are not restored keep their present values.
    WindowPlacement place{window.x(), window.y(), window.width(), window.height(), window.isMaximized()};
    const QSize screen = screenSizeOf(window);
    if (!RestorePlacement(ProgramSettings(), name, place, clampToScreen, withPosition, withSize,
                          ScreenSize{screen.width(), screen.height()}))
        return false;
    if (place.maximised) {
        // The maximised state is applied only when size is restored, and the stored position is
        // then skipped.
        if (withSize && !window.isMaximized())
            window.setWindowState(window.windowState() | Qt::WindowMaximized);
        return true;
    }
    if (withSize && window.isMaximized())
        window.setWindowState(window.windowState() & ~Qt::WindowMaximized);
    if (withPosition && window.pos() != QPoint(place.left, place.top))
        window.move(place.left, place.top);
    if (withSize && window.size() != QSize(place.width, place.height))
        window.resize(place.width, place.height);
    return true;
}

void SavePlace(const QWidget& window, bool withPosition, bool withSize)
{
    const std::string name = window.objectName().toStdString();
    if (name.empty())
        return;
    // A maximised window keeps the place it goes back to.
    const QRect normal = window.isMaximized() ? window.normalGeometry() : window.geometry();
    // For a normal window, pos() is the frame position, the same coordinates that move() takes in
    // RestorePlace.
    const QPoint topLeft = window.isMaximized() ? normal.topLeft() : window.pos();
    SavePlacement(
        ProgramSettings(), name,
        WindowPlacement{topLeft.x(), topLeft.y(), normal.width(), normal.height(), window.isMaximized()},
        withPosition, withSize);
}
