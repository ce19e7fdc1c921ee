// The collections the program carries are packed from the files in
// src/content/data by our own collection code at build time.
#include "content/embeddedcollections.h"
#include "content/filecoll.h"
#include "testenv.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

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

TEST(EmbeddedCollections, CommandLineNames)
{
    EmbeddedCollection which{};
    EXPECT_TRUE(EmbeddedCollectionByName("fbd", which));
    EXPECT_EQ(which, EmbeddedCollection::Woods);
    EXPECT_TRUE(EmbeddedCollectionByName("splash", which));
    EXPECT_EQ(which, EmbeddedCollection::Splash);
    EXPECT_FALSE(EmbeddedCollectionByName("FBD", which));
    EXPECT_FALSE(EmbeddedCollectionByName("", which));
}

}  // namespace
