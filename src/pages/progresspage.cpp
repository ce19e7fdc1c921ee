/*
 * Builds the Progress page's HTML fragments and answers its picture requests from a ProgressReport
 * read from the practice journal. Refresh clears the report, flushes the journal, opens it
 * read-only when the file exists and queries it for the current instrument setup, journal user,
 * time and UTC offset. Report reads lazily on first use. The "progress_summary" fragment always
 * refreshes, so the fragments and Draw's pictures that follow on the same showing use one reading.
 * Each picture reference carries a number taken from the context's page counter, so every showing
 * names a fresh image.
 */
#include "pages/progresspage.h"

#include "base/textutil.h"
#include "instrument/guitarmodel.h"
#include "journal/journalstore.h"
#include "pages/pagecontext.h"
#include "pages/progresspictures.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace {

// Shared table markup: a blue-grey grid, a dark header row and white body rows.
const char* const TableOpen = "<table cellpadding=3 cellspacing=1 bgcolor=\"#B8C4D2\">";
const char* const HeadRow = "<tr bgcolor=\"#1F3A5F\">";
const char* const Row = "<tr bgcolor=\"#FFFFFF\">";

std::string headCell(const std::string& text)
{
    return "<td><font size=2 color=\"#FFFFFF\"><b>" + text + "</b></font></td>";
}

std::string cell(const std::string& text, bool right = true)
{
    return std::string(right ? "<td align=right>" : "<td>") + "<font size=2>" + text + "</font></td>";
}

std::string heading(const std::string& text)
{
    return "<p><font size=4 color=\"#1F3A5F\"><b>" + text + "</b></font><br>";
}

// Rounds half up: 2 right of 3 gives (200 + 1) / 3 = 67%; no answers gives a dash instead of
// dividing by zero.
std::string percentText(int rights, int answers)
{
    if (answers <= 0)
        return "&ndash;";
    return std::to_string((rights * 100 + answers / 2) / answers) + "%";
}

// A negative time means there is no median; 1234 ms prints as "1.2 s".
std::string secondsText(int ms)
{
    if (ms < 0)
        return "&ndash;";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", ms / 1000.0);
    return text;
}

// The day is counted from 1970-01-01, so day 1 is 2 January 1970; the text shows weekday, day and
// month with no year.
std::string dayText(std::int64_t day)
{
    return QDate(1970, 1, 1).addDays(day).toString(QStringLiteral("ddd d MMM")).toStdString();
}

std::string daysText(int count)
{
    return std::to_string(count) + (count == 1 ? " day" : " days");
}

// A picture's number after its name, so the viewer never shows an old copy.
std::string numbered(PageContext& context, const std::string& name)
{
    // Each call advances the shared page counter, so two pictures on one page differ: with the
    // counter at 4, "progress_speed.bmp" becomes "progress_speed.bmp5" and the next picture gets
    // 6.
    const int next = context.PageCounter() + 1;
    context.SetPageCounter(next);
    return name + std::to_string(next);
}

} // namespace

TProgressPage::TProgressPage(PageContext& context) : m_context(context) {}

void TProgressPage::Refresh()
{
    // Marked read before any early return, so a missing or unopenable journal is not retried by
    // every Report call until the next Refresh.
    m_read = true;
    m_report = {};
    const std::string path = m_context.JournalPath();
    if (path.empty())
        return;
    // Flushed before the existence check, so the check and the read come after the pending answers
    // are handed over.
    m_context.FlushJournal();
    std::error_code error;
    // Opening read-only never creates the file: a missing journal is simply "no answers yet".
    if (!std::filesystem::exists(path, error))
        return;
    JournalStore store;
    // A journal that fails to open leaves the empty report, which the page shows as no answers.
    if (store.OpenReadOnly(path) != JournalStore::OpenResult::Ok)
        return;
    ProgressQuery query;
    // The query is limited to this instrument kind, its open notes and the journal user.
    query.setup = ProgressPictures::SetupOf(m_context.Instrument(), m_context.JournalUser());
    query.nowMs = QDateTime::currentMSecsSinceEpoch();
    // offsetFromUtc is in seconds: UTC+2 gives 7200, passed on as 7 200 000 ms.
    query.utcOffsetMs = std::int64_t(QDateTime::currentDateTime().offsetFromUtc()) * 1000;
    m_report = store.Progress(query);
}

// Reads only on first use; later calls return the same figures until Refresh runs.
const ProgressReport& TProgressPage::Report()
{
    if (!m_read)
        Refresh();
    return m_report;
}

bool TProgressPage::HasAnswers()
{
    return Report().totalAnswers > 0;
}

std::string TProgressPage::Calc(const std::string& name)
{
    if (name == "progress_summary") {
        // The page's first fragment: the figures of this showing are read now.
        Refresh();
        return summary();
    }
    // Every fragment but the summary is empty without answers; HasAnswers reads the journal first
    // if nothing has been read yet.
    if (!HasAnswers())
        return {};
    if (name == "progress_maps")
        return maps();
    if (name == "progress_strings")
        return lineTable("Per string", "String", m_report.strings);
    if (name == "progress_frets")
        return lineTable("Per fret", "Fret", m_report.frets);
    if (name == "progress_days")
        return days();
    if (name == "progress_calendar")
        return calendar();
    if (name == "progress_weakest")
        return weakest();
    return {};
}

std::string TProgressPage::summary()
{
    if (!HasAnswers())
        return "<p><font size=3>" + HtmlEscape(NoAnswersText) + "</font>";
    const std::string total = std::to_string(m_report.totalAnswers);
    return "<p><font size=3>" + total + (m_report.totalAnswers == 1 ? " answer" : " answers") +
           " on this instrument and tuning. Current streak: <b>" + daysText(m_report.streak) +
           "</b> of practice in a row.</font>";
}

std::string TProgressPage::picture(const std::string& name)
{
    return "<img src=\"" + numbered(m_context, name) + "\" border=0>";
}

std::string TProgressPage::maps()
{
    return heading("The whole board") +
           "<font size=2>By accuracy over the last answers of each place: green all right, yellow half, red "
           "all "
           "wrong. Grey hatched places were never asked.</font><br>" +
           picture("progress_accuracy.bmp") +
           "<br><font size=2>By median answer time: green 1 s or less, red 6 s or more.</font><br>" +
           picture("progress_speed.bmp");
}

std::string TProgressPage::lineTable(const char* caption, const char* lineName,
                                     const std::map<int, LineFigures>& lines)
{
    std::string out = heading(caption) + TableOpen + HeadRow + headCell(lineName) + headCell("Answers") +
                      headCell("Right") + headCell("Median time") + "</tr>";
    // The map keeps its keys sorted, so rows come out by ascending string or fret number.
    for (const auto& [number, figures] : lines)
        out += Row + cell(std::to_string(number)) + cell(std::to_string(figures.answers)) +
               cell(percentText(figures.rights, figures.answers)) + cell(secondsText(figures.medianMs)) +
               "</tr>";
    return out + "</table>";
}

std::string TProgressPage::days()
{
    std::string out =
        heading("The last days") +
        "<font size=2>A bar per day, as high as its answers and coloured by its accuracy; the dot "
        "is its median time.</font>";
    // Each span sums only the newest days the report holds: with 20 days, the 30- and 90-day lines
    // both cover those 20.
    for (const int span : {7, 30, 90}) {
        int answers = 0;
        int rights = 0;
        const size_t count = std::min(m_report.days.size(), static_cast<size_t>(span));
        // Starts at size minus count, so the newest count entries are summed; count never exceeds
        // size, so the start cannot wrap.
        for (size_t i = m_report.days.size() - count; i < m_report.days.size(); ++i) {
            answers += m_report.days[i].answers;
            rights += m_report.days[i].rights;
        }
        out += "<p><font size=2><b>" + std::to_string(span) + " days</b>: " + std::to_string(answers) +
               " answers, " + percentText(rights, answers) + " right</font><br>" +
               picture("progress_days_" + std::to_string(span) + ".bmp");
    }
    out += "<p>" + std::string(TableOpen) + HeadRow + headCell("Day") + headCell("Answers") +
           headCell("Right") + headCell("Median time") + "</tr>";
    // The table lists at most the last seven days, oldest first.
    const size_t first = m_report.days.size() > 7 ? m_report.days.size() - 7 : 0;
    for (size_t i = first; i < m_report.days.size(); ++i) {
        const DayFigures& day = m_report.days[i];
        out += Row + cell(dayText(day.day), false) + cell(std::to_string(day.answers)) +
               cell(percentText(day.rights, day.answers)) + cell(secondsText(day.medianMs)) + "</tr>";
    }
    return out + "</table>";
}

std::string TProgressPage::calendar()
{
    return heading("Practice days") + "<font size=2>The last " +
           std::to_string(ProgressPictures::CalendarWeeks) +
           " weeks, a column per week from Monday down; darker green, more answers; today is framed. "
           "Current streak: <b>" +
           daysText(m_report.streak) + "</b>.</font><br>" + picture("progress_calendar.bmp");
}

std::string TProgressPage::weakest()
{
    const std::vector<PlaceFigures>& places = m_report.weakest;
    // No weak places gives no heading, no table and no drill link.
    if (places.empty())
        return {};
    std::string out = heading("The weakest places") + TableOpen + HeadRow + headCell("String") +
                      headCell("Fret") + headCell("Answers") + headCell("Right") + headCell("Median time") +
                      "</tr>";
    for (const PlaceFigures& place : places)
        out += Row + cell(std::to_string(place.string)) + cell(std::to_string(place.fret)) +
               cell(std::to_string(place.recentAnswers)) +
               cell(percentText(place.recentRights, place.recentAnswers)) +
               cell(secondsText(place.medianMs)) + "</tr>";
    out += "</table><p><font size=3><a href=\"^" + DrillCommandFor(places) +
           "\" target=\"client\">Drill the area that holds them</a></font> <font size=2>(Drill 3, "
           "all notes)</font>";
    return out;
}

std::string TProgressPage::DrillCommandFor(const std::vector<PlaceFigures>& places)
{
    if (places.empty())
        return {};
    // Starting from the first place means the bounds need no sentinel values.
    int fromFret = places.front().fret, toFret = fromFret;
    int fromString = places.front().string, toString = fromString;
    for (const PlaceFigures& place : places) {
        fromFret = std::min(fromFret, place.fret);
        toFret = std::max(toFret, place.fret);
        fromString = std::min(fromString, place.string);
        toString = std::max(toString, place.string);
    }
    // Places at string 2 fret 5 and string 4 fret 3 give "ProgressDrill.3.5.2.4": fret range
    // first, then string range.
    return DrillCommand + std::to_string(fromFret) + "." + std::to_string(toFret) + "." +
           std::to_string(fromString) + "." + std::to_string(toString);
}

bool TProgressPage::Draw(const std::string& name, QImage& result)
{
    // Names are matched without regard to case and by prefix only, so the ".BMP" and counter
    // number that picture() appends are ignored.
    const std::string key = UpperCase(name);
    // Report reads the journal only if no fragment has done so yet.
    const ProgressReport& report = Report();
    if (StartsWith(key, "PROGRESS_ACCURACY"))
        result = ProgressPictures::AccuracyMap(report, m_context.Instrument());
    else if (StartsWith(key, "PROGRESS_SPEED"))
        result = ProgressPictures::SpeedMap(report, m_context.Instrument());
    else if (StartsWith(key, "PROGRESS_CALENDAR"))
        result = ProgressPictures::PracticeCalendar(report);
    else if (StartsWith(key, "PROGRESS_DAYS_")) {
        int span = 0;
        // Reads the digits after "PROGRESS_DAYS_" up to the first non-digit, so
        // "PROGRESS_DAYS_30.BMP7" gives 30; the span < 1000 check stops a long digit run from
        // overflowing.
        for (size_t i = 14; i < key.size() && key[i] >= '0' && key[i] <= '9' && span < 1000; ++i)
            span = span * 10 + (key[i] - '0');
        if (span != 7 && span != 30 && span != 90)
            return false;
        result = ProgressPictures::DayChart(report, span);
    } else
        return false;
    // A null image from the drawing code is reported as failure.
    return !result.isNull();
}
