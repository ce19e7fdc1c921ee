#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>

class GuitarModel;
class QuestionChooser;

enum TDrillType {
    dtSpecial = 0,
    dtPosToNotePacing = 1,
    dtNoteToPosPacing = 2,
    dtPosToNote = 3,
    dtNoteToPos = 4,
};

// The drill about to run or running: its settings, the current question and
// the choice of the next one. Every question is one place on the fretboard
// and the note that sounds there.
class TVtrDrill {
public:
    enum DrillState : uint8_t { stIdle = 0, stStarted = 1, stAwaitingAnswer = 2, stRight = 3,
                                stNextPending = 6 };

    explicit TVtrDrill(const GuitarModel& instrument);

    // Settings, filled from the control bar at each start.
    TDrillType DrillType = dtPosToNote;
    int32_t FromString = 1;
    int32_t ToString = 6;
    int32_t FromFret = 0;
    int32_t ToFret = 19;
    bool UseFlat = false;
    bool FbdPlayNote = false;
    bool FbdPlayChord = false;
    bool Pacing = false;
    int32_t PacerMM = 60;
    int32_t PacerQ = 1;
    int32_t PacerA = 1;
    bool HideQuestion = false;  // the "hide Q" check box

    // Run state.
    bool Running = false;
    uint8_t State = stIdle;
    bool RestrictToKey = false;
    int32_t KeyTonic = 0;
    bool RandomSpelling = false;
    int32_t QStringNumber = 0;
    int32_t QFret = 0;
    int32_t QNote = -1;
    bool QFlat = false;
    int32_t BeatsPerStep = 1;
    int32_t BeatCount = 0;
    int32_t StepCount = 0;
    bool TickOn = true;
    int32_t TickNote = 76;
    bool Timed = false;
    int32_t AnswerTimeMs = 3000;
    bool ShowArea = false;
    uint32_t QuestionTick = 0;
    uint32_t ResponseMs = 0;
    int32_t CourseDelayMs = 10;
    std::string PageText;
    int32_t PageSerial = 1;
    std::string ChordSpec;

    // Hooks for the parts around the drill: the special exercise's next step,
    // the piano keyboard's spelling, and asking a new question at once.
    std::function<void()> OnSpecialStep;
    std::function<void(bool flat)> OnKeyboardSpelling;
    std::function<void()> OnAskNewQuestion;

    // "Weakest first": when on and a chooser is set, the chooser picks the
    // place of each new question among the area's places; off, the even draw.
    bool WeakestFirst = false;
    QuestionChooser* Chooser = nullptr;

    // Applies an item of the key list (with "ALL" when `withAll`): spelling,
    // key restriction, tonic and random spelling.
    void SetKeyMode(int index, bool withAll);

    void ChooseQuestion();
    int RandomFret();
    int RandomString();
    static bool InKey(int note, int tonic);
    bool IsNoteToPos() const;
    bool IsHiddenQuestion() const;
    int AnswerTime() const;
    int StepBeats() const;
    void AreaChanged();

    // True when (string, fret) lies inside the drill area.
    bool InArea(int string, int fret) const;

    // The chord sounded for an accepted answer, as chord text: byte 1, the
    // root, byte 2, then 128 + semitones for every tone.
    std::string AnswerChord() const;

    // Seeds the random source; tests seed it, the program seeds it from the clock.
    void Seed(uint32_t seed) { m_random.seed(seed); }

private:
    int randomUpTo(int n);  // uniform 0..n
    void drawPlace(int& tries);
    bool chooseWithChooser();

    const GuitarModel& m_instrument;
    std::mt19937 m_random{std::random_device{}()};
};
