/*
 * Gathers the places of the drill's string and fret range that the instrument sounds, keeps only
 * in-key places when the drill asks for that and some exist, marks places sharing the previous
 * question's pitch class for a note-to-position drill, and lets the chooser pick one.
 */
#include "drill/questionchooser.h"

#include "drill/drill.h"
#include "instrument/guitarmodel.h"
#include "instrument/notenames.h"

#include <algorithm>

std::optional<QuestionPlace> ChooseAreaPlace(const TVtrDrill& drill, const GuitarModel& instrument,
                                             QuestionChooser& chooser)
{
    // A range given backwards holds its first end only, as in the even draw.
    const int toString = std::max(drill.FromString, drill.ToString);
    // With FromFret 5 and ToFret 3 the maximum is 5, so only fret 5 is walked.
    const int toFret = std::max(drill.FromFret, drill.ToFret);
    std::vector<QuestionPlace> places;
    std::vector<QuestionPlace> inKey;
    for (int string = drill.FromString; string <= toString; ++string) {
        for (int fret = drill.FromFret; fret <= toFret; ++fret) {
            const int note = instrument.NoteAt(string, fret);
            // A note of 0 or below means the instrument has no such place, and it is never
            // offered.
            if (note <= 0)
                continue;
            places.push_back({string, fret});
            if (drill.RestrictToKey && TVtrDrill::InKey(note, drill.KeyTonic))
                inKey.push_back({string, fret});
        }
    }
    // When no place of the area is in the key, the whole area is used.
    if (!inKey.empty())
        places = std::move(inKey);
    if (places.empty())
        return std::nullopt;

    // A note-to-position drill passes over the previous question's pitch class where it can.
    const bool asked = drill.QNote >= 0;
    std::vector<bool> passOver(places.size(), false);
    // A negative QNote means no question was asked yet, so nothing is passed over and no previous
    // place is given.
    if (drill.IsNoteToPos() && asked) {
        for (size_t i = 0; i < places.size(); ++i)
            passOver[i] = PitchClassOf(instrument.NoteAt(places[i].string, places[i].fret)) ==
                          PitchClassOf(drill.QNote);
    }
    const QuestionPlace previous{drill.QStringNumber, drill.QFret};
    const size_t chosen = chooser.Choose(places, passOver, asked ? &previous : nullptr);
    // An index past the end from the chooser falls back to the last candidate.
    return places[std::min(chosen, places.size() - 1)];
}
