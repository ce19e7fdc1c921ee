/*
 * Answers the Prompter calls without showing anything: each call writes one line to the error log,
 * and questions and colour choices return false.
 */
#include "shell/unattendedprompter.h"

#include "base/errorlog.h"

namespace {

// A log line holds one line of text.
std::string firstLine(const std::string& text)
{
    // With no line break, find_first_of gives npos and the whole text is kept; "a\r\nb" gives "a".
    return text.substr(0, text.find_first_of("\r\n"));
}

} // namespace

void UnattendedPrompter::message(const std::string& text)
{
    LogError(0, "Not shown: " + firstLine(text));
}

bool UnattendedPrompter::askYesNo(const std::string& question)
{
    LogError(0, "Answered No: " + firstLine(question));
    return false;
}

bool UnattendedPrompter::chooseColour(int& colour)
{
    // The colour is left as the caller set it.
    static_cast<void>(colour);
    LogError(0, "Cancelled: colour dialog");
    return false;
}
