// Where the program keeps its files: a portable copy beside its executable,
// an installed copy in the user's data folder, whoever runs it.
#include "platform/programdir.h"

#include "support/testenv.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using quillon::test::freshDir;
using quillon::test::writeFile;

QString qt(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

// A prefix laid out as an install makes it: bin/ and, beside it,
// share/applications/ with the program's desktop entry.
fs::path installedPrefix(const std::string& name)
{
    const fs::path prefix = freshDir(name);
    fs::create_directories(prefix / "bin");
    writeFile(prefix / "share" / "applications" / (ProgramAppId().toStdString() + ".desktop"),
              "[Desktop Entry]\n");
    return prefix;
}

TEST(ProgramDirTest, WritableFolderOfItsOwnIsPortable)
{
    const fs::path folder = freshDir("portable");
    EXPECT_TRUE(IsPortableFolder(qt(folder)));
    // An unrelated desktop entry beside it does not make it an install.
    writeFile(folder / ".." / "share" / "applications" / "other.desktop", "[Desktop Entry]\n");
    EXPECT_TRUE(IsPortableFolder(qt(folder)));
}

TEST(ProgramDirTest, InstalledBinFolderIsNeverPortableEvenWhenWritable)
{
    // GIVEN a bin folder this process may write to (as root may write to /usr/bin)
    const fs::path prefix = installedPrefix("installed");
    ASSERT_TRUE(QFileInfo(qt(prefix / "bin")).isWritable());

    // THEN the desktop entry beside it marks it as an installed copy's
    EXPECT_FALSE(IsPortableFolder(qt(prefix / "bin")));
    EXPECT_FALSE(IsPortableFolder(qt(prefix / "bin") + u'/'));
}

TEST(ProgramDirTest, MissingOrUnnamedFolderIsNotPortable)
{
    EXPECT_FALSE(IsPortableFolder(QString()));
    EXPECT_FALSE(IsPortableFolder(qt(freshDir("gone") / "nowhere")));
}

TEST(ProgramDirTest, QuillonHomeWinsAndEndsWithASeparator)
{
    const fs::path home = freshDir("home") / "made" / "on" / "demand";
    const QByteArray saved = qgetenv("QUILLON_HOME");
    qputenv("QUILLON_HOME", home.string().c_str());
    const std::string dir = ProgramDir();
    qputenv("QUILLON_HOME", saved);

    EXPECT_EQ(dir, home.string() + "/");
    EXPECT_TRUE(fs::is_directory(home));
    EXPECT_EQ(ProgramPath(), saved.toStdString() + "/quillon");
}

TEST(ProgramDirTest, WithoutQuillonHomeABuildTreeProgramIsPortable)
{
    // The tests run from the build tree, a folder of their own with no
    // installed desktop entry beside it.
    const QByteArray saved = qgetenv("QUILLON_HOME");
    qunsetenv("QUILLON_HOME");
    const std::string dir = ProgramDir();
    qputenv("QUILLON_HOME", saved);

    EXPECT_EQ(dir, QDir::cleanPath(QCoreApplication::applicationDirPath()).toStdString() + "/");
}

} // namespace
