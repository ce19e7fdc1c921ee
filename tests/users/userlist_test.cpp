/*
 * Checks the HTML list that UserListHtml builds from a root TUser and its children, and the login
 * command string made for a user index. Each test starts from a fresh root with no children.
 * addChild names a new child through string setting 1 and hangs it under the root, so the root
 * shows as the "#" row and children are numbered from 1. The built-in keyboard layout is switched
 * on for every test and off again afterwards.
 */
#include "platform/keyboardlayout.h"
#include "users/user.h"
#include "users/userlist.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class UserList : public ::testing::Test {
protected:
    void SetUp() override { KeyboardLayout::UseBuiltInLayout(true); }
    void TearDown() override { KeyboardLayout::UseBuiltInLayout(false); }

    // Hands the child to the root with std::move, so the test keeps only the raw pointer that
    // AddItem returns, cast back to TUser.
    TUser* addChild(const std::string& name)
    {
        auto child = std::make_unique<TUser>();
        child->SetStringSetting(1, name);
        return static_cast<TUser*>(root.AddItem(std::move(child)));
    }

    TUser root;
};

TEST_F(UserList, WithoutFurtherUsersOnlyTheAdministratorIsListed)
{
    EXPECT_EQ(UserListHtml(root, &root),
              "<font color=gray>1 user.</font><p>"
              "<table cellpadding=2 cellspacing=0>"
              "<tr><td valign=top>#</td><td valign=middle><img src=arrowsel.bmp transp></td>"
              "<td valign=top><b>ADMINISTRATOR</b></td></tr></table>");
}

TEST_F(UserList, OtherUsersAreLinksAndTheCurrentOneIsMarked)
{
    addChild("Ann");
    TUser* bob = addChild("Bob & \"Rob\" <2>");
    const std::string list = UserListHtml(root, bob);
    // rfind with a start position of 0 can only match at the very beginning, so this checks that
    // the list opens with the count line. Three users are the root plus the two children.
    EXPECT_EQ(list.rfind("<font color=gray>3 users. Click on a name to select it:</font><p>", 0), 0u);
    const std::string other = "<td valign=middle><img src=blank.bmp width=14 height=9 transp></td>";
    EXPECT_NE(list.find("<tr><td valign=top>#</td>" + other +
                        "<td valign=top><a href=\"^userlogin_0\">ADMINISTRATOR</a></td></tr>"),
              std::string::npos);
    EXPECT_NE(list.find("<tr><td valign=top>1</td>" + other +
                        "<td valign=top><a href=\"^userlogin_1\">Ann</a></td></tr>"),
              std::string::npos);
    // The current user gets the arrow picture and a bold, HTML-escaped name instead of a link.
    // Every other row gets a blank spacer image in the same cell.
    EXPECT_NE(list.find("<tr><td valign=top>2</td><td valign=middle><img src=arrowsel.bmp transp></td>"
                        "<td valign=top><b>Bob &amp; &quot;Rob&quot; &lt;2&gt;</b></td></tr></table>"),
              std::string::npos);
    EXPECT_EQ(list.find("^userlogin_2"), std::string::npos) << "the current user is not a link";
}

TEST_F(UserList, TheCountIsOfTheUsersListed)
{
    addChild("Ann");
    // With no current user the root and Ann are both listed, so the count reads 2.
    EXPECT_NE(UserListHtml(root, nullptr).find(">2 users. Click"), std::string::npos);
    // The command is built from the index alone, and 3 belongs to no listed user here.
    EXPECT_EQ(UserLoginCommand(3), "^userlogin_3");
}

} // namespace
