/*
 * Draws the two one-octave piano pictures into white RGB32 images. Each picture is built in the
 * same order: white key faces are filled with paintWhiteKey, then the outline and border lines are
 * drawn, then for each black key a shadow is laid down before paintBlackKey covers the upper rows.
 * The answer keyboard takes its black key columns from AnswerBlackKeys and writes note names on
 * every key. The shortcut keyboard stays unlabelled and centres its black keys on the
 * shortcutLabelCentre points, so the letters the program writes there land on the keys.
 */
#include "keyboardpainter.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>

#include <array>

namespace {

// Both columns are inclusive, so a key from 40 to 80 is 41 pixels wide; the two names are drawn as
// two stacked rows.
struct BlackKey {
    int left;  // first column of the key's outline
    int right; // last column of the key's outline
    const char* sharpName;
    const char* flatName;
};

// Each key straddles a white key border by 20 pixels on each side, for example 40..80 around x =
// 60 and 220..260 around x = 240.
const std::array<BlackKey, 5> AnswerBlackKeys = {{
    {40, 80, "C#", "Db"},
    {100, 140, "D#", "Eb"},
    {220, 260, "F#", "Gb"},
    {280, 320, "G#", "Ab"},
    {340, 380, "A#", "Bb"},
}};

// Indexed by pitch class 0..11; the black key classes 1, 3, 6, 8 and 10 sit at y = 16, all others
// at y = 48.
const std::array<QPoint, 12> ShortcutCentres = {{
    {15, 48},
    {29, 16},
    {46, 48},
    {60, 16},
    {77, 48},
    {108, 48},
    {122, 16},
    {139, 48},
    {153, 16},
    {170, 48},
    {184, 16},
    {201, 48},
}};

// Darker bands at the very top and bottom of the face, near white in between.
void paintWhiteKey(QPainter& p, const QRect& face)
{
    QLinearGradient shade(face.topLeft(), face.bottomLeft());
    shade.setColorAt(0.0, QColor(236, 236, 232));
    shade.setColorAt(0.12, QColor(252, 252, 250));
    shade.setColorAt(0.85, QColor(255, 255, 255));
    shade.setColorAt(1.0, QColor(224, 224, 220));
    p.fillRect(face, shade);
}

// A black key with a soft sheen along its top face and a lighter front lip.
void paintBlackKey(QPainter& p, const QRect& outline, int lip)
{
    // Filling the whole outline black first leaves a 2-pixel black rim on each side of the face
    // and lip, plus the outline's last row below the lip.
    p.fillRect(outline, QColor(0, 0, 0));
    // With outline 40..80 by 0..59 and lip 7, the face covers columns 42..78 and rows 0..52.
    const QRect face = outline.adjusted(2, 0, -2, -lip);
    QLinearGradient sheen(face.topLeft(), face.topRight());
    sheen.setColorAt(0.0, QColor(28, 28, 30));
    sheen.setColorAt(0.35, QColor(62, 62, 66));
    sheen.setColorAt(0.6, QColor(44, 44, 48));
    sheen.setColorAt(1.0, QColor(20, 20, 22));
    p.fillRect(face, sheen);
    // For that same key the lip covers rows 53..58, 37 pixels wide.
    const QRect front(outline.left() + 2, outline.bottom() - lip + 1, outline.width() - 4, lip - 1);
    QLinearGradient frontShade(front.topLeft(), front.bottomLeft());
    frontShade.setColorAt(0.0, QColor(96, 96, 100));
    frontShade.setColorAt(1.0, QColor(40, 40, 44));
    p.fillRect(front, frontShade);
}

} // namespace

QPoint KeyboardPainter::shortcutLabelCentre(int pitchClass)
{
    // at() throws std::out_of_range for any pitch class outside 0..11.
    return ShortcutCentres.at(static_cast<size_t>(pitchClass));
}

QImage KeyboardPainter::answerKeyboard()
{
    constexpr int Width = 421;
    constexpr int Height = 100;
    constexpr int KeyWidth = 60;
    constexpr int BlackHeight = 60;
    QImage image(Width, Height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    static const char* const WhiteNames[] = {"C", "D", "E", "F", "G", "A", "B"};
    QFont nameFont(QStringLiteral("DejaVu Sans"));
    nameFont.setPixelSize(13);
    nameFont.setBold(true);
    for (int key = 0; key < 7; ++key) {
        const int left = key * KeyWidth;
        const int right = key == 6 ? Width - 1 : left + KeyWidth;
        // The face is inset by one pixel so the outline lines drawn afterwards stay visible around
        // it.
        paintWhiteKey(p, QRect(QPoint(left + 1, 1), QPoint(right - 1, Height - 2)));
        p.setFont(nameFont);
        p.setPen(QColor(120, 120, 128));
        // The names sit in rows 74..93, below the black keys, which end at row 59.
        p.drawText(QRect(left, 74, right - left, 20), Qt::AlignCenter, QString::fromLatin1(WhiteNames[key]));
    }
    // Key outlines, black.
    p.setPen(QColor(0, 0, 0));
    // The outlines are drawn after the faces so they lie on top of them, and before the black keys
    // so those cover them in the upper rows.
    p.drawRect(0, 0, Width - 1, Height - 1);
    for (int key = 1; key < 7; ++key)
        p.drawLine(key * KeyWidth, 0, key * KeyWidth, Height - 1);

    QFont accidentalFont(QStringLiteral("DejaVu Sans"));
    accidentalFont.setPixelSize(10);
    accidentalFont.setBold(true);
    for (const BlackKey& key : AnswerBlackKeys) {
        // A soft shadow on the white keys to the right of the black key.
        p.fillRect(QRect(key.right + 1, 1, 3, BlackHeight + 1), QColor(0, 0, 0, 28));
        // A 2-row shadow directly under the key, in rows 60 and 61.
        p.fillRect(QRect(key.left + 1, BlackHeight, key.right - key.left + 2, 2), QColor(0, 0, 0, 28));
        paintBlackKey(p, QRect(QPoint(key.left, 0), QPoint(key.right, BlackHeight - 1)), 7);
        p.setFont(accidentalFont);
        p.setPen(QColor(200, 200, 206));
        // The sharp name fills rows 20..33 and the flat name rows 34..47, both above the lip.
        p.drawText(QRect(key.left, 20, key.right - key.left + 1, 14), Qt::AlignCenter,
                   QString::fromLatin1(key.sharpName));
        p.drawText(QRect(key.left, 34, key.right - key.left + 1, 14), Qt::AlignCenter,
                   QString::fromLatin1(key.flatName));
    }
    return image;
}

QImage KeyboardPainter::shortcutKeyboard()
{
    constexpr int Width = 218;
    constexpr int Height = 66;
    // Seven keys of 31 pixels end at x = 217, the picture's last column.
    constexpr int KeyWidth = 31;
    constexpr int BlackHeight = 36;
    QImage image(Width, Height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    for (int key = 0; key < 7; ++key) {
        const int left = key * KeyWidth;
        paintWhiteKey(p, QRect(QPoint(left + 1, 1), QPoint(left + KeyWidth - 1, Height - 2)));
    }
    p.setPen(QColor(40, 40, 40));
    p.drawRect(0, 0, Width - 1, Height - 1);
    for (int key = 1; key < 7; ++key)
        p.drawLine(key * KeyWidth, 0, key * KeyWidth, Height - 1);
    // The black keys are centred on the points where their letters go.
    for (int pitchClass : {1, 3, 6, 8, 10}) {
        const QPoint centre = shortcutLabelCentre(pitchClass);
        // Each key is 21 pixels wide; pitch class 1, centred at x = 29, spans columns 19..39.
        const QRect outline(QPoint(centre.x() - 10, 0), QPoint(centre.x() + 10, BlackHeight - 1));
        p.fillRect(QRect(outline.right() + 1, 1, 2, BlackHeight), QColor(0, 0, 0, 30));
        paintBlackKey(p, outline, 5);
    }
    return image;
}
