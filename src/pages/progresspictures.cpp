/*
 * Draws the Progress page's pictures with QPainter on RGB32 images filled with the background
 * colour. Both board maps share one template that lays out rows and columns as the map pictures
 * do, asks a colour function for each answered place and hatches the rest, then draws the grid and
 * fret marks. Accuracy and speed both map onto one red-yellow-green scale. The day chart takes the
 * newest entries of the report's days, and the calendar indexes them by day number counted from
 * the first entry, so it expects one entry per consecutive day ending today.
 */
#include "pages/progresspictures.h"

#include "instrument/guitarmodel.h"
#include "pages/mappictures.h"

#include <QPainter>

#include <algorithm>

namespace ProgressPictures {

namespace {

constexpr QRgb Red = 0xFFE03C32;
constexpr QRgb Yellow = 0xFFF2D03C;
constexpr QRgb Green = 0xFF32AA46;
constexpr QRgb Black = 0xFF000000;

// Mixes each channel linearly and rounds; t is clamped to 0..1. The red channel of Red and Yellow
// at t 0.5 is 224 + (242 - 224) * 0.5 + 0.5 = 233.5, truncated to 233.
QRgb blend(QRgb from, QRgb to, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    const auto mix = [t](int a, int b) { return static_cast<int>(a + (b - a) * t + 0.5); };
    return qRgb(mix(qRed(from), qRed(to)), mix(qGreen(from), qGreen(to)), mix(qBlue(from), qBlue(to)));
}

// Two halves: 0 to 0.5 runs red to yellow, 0.5 to 1 yellow to green, so 0.75 lies halfway between
// yellow and green.
QRgb scale(double t)
{
    return t < 0.5 ? blend(Red, Yellow, t * 2) : blend(Yellow, Green, (t - 0.5) * 2);
}

template <typename ColourOf>
QImage heatMap(const ProgressReport& report, const GuitarModel& instrument, ColourOf colourOf)
{
    const TMapPictures layout(instrument, nullptr);
    // Frets beyond the last one the journal records are not drawn.
    const int frets = std::min(layout.FretCount(), JournalLastFret);
    const int mapHeight = layout.RowCount() * TMapPictures::RowHeight;
    // The width ends one pixel past the right edge of the last fret's column, room for its closing
    // line; the strip below the rows holds the position marks.
    QImage picture(TMapPictures::ColumnX(frets + 1) + 1, mapHeight + TMapPictures::MarkStripHeight,
                   QImage::Format_RGB32);
    picture.fill(BackgroundColour);
    QPainter painter(&picture);
    for (int string = instrument.FirstString(); string <= instrument.LastString(); ++string) {
        for (int fret = 0; fret <= frets; ++fret) {
            const Cell cell = CellOf(instrument, string, fret);
            const QRect inside(cell.left, cell.top, cell.right - cell.left, cell.bottom - cell.top);
            const PlaceFigures* place = report.Place(string, fret);
            // A place with no recent answers counts as never asked, even when the report has an
            // entry for it.
            if (place && place->recentAnswers > 0) {
                painter.fillRect(inside, QColor::fromRgb(colourOf(*place)));
            } else {
                painter.fillRect(inside, QColor::fromRgb(NeverAskedColour));
                // The hatch is laid over the grey, so a never-asked place cannot be mistaken for
                // any scale colour.
                painter.fillRect(inside, QBrush(QColor::fromRgb(HatchColour), Qt::BDiagPattern));
            }
        }
    }
    // The grid as the map pictures draw it: a line left of every column and
    // above every row, the nut doubled.
    painter.setPen(QColor::fromRgb(Black));
    for (int fret = 0; fret <= frets + 1; ++fret)
        painter.drawLine(TMapPictures::ColumnX(fret), 0, TMapPictures::ColumnX(fret), mapHeight);
    // A second line two pixels left of fret 1's column doubles the nut.
    painter.drawLine(TMapPictures::ColumnX(1) - 2, 0, TMapPictures::ColumnX(1) - 2, mapHeight);
    for (int row = 0; row <= layout.RowCount(); ++row)
        painter.drawLine(0, row * TMapPictures::RowHeight, picture.width() - 1, row * TMapPictures::RowHeight);
    // Position marks under the board.
    const int base = picture.height() - 5;
    for (int fret = 1; fret <= frets; ++fret) {
        if (!TMapPictures::IsMarkedFret(fret))
            continue;
        const int centre = (TMapPictures::ColumnX(fret) + TMapPictures::ColumnX(fret + 1)) / 2;
        // Frets 12 and 24 get two dots, four pixels apart around the base line; other marked frets
        // get one.
        if (fret == 12 || fret == 24) {
            painter.fillRect(centre - 1, base - 3, 2, 2, QColor::fromRgb(Black));
            painter.fillRect(centre - 1, base + 1, 2, 2, QColor::fromRgb(Black));
        } else {
            painter.fillRect(centre - 1, base - 1, 2, 2, QColor::fromRgb(Black));
        }
    }
    return picture;
}

} // namespace

QRgb AccuracyColour(double accuracy)
{
    return scale(accuracy);
}

QRgb SpeedColour(int medianMs)
{
    // 1000 ms or less clamps to 1 (green) and 6000 ms or more to 0 (red); 3500 ms gives 1 - 2500 /
    // 5000 = 0.5, yellow.
    return scale(1.0 - double(medianMs - FastMs) / (SlowMs - FastMs));
}

JournalSetup SetupOf(const GuitarModel& instrument, const std::string& user)
{
    JournalSetup setup;
    setup.user = user;
    // The kind is stored as its integer value, and the open notes run from the first string to the
    // last.
    setup.instrument = static_cast<int>(instrument.CurrentKind());
    for (int string = instrument.FirstString(); string <= instrument.LastString(); ++string)
        setup.openNotes.push_back(instrument.OpenNote(string));
    return setup;
}

Cell CellOf(const GuitarModel& instrument, int string, int fret)
{
    const TMapPictures layout(instrument, nullptr);
    const int top = layout.RowOfString(string) * TMapPictures::RowHeight;
    // The +1 on left and top keeps the grid lines out of the cell; right and bottom are exclusive
    // and fall on the next column and row lines.
    return {TMapPictures::ColumnX(fret) + 1, top + 1, TMapPictures::ColumnX(fret + 1), top + TMapPictures::RowHeight};
}

QImage AccuracyMap(const ProgressReport& report, const GuitarModel& instrument)
{
    return heatMap(report, instrument, [](const PlaceFigures& place) { return AccuracyColour(place.Accuracy()); });
}

QImage SpeedMap(const ProgressReport& report, const GuitarModel& instrument)
{
    return heatMap(report, instrument, [](const PlaceFigures& place) { return SpeedColour(place.medianMs); });
}

QImage DayChart(const ProgressReport& report, int days)
{
    days = std::clamp(days, 1, static_cast<int>(report.days.size()));
    // Bars are 48 px wide for up to 7 days, 14 up to 30 and 5 beyond; 7 days give 7 * (48 + 2) + 2
    // = 352 px.
    const int barWidth = days <= 7 ? 48 : days <= 30 ? 14 : 5;
    const int gap = days <= 30 ? 2 : 1;
    const int plotHeight = ChartHeight - 4;
    QImage picture(days * (barWidth + gap) + gap, ChartHeight, QImage::Format_RGB32);
    picture.fill(BackgroundColour);
    if (report.days.empty())
        return picture;
    const auto first = report.days.end() - days;
    // Both scales start at 1, so a span with no answers or no times never divides by zero.
    int mostAnswers = 1;
    int slowest = 1;
    for (auto day = first; day != report.days.end(); ++day) {
        mostAnswers = std::max(mostAnswers, day->answers);
        slowest = std::max(slowest, day->medianMs);
    }
    QPainter painter(&picture);
    const int baseline = ChartHeight - 2;
    for (int i = 0; i < days; ++i) {
        const DayFigures& day = first[i];
        const int left = gap + i * (barWidth + gap);
        if (day.answers > 0) {
            // Heights scale to the busiest day: 30 answers when the most is 60 give 30 * 116 / 60
            // = 58 px; any day with answers gets at least 1 px.
            const int height = std::max(1, day.answers * plotHeight / mostAnswers);
            painter.fillRect(left, baseline - height, barWidth, height,
                             QColor::fromRgb(AccuracyColour(double(day.rights) / day.answers)));
            // The dot's height scales to the slowest median time in the span.
            const int y = baseline - std::max(1, day.medianMs * plotHeight / slowest);
            painter.fillRect(left + barWidth / 2 - 1, y - 1, 3, 3, QColor::fromRgb(Black));
        }
    }
    painter.fillRect(0, baseline, picture.width(), 1, QColor::fromRgb(Black));
    return picture;
}

QImage PracticeCalendar(const ProgressReport& report)
{
    const int step = CalendarCell + 2;
    QImage picture(CalendarWeeks * step + 2, 7 * step + 2, QImage::Format_RGB32);
    picture.fill(BackgroundColour);
    if (report.days.empty())
        return picture;
    QPainter painter(&picture);
    // The newest entry is taken as today.
    const std::int64_t today = report.days.back().day;
    // Day 0 (1970-01-01) was a Thursday: Monday is weekday 0.
    const auto weekday = [](std::int64_t day) { return static_cast<int>(((day + 3) % 7 + 7) % 7); };
    // Steps back to this week's Monday, then CalendarWeeks - 1 more weeks, so every column starts
    // on a Monday: a Wednesday today goes back 2 + 77 days.
    const std::int64_t firstMonday = today - weekday(today) - (CalendarWeeks - 1) * 7;
    int mostAnswers = 1;
    for (const DayFigures& day : report.days)
        mostAnswers = std::max(mostAnswers, day.answers);
    for (std::int64_t day = firstMonday; day <= today; ++day) {
        // Days before the first entry give a negative index and count as no practice.
        const auto index = day - report.days.front().day;
        const int answers = index >= 0 ? report.days[static_cast<size_t>(index)].answers : 0;
        const int week = static_cast<int>((day - firstMonday) / 7);
        const QRect cell(2 + week * step, 2 + weekday(day) * step, CalendarCell, CalendarCell);
        // The colour runs from a light green towards Green by the day's share of the busiest day's
        // answers.
        const QRgb colour = answers > 0 ? blend(0xFFA8DCA8, Green, double(answers) / mostAnswers) : NoPracticeColour;
        painter.fillRect(cell, QColor::fromRgb(colour));
        if (day == today) {
            painter.setPen(QColor::fromRgb(Black));
            // The frame sits one pixel up and left of the cell, inside the two-pixel gap between
            // cells.
            painter.drawRect(cell.adjusted(-1, -1, 0, 0));
        }
    }
    return picture;
}

} // namespace ProgressPictures
