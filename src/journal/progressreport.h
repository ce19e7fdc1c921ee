#pragma once

#include "journal/journalanswer.h"

#include <cstdint>
#include <map>
#include <vector>

// What the Progress page asks: whose answers, on which instrument and tuning,
// and what "today" is for the player (UTC now and the local clock's offset).
struct ProgressQuery {
    JournalSetup setup;
    std::int64_t nowMs = 0;
    std::int64_t utcOffsetMs = 0;
};

// Figures of one place of the board. Accuracy and median time come from its
// last answers (at most ProgressReport::RecentPerPlace), totals from all of them.
struct PlaceFigures {
    int string = 0;
    int fret = 0;
    int answers = 0;
    int rights = 0;
    int recentAnswers = 0;
    int recentRights = 0;
    int medianMs = -1;  // -1: never answered

    // Share of right answers among the recent ones, 0..1; 0 without answers.
    double Accuracy() const { return recentAnswers ? double(recentRights) / recentAnswers : 0.0; }
};

// Totals of a string or a fret column: answers and right answers ever, median
// time over the recent answers of its places.
struct LineFigures {
    int answers = 0;
    int rights = 0;
    int medianMs = -1;
};

// One local day of practice.
struct DayFigures {
    std::int64_t day = 0;  // local days since 1970-01-01
    int answers = 0;
    int rights = 0;
    int medianMs = -1;
};

struct ProgressReport {
    static constexpr int RecentPerPlace = 20;
    static constexpr int DayCount = 90;
    static constexpr int WeakestCount = 10;

    std::int64_t totalAnswers = 0;      // on this setup
    std::vector<PlaceFigures> places;   // places of this setup with answers, by string then fret
    std::map<int, LineFigures> strings; // by string number
    std::map<int, LineFigures> frets;   // by fret
    std::vector<DayFigures> days;       // the last DayCount local days of this user, oldest first, today last
    int streak = 0;                     // days in a row with answers, ending today (or yesterday)
    std::vector<PlaceFigures> weakest;  // at most WeakestCount, weakest first

    // The place's figures, or nullptr when it was never answered.
    const PlaceFigures* Place(int string, int fret) const;
};

// The local day number of a UTC time.
std::int64_t LocalDay(std::int64_t utcMs, std::int64_t utcOffsetMs);
