#pragma once

#include <cstddef>
#include <optional>
#include <vector>

// A place of the fingerboard that a question may ask.
struct QuestionPlace {
    int string = 0;
    int fret = 0;

    bool operator==(const QuestionPlace&) const = default;
};

// Picks the place of the drill's next question when the even draw is not wanted.
class QuestionChooser {
public:
    virtual ~QuestionChooser() = default;

    // One of `candidates` (never empty). `passOver[i]` marks a candidate to take
    // only when nothing else is left (a note-to-position drill's previous
    // pitch class); `previous` is the last question's place, if any.
    virtual size_t Choose(const std::vector<QuestionPlace>& candidates, const std::vector<bool>& passOver,
                          const QuestionPlace* previous) = 0;
};

class GuitarModel;
class TVtrDrill;

// The place of the drill's next question as `chooser` picks it among the
// places of the drill's area (only those of its key when it keeps to one and
// the area holds any); nothing when the area holds no place of the instrument.
std::optional<QuestionPlace> ChooseAreaPlace(const TVtrDrill& drill, const GuitarModel& instrument,
                                             QuestionChooser& chooser);
