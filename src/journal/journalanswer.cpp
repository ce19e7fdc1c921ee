/*
 * Turns journal answer fields into the words and text used in exports, and back. Verdicts and
 * sources map by index into fixed name tables, and tunings go between a note vector and
 * space-separated numbers.
 */
#include "journal/journalanswer.h"

#include <array>
#include <charconv>

namespace {

// Each name sits at its enum's stored number, so index 2 is "wrong octave"; the order must follow
// the enum.
constexpr std::array<std::string_view, JournalVerdictCount> VerdictNames = {"right", "wrong", "wrong octave",
                                                                            "slow", "other place"};
constexpr std::array<std::string_view, JournalSourceCount> SourceNames = {"fretboard", "piano", "keys", "midi",
                                                                          "microphone"};

} // namespace

std::string JournalSetup::TuningText() const
{
    std::string text;
    for (int note : openNotes) {
        if (!text.empty())
            text += ' ';
        text += std::to_string(note);
    }
    return text;
}

std::string_view VerdictName(JournalVerdict verdict)
{
    const auto index = static_cast<size_t>(verdict);
    // Any number outside the table gives "unknown", negatives included, since they wrap to huge
    // sizes.
    return index < VerdictNames.size() ? VerdictNames[index] : std::string_view("unknown");
}

std::optional<JournalVerdict> VerdictFromName(std::string_view name)
{
    // The match is exact and case-sensitive, so "Right" or "unknown" give nullopt.
    for (size_t i = 0; i < VerdictNames.size(); ++i) {
        if (VerdictNames[i] == name)
            return static_cast<JournalVerdict>(i);
    }
    return std::nullopt;
}

std::string_view SourceName(JournalSource source)
{
    const auto index = static_cast<size_t>(source);
    return index < SourceNames.size() ? SourceNames[index] : std::string_view("unknown");
}

std::optional<JournalSource> SourceFromName(std::string_view name)
{
    for (size_t i = 0; i < SourceNames.size(); ++i) {
        if (SourceNames[i] == name)
            return static_cast<JournalSource>(i);
    }
    return std::nullopt;
}

std::optional<std::vector<int>> OpenNotesFromText(std::string_view text)
{
    std::vector<int> notes;
    size_t pos = 0;
    // Runs of spaces, leading or trailing, are skipped: "64  59 " gives {64, 59}, and empty text
    // gives an empty vector rather than nullopt.
    while (pos < text.size()) {
        if (text[pos] == ' ') {
            ++pos;
            continue;
        }
        int note = -1;
        const auto [end, error] = std::from_chars(text.data() + pos, text.data() + text.size(), note);
        // A number must end at a space or at the text's end, so "64,59" fails here, as do "-1" and
        // "128".
        if (error != std::errc() || note < 0 || note > 127 || (end != text.data() + text.size() && *end != ' '))
            return std::nullopt;
        notes.push_back(note);
        pos = static_cast<size_t>(end - text.data());
    }
    return notes;
}
