#pragma once

#include <cstdint>

// One judged answer of a question-and-answer drill, as the run loop tells it
// to whoever keeps answers (the window hands it to the practice journal and
// adds the time, the user, the instrument, the key item and the answer's source).
struct JudgedAnswer {
    enum class Verdict { Right, Wrong, WrongOctave, Slow, OtherPlace };

    int string = 0;   // the place asked
    int fret = 0;
    int askedNote = 0;
    int answeredNote = 0;
    Verdict verdict = Verdict::Right;
    uint32_t responseMs = 0;
    int drillType = 0;
    std::uint32_t run = 0;  // the same for every answer of one drill run
};
