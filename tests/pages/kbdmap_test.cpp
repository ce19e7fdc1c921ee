// The keyboard-shortcut picture drawn from the stored keyboard and the
// user's answer keys.
#include "pages/kbdmap.h"

#include "base/errorlog.h"
#include "base/useroptions.h"
#include "content/embeddedcollections.h"
#include "content/filecoll.h"
#include "users/user.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace UserOptions;

namespace {

// The bounding box of the grey text pixels near `centre`.
QRect greyTextAround(const QImage& picture, QPoint centre)
{
    // An empty QRect united with each 1 x 1 pixel rectangle grows to their bounding box, and it
    // stays empty if no grey pixel is found.
    QRect box;
    // The scan covers a 19 x 19 square, nine pixels each way from the centre, so the centre must
    // lie at least nine pixels inside the picture.
    for (int y = centre.y() - 9; y <= centre.y() + 9; ++y)
        for (int x = centre.x() - 9; x <= centre.x() + 9; ++x) {
            const QRgb p = picture.pixel(x, y);
            // Only pixels with equal red, green and blue between 0x70 and 0x90 count as text.
            if (qRed(p) == qGreen(p) && qGreen(p) == qBlue(p) && qRed(p) >= 0x70 && qRed(p) <= 0x90)
                box |= QRect(x, y, 1, 1);
        }
    return box;
}

TEST(KbdMap, EveryNotesKeyIsWrittenCentredOnItsKey)
{
    TFileColl files;
    ASSERT_TRUE(LoadEmbeddedCollection(EmbeddedCollection::Files, files));
    TUser user;
    user.SetStringSetting(sCustomKeys, "HHHHHHHHHHHH"); // one letter: the same box on every key
    user.SetBoolSetting(bCustomKeys, true);
    const QImage picture = InitKbdMap(&files, user);
    ASSERT_EQ(picture.size(), QSize(218, 66));
    for (int note = 0; note < 12; ++note) {
        const QPoint centre = KbdMapKeyCentre(note);
        const QRect box = greyTextAround(picture, centre);
        ASSERT_FALSE(box.isEmpty()) << "note " << note;
        // The text may sit up to 1 pixel off the centre across and up to 2 pixels off it down or
        // up.
        EXPECT_LE(std::abs(box.center().x() - centre.x()), 1) << "note " << note;
        EXPECT_LE(std::abs(box.center().y() - centre.y()), 2) << "note " << note;
    }
    // Two fixed centres pin the layout, so a shifted grid with text still centred on it fails.
    EXPECT_EQ(KbdMapKeyCentre(1), QPoint(29, 16));
    EXPECT_EQ(KbdMapKeyCentre(11), QPoint(201, 48));
}

TEST(KbdMap, AMissingOrDamagedStoredPictureGivesNoneAndALogLine)
{
    ResetErrorLog();
    TUser user;
    TFileColl empty;
    EXPECT_TRUE(InitKbdMap(&empty, user).isNull());
    TFileColl damaged;
    ASSERT_TRUE(damaged.AddData("KBDSHORTCUTS.BMP", "BM not a picture", "test"));
    EXPECT_TRUE(InitKbdMap(&damaged, user).isNull());
    EXPECT_TRUE(InitKbdMap(nullptr, user).isNull());
    // Each of the three failed builds writes exactly one log line: the empty collection, the
    // damaged data and the null collection.
    EXPECT_EQ(ErrorLogLineCount(), 3);
    EXPECT_NE(ErrorLogText().find("InitKbdMap"), std::string::npos);
}

} // namespace
