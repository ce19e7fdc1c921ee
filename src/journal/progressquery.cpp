/*
 * Builds the Progress page's figures from an open journal in four steps: place figures from one
 * setup's stored summaries, the weakest of those places, the last DayCount local days from the
 * answers of the setup's user on any setup, and the streak from those days. Each step fills one
 * part of the report, and the later steps read what the earlier ones left.
 */
#include "journal/progressquery.h"

#include "journal/placesummary.h"

#include <sqlite3.h>

#include <algorithm>

namespace {

constexpr std::int64_t DayMs = 86'400'000;

void addPlaces(SqliteDb& db, std::int64_t setupId, ProgressReport& report)
{
    // Ordering by string and fret keeps report.places sorted, as the binary search in
    // ProgressReport::Place needs.
    SqliteDb::Statement read(db, "SELECT string, fret, answers, rights, recent FROM place WHERE setup = ?"
                                 " ORDER BY string, fret");
    read.Bind(1, setupId);
    std::map<int, std::vector<int>> stringTimes;
    std::map<int, std::vector<int>> fretTimes;
    while (read.Step() == SQLITE_ROW) {
        const auto summary = PlaceSummary::Decode(static_cast<int>(read.Int(2)), static_cast<int>(read.Int(3)),
                                                  read.Blob(4));
        PlaceFigures place;
        place.string = static_cast<int>(read.Int(0));
        place.fret = static_cast<int>(read.Int(1));
        place.answers = summary.answers;
        place.rights = summary.rights;
        place.recentAnswers = static_cast<int>(summary.Recent().size());
        place.recentRights = summary.RecentRights();
        place.medianMs = summary.RecentMedianMs();
        report.places.push_back(place);
        report.totalAnswers += place.answers;
        for (auto* line : {&report.strings[place.string], &report.frets[place.fret]}) {
            line->answers += place.answers;
            line->rights += place.rights;
        }
        // Line medians pool the recent times of every place on the line: places with 20 and 5
        // recent times give one median over 25 times.
        for (const auto& entry : summary.Recent()) {
            stringTimes[place.string].push_back(entry.responseMs);
            fretTimes[place.fret].push_back(entry.responseMs);
        }
    }
    for (auto& [string, times] : stringTimes)
        report.strings[string].medianMs = MedianOf(times);
    for (auto& [fret, times] : fretTimes)
        report.frets[fret].medianMs = MedianOf(times);
}

void addWeakest(ProgressReport& report)
{
    std::vector<PlaceFigures> asked;
    for (const PlaceFigures& place : report.places) {
        // Places without recent answers have no accuracy and are left out.
        if (place.recentAnswers > 0)
            asked.push_back(place);
    }
    // Lowest accuracy first; among equals the slower place is the weaker.
    std::stable_sort(asked.begin(), asked.end(), [](const PlaceFigures& a, const PlaceFigures& b) {
        // Cross products compare accuracies exactly without division: 3 of 4 against 14 of 20
        // gives 60 against 56, so the 14-of-20 place (0.70) comes first.
        const auto left = std::int64_t(a.recentRights) * b.recentAnswers;
        const auto right = std::int64_t(b.recentRights) * a.recentAnswers;
        // On equal accuracy the larger median comes first; stable_sort keeps full ties in string
        // and fret order.
        return left != right ? left < right : a.medianMs > b.medianMs;
    });
    asked.resize(std::min<size_t>(asked.size(), ProgressReport::WeakestCount));
    report.weakest = std::move(asked);
}

// The user's answers of the last DayCount local days, on any instrument.
void addDays(SqliteDb& db, const ProgressQuery& query, ProgressReport& report)
{
    const std::int64_t today = LocalDay(query.nowMs, query.utcOffsetMs);
    // Example: DayCount 90 and today 20000 give days 19911 to 20000.
    const std::int64_t firstDay = today - ProgressReport::DayCount + 1;
    report.days.resize(ProgressReport::DayCount);
    std::vector<std::vector<int>> times(ProgressReport::DayCount);
    for (int i = 0; i < ProgressReport::DayCount; ++i)
        report.days[static_cast<size_t>(i)].day = firstDay + i;

    SqliteDb::Statement read(db, "SELECT time_ms, verdict, response_ms FROM answer WHERE time_ms >= ? AND time_ms < ?"
                                 " AND setup IN (SELECT id FROM setup WHERE user = ?)");
    // Local day d starts at UTC d × DayMs − offset: with an offset of +2 h, local midnight is
    // 22:00 UTC of the day before.
    read.Bind(1, firstDay * DayMs - query.utcOffsetMs);
    read.Bind(2, (today + 1) * DayMs - query.utcOffsetMs);
    read.Bind(3, query.setup.user);
    while (read.Step() == SQLITE_ROW) {
        const std::int64_t index = LocalDay(read.Int(0), query.utcOffsetMs) - firstDay;
        // Each row's day is worked out again with LocalDay, and a row outside the days read is
        // skipped.
        if (index < 0 || index >= ProgressReport::DayCount)
            continue;
        DayFigures& day = report.days[static_cast<size_t>(index)];
        ++day.answers;
        day.rights += read.Int(1) == static_cast<int>(JournalVerdict::Right) ? 1 : 0;
        times[static_cast<size_t>(index)].push_back(static_cast<int>(read.Int(2)));
    }
    for (size_t i = 0; i < times.size(); ++i)
        report.days[i].medianMs = MedianOf(times[i]);
}

bool practisedOn(SqliteDb::Statement& probe, std::int64_t day, const ProgressQuery& query)
{
    probe.Bind(1, day * DayMs - query.utcOffsetMs);
    probe.Bind(2, (day + 1) * DayMs - query.utcOffsetMs);
    const bool found = probe.Step() == SQLITE_ROW;
    // A found row leaves the statement mid-run; resetting lets the next day be bound and run, the
    // user binding staying.
    probe.Reset();
    return found;
}

// Days in a row with answers up to today; a day not yet practised today does
// not break the streak of the days before it.
void addStreak(SqliteDb& db, const ProgressQuery& query, ProgressReport& report)
{
    int index = static_cast<int>(report.days.size()) - 1;
    // An empty today is skipped, so the streak may end yesterday.
    if (index >= 0 && report.days[static_cast<size_t>(index)].answers == 0)
        --index;
    int streak = 0;
    for (; index >= 0 && report.days[static_cast<size_t>(index)].answers > 0; --index)
        ++streak;
    // index below 0 means every day read had answers, so the streak may reach further back.
    if (index < 0 && streak > 0) {
        // The streak is longer than the days read: older days are probed one by one.
        SqliteDb::Statement probe(db, "SELECT 1 FROM answer WHERE time_ms >= ? AND time_ms < ?"
                                      " AND setup IN (SELECT id FROM setup WHERE user = ?) LIMIT 1");
        probe.Bind(3, query.setup.user);
        for (std::int64_t day = report.days.front().day - 1; practisedOn(probe, day, query); --day)
            ++streak;
    }
    report.streak = streak;
}

} // namespace

ProgressReport QueryProgress(SqliteDb& db, std::int64_t setupId, const ProgressQuery& query)
{
    ProgressReport report;
    // With setupId 0, places, lines and weakest stay empty; days and streak still come from the
    // user's answers.
    if (setupId)
        addPlaces(db, setupId, report);
    addWeakest(report);
    addDays(db, query, report);
    // addStreak reads report.days, so it must follow addDays.
    addStreak(db, query, report);
    return report;
}
