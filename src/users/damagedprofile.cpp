/*
 * Keeps an unreadable profile under an unused sibling name and words the notice about it. FreeName
 * tries path + ".damaged" and then numbered names. SetAside copies the file there, or renames it
 * when the copy fails, and returns the name only when one of these worked. An empty result means
 * nothing was kept, and NoticeText then words its notice for a profile left in place.
 */
#include "users/damagedprofile.h"

#include "base/filehelpers.h"

#include <filesystem>
#include <system_error>

namespace {

// Far more than anyone keeps; bounds the search for a free name.
constexpr int MaxCopies = 9999;

} // namespace

std::string DamagedProfile::FreeName(const std::string& path)
{
    const std::string first = path + ".damaged";
    std::error_code error;
    if (!std::filesystem::exists(first, error) && !error)
        return first;
    // Numbering starts at 2 to follow the unnumbered name. An existence check that reports an
    // error ends the search with no name.
    for (int number = 2; number <= MaxCopies; ++number) {
        const std::string name = first + "-" + std::to_string(number);
        if (!std::filesystem::exists(name, error) && !error)
            return name;
        if (error)
            return {};
    }
    return {};
}

std::string DamagedProfile::SetAside(const std::string& path)
{
    const std::string keptAs = FreeName(path);
    if (keptAs.empty())
        return {};
    std::string bytes;
    if (ReadFileToString(path, bytes) && WriteStringToFile(bytes, keptAs))
        return keptAs;
    // No room for a copy: moving needs none.
    std::error_code error;
    std::filesystem::rename(path, keptAs, error);
    return error ? std::string() : keptAs;
}

std::string DamagedProfile::NoticeText(const std::string& path, const std::string& keptAs)
{
    if (keptAs.empty())
        return "Your profile " + path +
               " could not be read: it is damaged. It could not be copied aside either, so it is left "
               "as it is and will not be written over.\r\n\r\nQuillon starts with a fresh profile; "
               "the progress of this session cannot be saved until the folder can be written to.";
    return "Your profile " + path +
           " could not be read: it is damaged.\r\n\r\nIt was kept, unchanged, as\r\n" + keptAs +
           "\r\n\r\nQuillon starts with a fresh profile.";
}
