/*
 * Builds the user page's HTML list from the root user and its children: a gray line with the count
 * of users, then a table with one row per user made by row(), whose cells come from cell(). The
 * current user's name is bold beside an arrow picture; every other name is a link to
 * UserLoginCommand of its number, beside a blank spacer picture.
 */
#include "users/userlist.h"

#include "base/textutil.h"
#include "base/useroptions.h"
#include "users/user.h"

namespace {

const char* const CurrentMarker = "<img src=arrowsel.bmp transp>";
const char* const OtherMarker = "<img src=blank.bmp width=14 height=9 transp>";

std::string cell(const char* valign, const std::string& content)
{
    return std::string("<td valign=") + valign + ">" + content + "</td>";
}

std::string row(const std::string& number, const std::string& name, int loginNumber, bool current)
{
    // The name goes in as given; UserListHtml escapes the children's names before they reach here.
    // Example: row("2", "X", 2, false) shows the link <a href="^userlogin_2">X</a>.
    const std::string shown = current ? "<b>" + name + "</b>"
                                      : "<a href=\"" + UserLoginCommand(loginNumber) + "\">" + name + "</a>";
    return "<tr>" + cell("top", number) + cell("middle", current ? CurrentMarker : OtherMarker) +
           cell("top", shown) + "</tr>";
}

} // namespace

std::string UserLoginCommand(int number)
{
    return "^userlogin_" + std::to_string(number);
}

std::string UserListHtml(const TUser& root, const TUser* current)
{
    const int children = root.Count();
    // The count is of the users listed, the administrator included; with no
    // one else to choose there is nothing to click.
    const int listed = children + 1;
    // The administrator is always counted: no children gives "1 user." with no prompt, and two
    // children give "3 users. Click on a name to select it:".
    std::string out = "<font color=gray>" + std::to_string(listed) + " user" + (listed == 1 ? "." : "s.") +
                      (listed > 1 ? " Click on a name to select it:" : "") + "</font><p>";
    out += "<table cellpadding=2 cellspacing=0>";
    out += row("#", "ADMINISTRATOR", 0, current == &root);
    for (int i = 0; i < children; ++i) {
        // A child that is not a TDataItem still gets a numbered link, but with an empty name, and
        // it is never marked as current.
        const auto* child = dynamic_cast<const TDataItem*>(root.GetItem(i));
        const std::string name =
            child ? child->GetString(UserOptions::StringOptionName(UserOptions::sUserName), {})
                  : std::string();
        // Numbers start at 1 for the first child, so the shown number matches the login number,
        // with 0 left for the root.
        out += row(std::to_string(i + 1), HtmlEscape(name), i + 1, child != nullptr && child == current);
    }
    return out + "</table>";
}
