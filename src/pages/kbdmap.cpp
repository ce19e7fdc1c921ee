/*
 * Produces the keyboard-answer picture. It loads the stored bitmap through the file collection,
 * converts it to RGB32, and writes the user's answer key for each of the 12 pitches centred on
 * that pitch's key. Every failure along the way becomes an exception, caught in one place, logged,
 * and answered with a null image.
 */
#include "pages/kbdmap.h"

#include "base/errorlog.h"
#include "content/filecoll.h"
#include "users/user.h"

#include <QByteArray>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <array>
#include <stdexcept>

namespace {

constexpr const char* StoredPicture = "kbdshortcuts.bmp";
// White keys on the lower row of the picture, black keys in the upper one.
constexpr std::array<QPoint, 12> KeyCentres = {
    QPoint(15, 48),  QPoint(29, 16),  QPoint(46, 48),  QPoint(60, 16),  QPoint(77, 48),  QPoint(108, 48),
    QPoint(122, 16), QPoint(139, 48), QPoint(153, 16), QPoint(170, 48), QPoint(184, 16), QPoint(201, 48)};
constexpr QRgb KeyTextColour = 0x808080;
// 8 points on a 96 dpi screen.
constexpr int KeyTextPixels = 11;

} // namespace

QPoint KbdMapKeyCentre(int note)
{
    // Notes outside 0..11 give the origin (0, 0) rather than reading past the table.
    return note >= 0 && note < 12 ? KeyCentres[static_cast<size_t>(note)] : QPoint();
}

QImage InitKbdMap(const TFileColl* files, const TUser& user)
{
    try {
        // A missing collection and a missing file both throw, so every failure reaches the single
        // catch below.
        if (files == nullptr || !files->Exists(StoredPicture))
            throw std::runtime_error("no stored picture");
        const std::string bytes = files->LoadToString(StoredPicture);
        QImage picture =
            QImage::fromData(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), "BMP");
        if (picture.isNull())
            throw std::runtime_error("stored picture unreadable");
        // A BMP may decode to an indexed format, which QPainter cannot paint on; RGB32 can be
        // painted on.
        picture = picture.convertToFormat(QImage::Format_RGB32);

        QPainter canvas(&picture);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(KeyTextPixels);
        font.setBold(true);
        canvas.setFont(font);
        canvas.setPen(QColor::fromRgb(KeyTextColour));
        canvas.setBrush(Qt::NoBrush);
        const QFontMetrics metrics(font);
        for (int note = 0; note < 12; ++note) {
            const QString text(QChar::fromLatin1(user.KeyForPitch(note)));
            const int w = metrics.horizontalAdvance(text);
            const int h = metrics.height();
            const QPoint centre = KbdMapKeyCentre(note);
            // The text box is exactly the size of the character and is placed so its centre lands
            // on the key centre: an 8-pixel-wide, 13-pixel-high character on note 0 at (15, 48) is
            // drawn in the rectangle (11, 42, 8, 13).
            canvas.drawText(QRect(centre.x() - w / 2, centre.y() - h / 2, w, h), Qt::AlignLeft | Qt::AlignTop,
                            text);
        }
        return picture;
    } catch (const std::exception&) {
        LogError(0, "InitKbdMap");
        return {};
    }
}
