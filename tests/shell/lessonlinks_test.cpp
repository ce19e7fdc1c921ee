// Every practice link of every stored page, as the page builder writes it,
// followed in the running window: each starts what it promises and none
// ends in a message.
#include "drill/drill.h"
#include "drill/drillrunner.h"
#include "shell/pageadapter.h"
#include "shell/pagecommands.h"
#include "shell/windowfixture.h"

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

using quillon::test::MainWindowTest;

namespace {

// The commands of the links a page shows: "^..." commands, "%" area
// presets and "&" control settings ("print" and "CustomizeKeys" open
// dialogs, which their own tests answer).
std::set<std::string> practiceLinks(const std::string& page)
{
    std::set<std::string> links;
    static const std::regex href(R"(href\s*=\s*"?([\^%&][^"\s>]*))", std::regex::icase);
    for (auto it = std::sregex_iterator(page.begin(), page.end(), href); it != std::sregex_iterator(); ++it) {
        const std::string link = (*it)[1];
        if (link != "^print" && link != "^CustomizeKeys")
            links.insert(link);
    }
    return links;
}

std::vector<std::string> storedPages()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(QUILLON_SOURCE_DIR "/src/content/data/pages"))
        if (entry.path().extension() == ".htm")
            names.push_back(entry.path().filename().string());
    return names;
}

TEST_F(MainWindowTest, EveryPracticeLinkOfThePagesStartsADrillOrSetsTheBar)
{
    auto window = openSecondRun();
    std::set<std::string> followed;
    for (const std::string& name : storedPages()) {
        const std::string page = window->Pages().LoadPageText(name);
        for (const std::string& link : practiceLinks(page)) {
            if (!followed.insert(link).second)
                continue;
            SCOPED_TRACE(name + ": " + link);
            prompter.messages.clear();
            bool handled = false;
            window->Commands().Idler1Message(nullptr, link, handled);
            settle();
            EXPECT_TRUE(prompter.messages.empty()) << (prompter.messages.empty() ? "" : prompter.messages[0]);
            const bool startsSomething = link[0] == '%' || link.find("sample.") != std::string::npos ||
                                         link.rfind("^SE", 0) == 0;
            if (startsSomething) {
                EXPECT_TRUE(window->DrillRunning());
                if (link.rfind("^SE", 0) == 0) {
                    EXPECT_EQ(window->Drill().DrillType, dtSpecial);
                    EXPECT_GT(window->Runner().Walk().Count(), 0);
                }
            }
            window->DoStop();
        }
    }
    // The lessons hold drills, presets and exercises of every kind.
    for (const char* kind : {"^sample.", "%F", "%S", "^SE.", "^SES."}) {
        EXPECT_TRUE(std::any_of(followed.begin(), followed.end(),
                                [kind](const std::string& link) { return link.rfind(kind, 0) == 0; }))
            << kind;
    }
}

} // namespace
