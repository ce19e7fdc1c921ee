/*
 * Picks each drill question, a string and fret within the area, and derives settings the drill
 * reads during a run. ChooseQuestion hands position questions to the weakest-first chooser when it
 * is on, and otherwise draws at random, honouring the key restriction and avoiding a repeat of the
 * previous place or pitch class, both bounded by one shared try count. AnswerChord builds the
 * chord text for an accepted answer from the note and, within a key, its distance above the tonic.
 */
#include "drill/drill.h"

#include "drill/questionchooser.h"

#include "instrument/guitarmodel.h"
#include "instrument/keychoice.h"
#include "instrument/notenames.h"

namespace {

// A key restriction is given up after this many draws, so a question is
// never refused; a repeat is avoided only within the first draws.
constexpr int KeyTries = 50;
constexpr int RepeatTries = 25;

constexpr char ChordBaseMarker = 1;
constexpr char ChordTonesMarker = 2;

}  // namespace

TVtrDrill::TVtrDrill(const GuitarModel& instrument) : m_instrument(instrument) {}

void TVtrDrill::SetKeyMode(int index, bool withAll)
{
    const KeyChoice choice = KeyChoiceAt(index, withAll);
    UseFlat = !choice.sharp;
    RestrictToKey = choice.majorKey;
    KeyTonic = choice.tonic;
    RandomSpelling = choice.randomSpelling;
}

int TVtrDrill::randomUpTo(int n)
{
    // Inclusive at both ends; the callers never pass a negative n.
    return std::uniform_int_distribution<int>(0, n)(m_random);
}

int TVtrDrill::RandomFret()
{
    if (FromFret >= ToFret)
        return FromFret;
    return FromFret + randomUpTo(ToFret - FromFret);
}

int TVtrDrill::RandomString()
{
    if (FromString >= ToString)
        return FromString;
    return FromString + randomUpTo(ToString - FromString);
}

bool TVtrDrill::InKey(int note, int tonic)
{
    return InMajorKey(note, tonic);
}

void TVtrDrill::drawPlace(int& tries)
{
    // Redraws while the note lies outside the key, until `tries` reaches 50; the count carries
    // over between calls within one choice.
    do {
        ++tries;
        QStringNumber = RandomString();
        QFret = RandomFret();
        QNote = m_instrument.NoteAt(QStringNumber, QFret);
    } while (RestrictToKey && tries < KeyTries && !InKey(QNote, KeyTonic));
}

void TVtrDrill::ChooseQuestion()
{
    int tries = 0;
    switch (DrillType) {
    case dtSpecial:
        // The special exercise takes its own step and leaves the question fields as they are.
        if (OnSpecialStep)
            OnSpecialStep();
        return;
    case dtPosToNotePacing:
    case dtPosToNote: {
        // String * 100 + fret identifies the place; the loop below stops once 25 tries are used,
        // key redraws included, so after 30 key redraws a repeat is no longer avoided.
        const int previousPlace = QStringNumber * 100 + QFret;
        QFlat = UseFlat;
        if (!chooseWithChooser()) {
            do {
                drawPlace(tries);
            } while (QStringNumber * 100 + QFret == previousPlace && tries <= RepeatTries);
        }
        if (OnKeyboardSpelling)
            OnKeyboardSpelling(QFlat);
        return;
    }
    case dtNoteToPosPacing:
    case dtNoteToPos: {
        const int previousNote = QNote;
        // A draw of 0..7 is odd half the time, giving flat and sharp spellings even odds.
        QFlat = RandomSpelling ? (randomUpTo(7) & 1) != 0 : UseFlat;
        if (chooseWithChooser())
            return;
        // QNote starts at -1, so the first question has no pitch class to avoid.
        do {
            drawPlace(tries);
        } while (previousNote >= 0 && PitchClassOf(QNote) == PitchClassOf(previousNote) &&
                 tries <= RepeatTries);
        return;
    }
    }
}

bool TVtrDrill::chooseWithChooser()
{
    if (!WeakestFirst || !Chooser)
        return false;
    const std::optional<QuestionPlace> place = ChooseAreaPlace(*this, m_instrument, *Chooser);
    if (!place)
        return false;
    QStringNumber = place->string;
    QFret = place->fret;
    QNote = m_instrument.NoteAt(place->string, place->fret);
    return true;
}

bool TVtrDrill::IsNoteToPos() const
{
    return DrillType == dtNoteToPosPacing || DrillType == dtNoteToPos;
}

bool TVtrDrill::IsHiddenQuestion() const
{
    return DrillType == dtPosToNote && HideQuestion;
}

int TVtrDrill::AnswerTime() const
{
    // Outside 1000 to 5000 ms the answer time falls back to 3000.
    return (AnswerTimeMs >= 1000 && AnswerTimeMs <= 5000) ? AnswerTimeMs : 3000;
}

int TVtrDrill::StepBeats() const
{
    return (BeatsPerStep >= 1 && BeatsPerStep <= 1024) ? BeatsPerStep : 1;
}

bool TVtrDrill::InArea(int string, int fret) const
{
    return string >= FromString && string <= ToString && fret >= FromFret && fret <= ToFret;
}

void TVtrDrill::AreaChanged()
{
    // Only the plain note-to-position type asks again at once when the new area leaves out the
    // current place.
    if (Running && DrillType == dtNoteToPos && !InArea(QStringNumber, QFret) && OnAskNewQuestion)
        OnAskNewQuestion();
}

std::string TVtrDrill::AnswerChord() const
{
    const int root = 42 + PitchClassOf(QNote + 6);
    std::string tones;
    if (!RestrictToKey) {
        tones = {0, 4, 7};
    } else {
        // Picks tones by the note's distance above the tonic: 5 gives 0, 4, 7, 11; 7 gives 0, 4,
        // 7, 10; 11 gives 0, 3, 6, 10; a distance not listed keeps 0, 4, 7.
        switch (PitchClassOf(QNote + 240 - KeyTonic)) {
        case 2: case 4: case 9:
            tones = {0, 3, 7, 10};
            break;
        case 5:
            tones = {0, 4, 7, 11};
            break;
        case 7:
            tones = {0, 4, 7, 10};
            break;
        case 11:
            tones = {0, 3, 6, 10};
            break;
        default:
            tones = {0, 4, 7};
            break;
        }
    }
    std::string chord{ChordBaseMarker, static_cast<char>(root), ChordTonesMarker};
    // Each tone becomes one byte, 128 + semitones, so 7 gives 135.
    for (char semitones : tones)
        chord.push_back(static_cast<char>(128 + semitones));
    return chord;
}
