// quillon-tool page and image, run as a user would run them.
#include "pagefixture.h"

#include "support/testenv.h"
#include "support/toolrun.h"

#include <gtest/gtest.h>

namespace {

using pagetest::decodeBmp;
using pagetest::pixelBgr;

using quillon::test::ToolRun;

class PageTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tool is run as a separate executable, so these tests are skipped when it has not
        // been built.
        if (quillon::test::BuiltTool().isEmpty())
            GTEST_SKIP() << "quillon-tool is not built";
        KeyboardLayout::UseBuiltInLayout(true);
        // Each test gets its own working directory, so files written by one run cannot be seen by
        // the next test.
        dir = quillon::test::freshDir("pagetool");
    }
    void TearDown() override { KeyboardLayout::UseBuiltInLayout(false); }

    ToolRun run(const QStringList& args)
    {
        quillon::test::ToolRunOptions options;
        // Set only in the environment of the tool's process, not in the test's own.
        options.environment.insert(QStringLiteral("QUILLON_AUDIO"), QStringLiteral("none"));
        options.workingDirectory = QString::fromStdString(dir.string());
        // The source-tree pages are always appended, so each run reads the same pages whatever the
        // tool's own defaults.
        return quillon::test::RunTool(
            args + QStringList{QStringLiteral("--pages"), QString::fromLatin1(pagetest::PagesDir)}, options);
    }

    // A bass player's profile: 5 strings, a dark page colour, a green place on the flat map.
    std::string bassProfile(TUser& user)
    {
        user.SetBoolSetting(1, true);
        user.SetIntSetting(10, 5);
        user.SetIntSetting(17, 0x0C183C);
        // Eleven identical answers are recorded; the map test later expects their place to be
        // green.
        for (int i = 0; i < 11; ++i)
            user.RecordAnswer(true, false, MapFamily::Bass, true, 2, 1);
        const std::string path = (dir / "USER.DAT").string();
        // The profile has to be written before its path is handed to the tool with --profile.
        EXPECT_TRUE(user.SaveProfile(path));
        return path;
    }

    std::filesystem::path dir;
};

TEST_F(PageTool, PrintsAPageForAProfileAndItsInstrument)
{
    TUser user;
    const QString profile = QString::fromStdString(bassProfile(user));
    const ToolRun page = run({"page", "_user.htm", "--profile", profile});
    ASSERT_EQ(page.exitCode, 0) << page.err;
    EXPECT_NE(page.out.find("<option value=2  selected>BASS (5 strings)"), std::string::npos);
    EXPECT_NE(page.out.find("onclick=\"^SetBPatch\""), std::string::npos);
    EXPECT_NE(page.out.find("<font color=gray>background color"), std::string::npos);
    EXPECT_NE(page.out.find("Bass drills use the bass clef"), std::string::npos);
    // No "<!--#" left in the output means every macro on the page was expanded.
    EXPECT_EQ(page.out.find("<!--#"), std::string::npos);

    // The instrument option wins over the profile's.
    const ToolRun guitar =
        run({"page", "_user.htm", "--profile", profile, "--instrument", "mandolin", "--frets", "13"});
    ASSERT_EQ(guitar.exitCode, 0) << guitar.err;
    EXPECT_NE(guitar.out.find("<option value=5  selected>MANDOLIN"), std::string::npos);
    // Thirteen frets is the fourth choice in the length picker (19, 24, 15, 13), so option 3 is
    // marked.
    EXPECT_NE(guitar.out.find("<option value=3  selected>13 FRETS"), std::string::npos);
}

TEST_F(PageTool, CounterAndControlBarOptions)
{
    const ToolRun chart = run({"page", "_chart.htm", "--page-counter", "7"});
    ASSERT_EQ(chart.exitCode, 0) << chart.err;
    // The counter given is 7, and the page's two increments produce 8 and then 9.
    EXPECT_NE(chart.out.find("status.bmp.8#"), std::string::npos);
    EXPECT_NE(chart.out.find("status.bmp.9\""), std::string::npos);
    EXPECT_NE(chart.out.find("<font color=gray>background color"), std::string::npos) << "no profile";

    const ToolRun first = run({"page", "_welcome.htm"});
    const ToolRun again = run({"page", "_welcome.htm", "--control-bar"});
    ASSERT_EQ(again.exitCode, 0);
    EXPECT_NE(first.out.find("<norepeat>"), std::string::npos);
    EXPECT_EQ(again.out.find("<norepeat>"), std::string::npos);
    // With --control-bar the <norepeat> part is left out, so the page also gets shorter.
    EXPECT_LT(again.out.size(), first.out.size());
}

TEST_F(PageTool, WritesGeneratedPictures)
{
    TUser user;
    const QString profile = QString::fromStdString(bassProfile(user));
    ASSERT_EQ(run({"image", "status.bmp.3", "map.bmp", "--profile", profile, "--frets", "24"}).exitCode, 0);
    const QImage map = decodeBmp(quillon::test::readFile(dir / "map.bmp"));
    // The height is five string rows of 16 plus 10, which is 90.
    ASSERT_EQ(map.size(), QSize(466, 5 * 16 + 10));
    // String 2 of the 5-string bass is its second row.
    EXPECT_EQ(pixelBgr(map, 16 + 3, 16 + 6), user.CellColour(2, 1, 1, MapFamily::Bass));
    EXPECT_EQ(pixelBgr(map, 16 + 3, 16 + 6), 0x00FF00u);

    ASSERT_EQ(run({"image", "vert_line.bmp", "line.bmp", "--instrument", "bass6"}).exitCode, 0);
    // Each image run names a picture and the file to write; the sizes depend on the instrument
    // given.
    EXPECT_EQ(decodeBmp(quillon::test::readFile(dir / "line.bmp")).size(), QSize(1, 74));
    ASSERT_EQ(run({"image", "fret_!0.bmp.7#", "nut.bmp", "--instrument", "guitar"}).exitCode, 0);
    EXPECT_EQ(decodeBmp(quillon::test::readFile(dir / "nut.bmp")).size(), QSize(8, 106));

    const ToolRun missing = run({"image", "nothing.bmp", "x.bmp"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("no picture"), std::string::npos);
    // An unknown picture exits with 1, reports on stderr and leaves no output file.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString((dir / "x.bmp").string())));
}

TEST_F(PageTool, RefusesBadOptions)
{
    // Exit code 2 marks a bad option value or a missing argument, while 1 marks a profile or page
    // that cannot be found.
    EXPECT_EQ(run({"page", "_index.htm", "--frets", "20"}).exitCode, 2);
    EXPECT_EQ(run({"page", "_index.htm", "--instrument", "banjo"}).exitCode, 2);
    EXPECT_EQ(run({"page"}).exitCode, 2);
    EXPECT_EQ(run({"page", "_index.htm", "--profile", "missing.dat"}).exitCode, 1);
    EXPECT_EQ(run({"page", "nosuchpage.htm"}).exitCode, 1);
}

} // namespace
