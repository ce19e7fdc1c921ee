/*
 * Tests that TFrameViewer::PrintFrame prints one named frame of a frameset into a PDF. SetUp fills
 * the in-memory owner with a two-frame page and shows the viewer. Each test then supplies the
 * client page, loads "default.htm" and prints the client frame through printClient. It checks the
 * PDF's words and page count with PdfText and PdfPageCount, and can check the screen layout
 * afterwards. Each test must load the document before printing, because PrintFrame looks the frame
 * up by name.
 */
#include "memoryowner.h"
#include "support/pdftext.h"

#include "viewer/framepage.h"
#include "viewer/frameviewer.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class PrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Two frames: "bar", 185 pixels wide, showing _nav.htm, and "client", showing
        // _lesson01.htm. No test has set _lesson01.htm yet; each test adds it before
        // LoadFromDocument.
        owner.pages["default.htm"] =
            "<frameset cols=\"185,*\" border=0>"
            "<frame name=\"bar\" src=\"_nav.htm\">"
            "<frame name=\"client\" src=\"_lesson01.htm\" marginwidth=10></frameset>";
        owner.pages["_nav.htm"] = "<body><a href=\"_index.htm\" target=client>Navigation</a></body>";
        viewer.SetOwner(&owner);
        viewer.resize(700, 400);
        viewer.show();
    }

    // Each call writes over the same page.pdf in the temporary directory. It uses EXPECT rather
    // than ASSERT, so when printing or opening fails the test still goes on, with whatever bytes
    // readAll returns.
    QByteArray printClient(int fromPage, int toPage)
    {
        const QString path = dir.filePath("page.pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        EXPECT_TRUE(viewer.PrintFrame("client", &printer, fromPage, toPage));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    // The directory and the PDFs in it are removed when the fixture is destroyed.
    QTemporaryDir dir;
    MemoryOwner owner;
    TFrameViewer viewer;
};

TEST_F(PrintTest, PrintedFrameHoldsThePageWords)
{
    owner.pages["_lesson01.htm"] = "<body><h2>The chromatic scale</h2><p>Twelve semitones make an octave.</p>"
                                   "<p>Pick: <select name=s><option>Sharps<option>Flats</select></p></body>";
    viewer.LoadFromDocument("default.htm");

    // The page range runs from 1 to 888, far past this page's length, and the test expects every
    // page to be printed.
    const QByteArray pdf = printClient(1, 888);
    ASSERT_TRUE(pdf.startsWith("%PDF"));
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains("The chromatic scale")) << text.toStdString();
    EXPECT_TRUE(text.contains("Twelve semitones make an octave.")) << text.toStdString();
    // Only the client frame is printed.
    EXPECT_FALSE(text.contains("Navigation"));
    // The heading, the paragraph and the select fit on one sheet.
    EXPECT_EQ(PdfPageCount(pdf), 1);
}

TEST_F(PrintTest, PageRangeLimitsThePrintedPages)
{
    QByteArray html = "<body>";
    // 300 paragraphs are enough to need more than two pages.
    for (int i = 0; i < 300; ++i)
        html += "<p>Line number " + QByteArray::number(i) + "</p>";
    owner.pages["_lesson01.htm"] = html + "</body>";
    viewer.LoadFromDocument("default.htm");

    const QByteArray all = printClient(1, 888);
    EXPECT_GT(PdfPageCount(all), 2);
    EXPECT_TRUE(PdfText(all).contains("Line number 1\n"));
    EXPECT_TRUE(PdfText(all).contains("Line number 299\n"));

    // Only page 2 is printed: a middle page, so it has neither the first nor the last line.
    const QByteArray second = printClient(2, 2);
    EXPECT_EQ(PdfPageCount(second), 1);
    const QString text = PdfText(second);
    EXPECT_TRUE(text.contains("Line number")) << text.toStdString();
    EXPECT_FALSE(text.contains("Line number 1\n")) << text.toStdString();
    EXPECT_FALSE(text.contains("Line number 299\n")) << text.toStdString();
}

TEST_F(PrintTest, PicturesKeepTheirSizeBesideTheTextOnPaper)
{
    // A picture three screens tall: at its size on paper it fills more than
    // two pages, as the same height of text would.
    QImage tall(200, 3000, QImage::Format_RGB32);
    tall.fill(Qt::darkGreen);
    // The QBuffer writes the BMP bytes straight into the owner's picture map under "tall.bmp".
    QBuffer bytes(&owner.pictures["tall.bmp"]);
    bytes.open(QIODevice::WriteOnly);
    tall.save(&bytes, "BMP");
    owner.pages["_lesson01.htm"] =
        "<body><p>Above the picture</p><img src=\"tall.bmp\"><p>Below it</p></body>";
    viewer.LoadFromDocument("default.htm");

    const QByteArray pdf = printClient(1, 888);
    EXPECT_GT(PdfPageCount(pdf), 2);
    EXPECT_TRUE(PdfText(pdf).contains("Below it"));
    // The screen's page still knows where its picture stands.
    TFramePage* client = viewer.FrameByName("client");
    ASSERT_NE(client, nullptr);
    // Printing leaves the screen layout alone: picture 0 keeps its natural 200 x 3000 size.
    EXPECT_EQ(client->PictureRect(0).size(), QSize(200, 3000));
}

TEST_F(PrintTest, UnknownFrameOrInvalidPrinterPrintsNothing)
{
    owner.pages["_lesson01.htm"] = "<body>x</body>";
    viewer.LoadFromDocument("default.htm");
    QPrinter printer;
    // Both an unknown frame name and a null printer make PrintFrame return false.
    EXPECT_FALSE(viewer.PrintFrame("nosuchframe", &printer));
    EXPECT_FALSE(viewer.PrintFrame("client", nullptr));
}

} // namespace
