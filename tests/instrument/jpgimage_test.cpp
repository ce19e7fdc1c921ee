/*
 * Checks TJpgImage, which loads JPEG bytes or files. Its Picture reflects the scale, grey-scale,
 * pixel-format, performance and smoothing options even when they are set after loading. Test
 * pictures come from woodJpeg, a synthetic grain saved through Qt. Empty, cut, non-picture and
 * oversized inputs must fail without crashing. The program's own wood pictures are decoded when
 * the source tree holds them.
 */
#include "instrument/jpgimage.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// Red varies with x and y within 150..209, green with y within 90..119, and blue stays at 40. Red
// therefore always exceeds green, and the grain gives many colours.
QByteArray woodJpeg(int width, int height)
{
    QImage wood(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            wood.setPixel(x, y, qRgb(150 + (x * 7 + y) % 60, 90 + (y * 3) % 30, 40));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A failed save is reported here, and the empty bytes then fail the caller's load.
    EXPECT_TRUE(wood.save(&buffer, "JPG", 90));
    return bytes;
}

TEST(TJpgImage, DecodesWithItsOptions)
{
    TJpgImage holder;
    ASSERT_TRUE(holder.LoadFromData(woodJpeg(160, 40)));
    EXPECT_EQ(holder.Picture().size(), QSize(160, 40));
    const QRgb colour = holder.Picture().pixel(10, 10);
    // JPEG is lossy, so blue is only required near 40.
    EXPECT_NEAR(qBlue(colour), 40, 12);
    EXPECT_GT(qRed(colour), qGreen(colour));

    // A quarter scale turns 160 by 40 into 40 by 10.
    holder.SetScale(jsQuarter);
    EXPECT_EQ(holder.Picture().size(), QSize(40, 10));
    holder.SetScale(jsFullSize);

    holder.SetGrayScale(true);
    const QRgb grey = holder.Picture().pixel(10, 10);
    EXPECT_EQ(qRed(grey), qGreen(grey));
    EXPECT_EQ(qGreen(grey), qBlue(grey));
    holder.SetGrayScale(false);

    // An 8-bit picture has a palette, so at most 256 colours. More than 4 shows the grain is not
    // flattened.
    holder.SetPixelFormat(jf8Bit);
    holder.SetPerformance(jpBestSpeed);
    holder.SetSmoothing(false);
    ASSERT_EQ(holder.Picture().size(), QSize(160, 40));
    QSet<QRgb> colours;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 160; ++x)
            colours.insert(holder.Picture().pixel(x, y));
    EXPECT_LE(colours.size(), 256); // 8-bit: a palette
    EXPECT_GT(colours.size(), 4);
}

// The cases are empty data, plain text, the first 20 bytes and the first half of a good file.
// Inputs under 100 bytes must fail. The half file may decode, but the result must agree with
// whether the picture is empty.
TEST(TJpgImage, DamagedDataGivesAnEmptyPicture)
{
    const QByteArray good = woodJpeg(64, 64);
    const QByteArray cases[] = {QByteArray(), QByteArray("not a picture"), good.left(20),
                                good.left(good.size() / 2)};
    for (const QByteArray& data : cases) {
        TJpgImage holder;
        // A cut file may still decode partly (libjpeg pads it); it must never crash.
        const bool loaded = holder.LoadFromData(data);
        EXPECT_EQ(loaded, !holder.Picture().isNull());
        if (data.size() < 100) {
            EXPECT_FALSE(loaded);
        }
    }
    TJpgImage missing;
    EXPECT_FALSE(missing.LoadFromFile(QStringLiteral("/nonexistent/fbd.jpg")));
}

TEST(TJpgImage, RefusesAHugeDeclaredSize)
{
    QByteArray data = woodJpeg(16, 16);
    // The baseline frame header (FF C0) holds the height and width after the precision byte.
    const qsizetype sof = data.indexOf(QByteArray("\xFF\xC0", 2));
    ASSERT_GT(sof, 0);
    // In a baseline frame header the marker and the two-byte length precede the precision byte.
    // Offsets 5 to 8 therefore hold the height and width, here both set to 65535.
    data[sof + 5] = char(0xFF);
    data[sof + 6] = char(0xFF);
    data[sof + 7] = char(0xFF);
    data[sof + 8] = char(0xFF);
    TJpgImage holder;
    EXPECT_FALSE(holder.LoadFromData(data));
}

} // namespace

namespace {

// The program's woods are decoded with options set before loading. Every third pixel is sampled to
// keep the colour count quick.
TEST(TJpgImage, DecodesTheProgramsWoodsWithTheFormsOptions)
{
    const QString folder = QStringLiteral(QUILLON_SOURCE_DIR "/src/content/data/pictures/fbd/");
    TJpgImage holder;
    holder.SetPixelFormat(jf8Bit);
    holder.SetPerformance(jpBestQuality);
    holder.SetScale(jsFullSize);
    holder.SetSmoothing(true);
    if (!QFile::exists(folder + QStringLiteral("20 ROSEWOOD.jpg")))
        GTEST_SKIP() << "the wood pictures are not in the source tree";
    for (const char* name : {"10 MAPLE.jpg", "20 ROSEWOOD.jpg", "40 EBONY.jpg"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(holder.LoadFromFile(folder + QString::fromLatin1(name)));
        QSet<QRgb> colours;
        for (int y = 0; y < holder.Picture().height(); y += 3)
            for (int x = 0; x < holder.Picture().width(); x += 3)
                colours.insert(holder.Picture().pixel(x, y));
        EXPECT_LE(colours.size(), 256); // decoded to 8 bits
        EXPECT_GT(colours.size(), 8);   // and still a grain, not a flat colour
    }
}

} // namespace
