#pragma once

#include "journal/journalanswer.h"
#include "journal/progressreport.h"

#include <QImage>

#include <string>

class GuitarModel;

// The Progress page's pictures, drawn from the journal's figures in the
// manner of the map pictures: the whole board as a heat map (by accuracy over
// each place's last answers, or by their median time), the answers of the
// last days, and the calendar of practice days. A place never asked is grey
// and hatched, apart from every colour an answered place can take.
namespace ProgressPictures {

constexpr int ChartHeight = 120;
constexpr int CalendarWeeks = 12;
constexpr int CalendarCell = 14;
// Median times at or below FastMs are all green, at or above SlowMs all red.
constexpr int FastMs = 1000;
constexpr int SlowMs = 6000;

constexpr QRgb NeverAskedColour = 0xFFC8C8C8;
constexpr QRgb HatchColour = 0xFFFFFFFF;
constexpr QRgb NoPracticeColour = 0xFFE4E4E4;
constexpr QRgb BackgroundColour = 0xFFFFFFFF;

// Red (0) through yellow (0.5) to green (1).
QRgb AccuracyColour(double accuracy);
// Green (fast) through yellow to red (slow).
QRgb SpeedColour(int medianMs);

// Who plays what now, as the journal names it.
JournalSetup SetupOf(const GuitarModel& instrument, const std::string& user);

// All strings and frets of the instrument, coloured by accuracy or by median time.
QImage AccuracyMap(const ProgressReport& report, const GuitarModel& instrument);
QImage SpeedMap(const ProgressReport& report, const GuitarModel& instrument);
// The last `days` days (7, 30 or 90): a bar per day as high as its answers,
// coloured by its accuracy, and a black dot at its median time.
QImage DayChart(const ProgressReport& report, int days);
// The last CalendarWeeks weeks, a column per week from Monday down; a practice
// day is green, darker with more answers; today is framed.
QImage PracticeCalendar(const ProgressReport& report);

// The cell of a place in the heat maps: left, top, right and bottom edges (exclusive).
struct Cell {
    int left, top, right, bottom;
};
Cell CellOf(const GuitarModel& instrument, int string, int fret);

} // namespace ProgressPictures
