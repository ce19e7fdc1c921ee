// The collections the program carries are packed from the files in
// src/content/data by our own collection code at build time.
#include "content/embeddedcollections.h"
#include "content/filecoll.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

// QUILLON_SOURCE_DIR is supplied by the build, so the test reads the same data files the
// collections were packed from.
const QString dataDir = QStringLiteral(QUILLON_SOURCE_DIR "/src/content/data");

TEST(EmbeddedCollections, PagesAreTheStoredPagesWithScrambledNames)
{
    TFileColl pages;
    ASSERT_TRUE(LoadEmbeddedCollection(EmbeddedCollection::Pages, pages));
    const QStringList files = QDir(dataDir + QStringLiteral("/pages")).entryList({QStringLiteral("*.htm")});
    ASSERT_FALSE(files.isEmpty());
    EXPECT_EQ(pages.Count(), files.size());
    for (const QString& file : files) {
        const std::string name = file.toStdString();
        SCOPED_TRACE(name);
        // Each page file must be found by its plain on-disk name, although the name is stored
        // scrambled and differs from the upper-cased file name.
        const int index = pages.IndexOf(name);
        ASSERT_GE(index, 0);
        const TFileCont* entry = pages.Entry(index);
        EXPECT_TRUE(entry->IsScrambled());
        EXPECT_TRUE(entry->IsCompressed());
        EXPECT_NE(entry->StoredName(), file.toUpper().toStdString());
        const std::string onDisk = quillon::test::readFile((dataDir + QStringLiteral("/pages/") + file).toStdString());
        EXPECT_EQ(pages.LoadToString(name), onDisk);
    }
}

TEST(EmbeddedCollections, WoodsSplashAndPictures)
{
    TFileColl woods;
    ASSERT_TRUE(LoadEmbeddedCollection(EmbeddedCollection::Woods, woods));
    // The wood names are listed in the order NameOf returns them, which the loop checks index by
    // index.
    const std::vector<std::string> woodNames = {
        "10 MAPLE", "20 ROSEWOOD", "30 MAHOGANY", "40 EBONY", "51 CEDAR", "52 TON",
        "61 FLAMED MAPLE I", "62 FLAMED MAPLE II", "63 BIRDSEYE MAPLE", "73 HONEY", "74 YEW", "75 KOA"};
    ASSERT_EQ(woods.Count(), 12);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(woods.NameOf(i), woodNames[static_cast<size_t>(i)]);
        const std::string jpeg = woods.LoadToString(woodNames[static_cast<size_t>(i)]);
        ASSERT_GT(jpeg.size(), 2u);
        // Every wood entry must unpack to data starting with the JPEG start-of-image marker.
        EXPECT_EQ(jpeg.substr(0, 2), "\xFF\xD8");
    }

    TFileColl splash;
    ASSERT_TRUE(LoadEmbeddedCollection(EmbeddedCollection::Splash, splash));
    EXPECT_EQ(splash.Count(), 1);
    EXPECT_EQ(splash.LoadToString("SPLASH.BMP").substr(0, 2), "BM");

    // Every picture a page shows from the file collection is carried.
    TFileColl files;
    ASSERT_TRUE(LoadEmbeddedCollection(EmbeddedCollection::Files, files));
    for (const char* name : {"KBD.BMP", "KBDSHORTCUTS.BMP", "BLANK.BMP", "ARROWSEL.BMP", "LOGO1.JPG",
                             "2LINES.BMP", "AREA.BMP", "BACK.BMP", "MM.BMP", "STAFF.BMP", "_B1.BMP",
                             "_B4.BMP", "_G1.BMP", "_G6.BMP"})
        EXPECT_TRUE(files.Exists(name)) << name;

    // These pictures are fetched through EmbeddedPicture rather than a collection, and each must
    // be a bitmap with a "BM" header.
    for (const char* name : {"BIGNOTESET.BMP", "OUTLINE2.BMP", "NUT.BMP", "SPINUX.BMP", "TREBLE.BMP"})
        EXPECT_EQ(EmbeddedPicture(name).substr(0, 2), "BM") << name;
    // An unknown picture name gives an empty string rather than an error.
    EXPECT_TRUE(EmbeddedPicture("NO SUCH.BMP").empty());
}

TEST(EmbeddedCollections, CommandLineNames)
{
    EmbeddedCollection which{};
    EXPECT_TRUE(EmbeddedCollectionByName("fbd", which));
    EXPECT_EQ(which, EmbeddedCollection::Woods);
    EXPECT_TRUE(EmbeddedCollectionByName("splash", which));
    EXPECT_EQ(which, EmbeddedCollection::Splash);
    // Collection names on the command line are matched case-sensitively, and an empty name matches
    // none.
    EXPECT_FALSE(EmbeddedCollectionByName("FBD", which));
    EXPECT_FALSE(EmbeddedCollectionByName("", which));
}

}  // namespace
