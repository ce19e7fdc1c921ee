#include "shell/navigation.h"

#include "base/textutil.h"

#include <algorithm>

LinkAction TNavigation::Classify(const std::string& target, const std::string& link)
{
    if (!link.empty() && link.front() == '#')
        return LinkAction::InPage;
    if (link.empty() || UpperCase(link) == "DUMMY")
        return LinkAction::Ignore;
    if (link.front() == '!' || link.front() == '%' || link.front() == '^')
        return LinkAction::Queue;
    // Notes and web links come before page links, so "midi:40" aimed at the
    // client frame plays and leaves the history alone.
    if (link.find(':') != std::string::npos)
        return LinkAction::Execute;
    if (UpperCase(target) == "CLIENT" && link.rfind("__", 0) != 0)
        return LinkAction::FollowClient;
    return LinkAction::Follow;
}

LinkAction TNavigation::Click(const std::string& target, const std::string& link)
{
    const LinkAction action = Classify(target, link);
    if (action == LinkAction::FollowClient) {
        PreviousPage = CurrentPage;
        CurrentPage = link;
    }
    return action;
}

bool TNavigation::CanGoBack(bool drillRunning) const
{
    return !drillRunning && !PreviousPage.empty() && PreviousPage != CurrentPage;
}

bool TNavigation::Back(bool drillRunning)
{
    if (!CanGoBack(drillRunning))
        return false;
    CurrentPage = PreviousPage;
    PreviousPage.clear();
    return true;
}

bool IsPianoPicture(const std::string& source)
{
    return UpperCase(source).rfind("KBD.BMP", 0) == 0;
}

int PianoPictureAnswer(int x, int y)
{
    // Black keys are tested first, strictly inside their bands, in the upper 60 rows.
    if (y < 60) {
        static constexpr struct {
            int from, to, pitch;
        } blackKeys[] = {{40, 80, 1}, {100, 140, 3}, {220, 260, 6}, {280, 320, 8}, {340, 380, 10}};
        for (const auto& key : blackKeys)
            if (x > key.from && x < key.to)
                return key.pitch;
    }
    if (x < 180)
        return 2 * (std::max(x, 0) / 60);
    // The picture's last column would give 13: it still belongs to B.
    return std::min(2 * ((x - 180) / 60) + 5, 11);
}
