/*
 * Shows a frameless, always-on-top start-up window holding a picture, an edition label and a text
 * progress strip, and closes it on a deadline, a late click or a direct call. One process-wide
 * state holds the current splash through a QPointer, the object to notify on close, and the pause
 * after each step. The free functions all act on that one splash and do nothing to it when there
 * is none. The widget's timer checks the deadline; both it and the click handler go through
 * CloseSplash, which notifies the target, fills the strip step by step, clears the state and
 * schedules deletion.
 */
#include "shell/splash.h"

#include "base/errorlog.h"
#include "content/embeddedcollections.h"
#include "content/filecoll.h"
#include "platform/tickclock.h"
#include "timing/windowmessage.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QThread>

#include <exception>

namespace {

// Each Step turns the leftmost '-' into '*', so sixteen steps fill the strip.
constexpr int EmptyStripLength = 16;
constexpr int StartupMessage = 0x401;
constexpr int SplashClosedParam = 2;
const QSize DrawnPictureSize{430, 141};
// A picture larger than this is damaged, not a splash.
const QSize LargestPicture{1600, 1200};

// QPointer members turn null once their object is destroyed, so a deleted splash or target reads
// as absent.
struct SplashState {
    QPointer<TfmSplash> splash;
    QPointer<QObject> messageTarget;
    int tickPauseMs = 25;
};

SplashState& state()
{
    static SplashState s;
    return s;
}

QFont stripFont()
{
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(TfmSplash::StripHeight);
    return font;
}

// A picture over 1600 pixels wide or 1200 high in either direction is refused: 1600 x 1201 falls
// back to the drawn picture.
bool usablePicture(const QImage& picture)
{
    return !picture.isNull() && picture.width() <= LargestPicture.width() &&
           picture.height() <= LargestPicture.height();
}

// repaint draws at once instead of waiting for the event loop; the sleep then blocks the calling
// thread for the pause.
void showStep(TfmSplash& splash)
{
    splash.repaint();
    if (state().tickPauseMs > 0)
        QThread::msleep(static_cast<unsigned long>(state().tickPauseMs));
}

// Without a primary screen the window stays where it is; otherwise its centre goes to the centre
// of the available area.
void centreOnScreen(QWidget& window)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    window.move(area.center() - QPoint(window.width() / 2, window.height() / 2));
}

} // namespace

TfmSplash::TfmSplash(const QImage& picture, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_progress(EmptyStripLength, '-')
{
    setObjectName(QStringLiteral("fmSplash"));
    // paintEvent covers the whole widget (picture, then the filled strip), so Qt need not clear
    // the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_startTick = TickCount();
    m_deadline = m_startTick + InitialDeadlineMs;
    if (usablePicture(picture)) {
        m_picture = picture.convertToFormat(QImage::Format_RGB32);
    } else {
        LogError(0, "Splash.Create");
        m_picture = DrawnSplashPicture();
    }
    setFixedSize(m_picture.width(), m_picture.height() + StripHeight);

    Ver = new QLabel(this);
    Ver->setObjectName(QStringLiteral("Ver"));
    Ver->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette palette = Ver->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    Ver->setPalette(palette);
    QFont verFont = Ver->font();
    verFont.setBold(true);
    Ver->setFont(verFont);
    // Right-aligned label 120 pixels wide, ending 6 pixels short of the picture's right edge.
    Ver->setGeometry(m_picture.width() - 126, 6, 120, 20);

    // The timer runs for the widget's whole life, so the deadline is checked every 200 ms until it
    // is deleted.
    m_timer.setInterval(CheckIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &TfmSplash::TimerTick);
    m_timer.start();
}

bool TfmSplash::Step()
{
    // For "**----..." the third character becomes '*'; only the strip is marked for repaint.
    const std::size_t next = m_progress.find('-');
    if (next == std::string::npos)
        return false;
    m_progress[next] = '*';
    update(stripRect());
    return true;
}

bool TfmSplash::Full() const
{
    return m_progress.find('-') == std::string::npos;
}

void TfmSplash::TimerTick()
{
    // The Splash() check keeps a splash that has already been released, but not yet deleted, from
    // closing again.
    if (TickCount() > m_deadline && Splash() == this)
        CloseSplash();
}

QRect TfmSplash::stripRect() const
{
    return QRect(0, m_picture.height(), width(), StripHeight);
}

void TfmSplash::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, m_picture);
    const QRect strip = stripRect();
    p.fillRect(strip, Qt::black);
    p.setPen(Qt::white);
    p.setFont(stripFont());
    p.drawText(strip.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromStdString(m_progress));
}

void TfmSplash::mousePressEvent(QMouseEvent* event)
{
    // An early click is probably meant for something else.
    if (TickCount() - m_startTick > ClickableAfterMs && Splash() == this)
        CloseSplash();
    event->accept();
}

// A second call while a splash exists is ignored; the widget has no parent and is freed only
// through CloseSplash.
void ShowSplash(const std::string& edition, const QImage& picture)
{
    try {
        if (state().splash)
            return;
        auto* splash = new TfmSplash(picture);
        state().splash = splash;
        QCoreApplication::processEvents();
        splash->Ver->setText(QStringLiteral("  ") + QString::fromStdString(edition));
        centreOnScreen(*splash);
        splash->show();
        splash->raise();
        splash->repaint();
    } catch (const std::exception&) {
        LogError(0, "Splash.start");
    }
}

void SplashTick()
{
    try {
        TfmSplash* splash = state().splash;
        // A full strip makes Step false, so later ticks skip the pause.
        if (splash && splash->Step())
            showStep(*splash);
    } catch (const std::exception&) {
        LogError(0, "Splash.Tick");
    }
}

void CloseSplash()
{
    // The target is told before the splash is checked, so a call with no splash, or a second call,
    // still posts the message.
    if (state().messageTarget)
        PostWindowMessage(state().messageTarget, StartupMessage, SplashClosedParam, 0);
    TfmSplash* splash = state().splash;
    if (!splash)
        return;
    // With ten of sixteen steps done, six more follow, each with the pause: 150 ms at the default
    // 25 ms.
    while (splash->Step())
        showStep(*splash);
    state().splash = nullptr;
    splash->hide();
    // Closing may run inside the splash's own timer or click handler.
    splash->deleteLater();
}

void SplashCloseIn(int ms)
{
    // Closing happens on the next timer check after the deadline, up to 200 ms later; with no
    // splash the call does nothing.
    if (TfmSplash* splash = state().splash)
        splash->SetDeadline(TickCount() + ms);
}

TfmSplash* Splash()
{
    return state().splash;
}

void SetSplashMessageTarget(QObject* target)
{
    state().messageTarget = target;
}

void SetSplashTickPause(int ms)
{
    // A negative pause is stored as 0.
    state().tickPauseMs = std::max(ms, 0);
}

QImage LoadSplashPicture()
{
    TFileColl collection;
    // Null on a missing collection, an empty entry or a failed BMP decode; the size check is left
    // to the constructor.
    if (!LoadEmbeddedCollection(EmbeddedCollection::Splash, collection))
        return {};
    const std::string bytes = collection.LoadToString("SPLASH.BMP");
    QImage picture;
    if (bytes.empty() || !picture.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                                               static_cast<int>(bytes.size()), "BMP"))
        return {};
    return picture;
}

QImage DrawnSplashPicture()
{
    QImage picture(DrawnPictureSize, QImage::Format_RGB32);
    QPainter p(&picture);
    QLinearGradient sky(0, 0, 0, picture.height());
    sky.setColorAt(0, QColor(24, 40, 72));
    sky.setColorAt(1, QColor(70, 42, 24));
    p.fillRect(picture.rect(), sky);

    // A strip of fretboard: six strings across frets that narrow to the right.
    const QRect board(0, 84, picture.width(), 44);
    p.fillRect(board, QColor(92, 56, 30));
    p.setPen(QPen(QColor(210, 210, 200), 2));
    // Frets start at x = 30; the gap shrinks before each step, so the second line is at 30 + 64 ×
    // 0.944 ≈ 90.4.
    double x = 30;
    for (double gap = 64; x < board.right(); gap *= 0.944, x += gap)
        p.drawLine(QPointF(x, board.top()), QPointF(x, board.bottom()));
    for (int string = 0; string < 6; ++string) {
        // Strings fall at y = 88, 95, … 123 inside the board (84 to 127); the upper three are 1
        // pixel thick, the rest 2.
        const int y = board.top() + 4 + string * 7;
        p.setPen(QPen(QColor(230, 220, 180), string < 3 ? 1 : 2));
        p.drawLine(0, y, board.right(), y);
    }

    QFont title(QStringLiteral("Serif"));
    title.setPixelSize(44);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(20, 10, picture.width() - 40, 52), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Quillon"));
    QFont subtitle = title;
    subtitle.setPixelSize(14);
    subtitle.setBold(false);
    p.setFont(subtitle);
    p.setPen(QColor(220, 220, 235));
    p.drawText(QRect(22, 60, picture.width() - 40, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("the notes of your fingerboard"));
    return picture;
}
