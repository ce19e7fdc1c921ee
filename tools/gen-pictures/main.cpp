// quillon-gen-pictures OUTDIR: draws all of Quillon's stored pictures into
// OUTDIR/file (page pictures), OUTDIR/fbd (fretboard woods), OUTDIR/splash,
// OUTDIR/res (pictures compiled in as resources) and OUTDIR/icon (the
// desktop icon). Every run draws the
// same pictures: all randomness comes from fixed seeds.
#include "glyphsheetpainter.h"
#include "iconpainter.h"
#include "keyboardpainter.h"
#include "pagepictures.h"
#include "picturewriter.h"
#include "smallpictures.h"
#include "staffglyphpainter.h"
#include "woodpainter.h"

#include <QGuiApplication>

#include <cstdio>

namespace {

// The size of every fretboard wood picture and its JPEG quality.
constexpr int WoodWidth = 2048;
constexpr int WoodHeight = 256;
constexpr int WoodQuality = 85;

// Each species goes to fbd/<name>.jpg; the one named "20 ROSEWOOD" is returned for the page
// pictures, or a null image if no species has that name.
QImage drawWoods(PictureWriter& writer)
{
    const WoodPainter painter(WoodWidth, WoodHeight);
    QImage rosewood;
    for (const WoodSpecies& wood : WoodPainter::fretboardWoods()) {
        const QImage picture = painter.paint(wood);
        writer.writeJpeg("fbd/" + wood.name + ".jpg", picture, WoodQuality);
        if (wood.name == QLatin1String("20 ROSEWOOD"))
            rosewood = picture;
    }
    return rosewood;
}

// Paths are relative to the writer's output folder. The static pictures need no wood; the area,
// logo and splash are cut from boardWood.
void drawPagePictures(PictureWriter& writer, const QImage& boardWood)
{
    writer.writeBmp24("file/KBD.BMP", KeyboardPainter::answerKeyboard());
    writer.writeBmp24("file/KBDSHORTCUTS.BMP", KeyboardPainter::shortcutKeyboard());
    writer.writeBmp24("file/BLANK.BMP", SmallPictures::blank());
    writer.writeBmp24("file/ARROWSEL.BMP", SmallPictures::selectedArrow());
    writer.writeBmp24("file/2LINES.BMP", SmallPictures::twoLines());
    writer.writeBmp24("file/BACK.BMP", SmallPictures::backButton());
    writer.writeBmp24("file/MM.BMP", SmallPictures::metronomeSlider());
    writer.writeBmp24("file/STAFF.BMP", PagePictures::staff());
    const PagePictures pages(boardWood);
    writer.writeBmp24("file/AREA.BMP", pages.area());
    writer.writeJpeg("file/LOGO1.JPG", pages.logo(), 90);
    // Six guitar buttons _G1.._G6 and four bass buttons _B1.._B4, numbered by string.
    for (int string = 1; string <= 6; ++string)
        writer.writeBmp24(QStringLiteral("file/_G%1.BMP").arg(string),
                          PagePictures::tuningButton(false, string));
    for (int string = 1; string <= 4; ++string)
        writer.writeBmp24(QStringLiteral("file/_B%1.BMP").arg(string),
                          PagePictures::tuningButton(true, string));
    writer.writeBmp24("splash/SPLASH.BMP", pages.splash());
}

void drawResources(PictureWriter& writer)
{
    const GlyphSheetPainter sheets;
    writer.writeBmpMono("res/BIGNOTESET.BMP", sheets.glyphs());
    writer.writeBmpMono("res/OUTLINE2.BMP", sheets.outlines());
    for (const StaffGlyphPainter::Glyph& glyph : StaffGlyphPainter::glyphs())
        writer.writeBmpMono("res/" + glyph.resourceName.toUpper() + ".BMP", glyph.image);
    writer.writeBmp24("res/NUT.BMP", SmallPictures::nut());
    using D = SmallPictures::Direction;
    writer.writeBmp24("res/SPINUX.BMP", SmallPictures::spinArrow(D::Up));
    writer.writeBmp24("res/SPINDX.BMP", SmallPictures::spinArrow(D::Down));
    writer.writeBmp24("res/SPINLX.BMP", SmallPictures::spinArrow(D::Left));
    writer.writeBmp24("res/SPINRX.BMP", SmallPictures::spinArrow(D::Right));
}

// The desktop icon: installed under the hicolor theme, not carried by the program.
void drawIcon(PictureWriter& writer)
{
    // One PNG per hicolor size, named by its pixel size.
    for (const int size : IconPainter::rasterSizes())
        writer.writePng(QStringLiteral("icon/quillon-%1.png").arg(size), IconPainter::paint(size));
    writer.writeBytes("icon/quillon.svg", IconPainter::svg());
}

} // namespace

int main(int argc, char** argv)
{
    // A wrong argument count exits with 2 before anything is drawn.
    if (argc != 2) {
        std::fprintf(stderr, "usage: quillon-gen-pictures OUTDIR\n");
        return 2;
    }
    // Drawing text needs a GUI application, but never a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    PictureWriter writer(QString::fromLocal8Bit(argv[1]));

    // The woods are drawn first, because the page pictures need the rosewood they return.
    const QImage boardWood = drawWoods(writer);
    drawPagePictures(writer, boardWood);
    drawResources(writer);
    drawIcon(writer);

    // The writer collects failures instead of stopping. Every failed path is reported, the count
    // is printed either way, and the exit code is 1 if anything failed.
    for (const QString& failed : writer.failures())
        std::fprintf(stderr, "could not write %s\n", qPrintable(failed));
    std::printf("%d pictures written\n", writer.written());
    return writer.failures().empty() ? 0 : 1;
}
