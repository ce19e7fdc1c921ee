#pragma once

#include "journal/journalanswer.h"

#include <cstdint>
#include <string>
#include <vector>

// What the journal keeps per place beside the answers: totals and the last
// answers (verdict and time), so the Progress page reads a few hundred rows
// instead of the whole history. Stored as 3 bytes per answer, oldest first.
class PlaceSummary {
public:
    static constexpr int Capacity = 20;
    // Times are kept up to about 35 minutes; longer ones count as that.
    static constexpr int MaxKeptMs = (1 << 21) - 1;

    struct Entry {
        JournalVerdict verdict;
        int responseMs;
    };

    void Add(JournalVerdict verdict, int responseMs);

    int answers = 0;
    int rights = 0;
    const std::vector<Entry>& Recent() const { return m_recent; }
    int RecentRights() const;
    // Median of the recent times (the lower middle one of an even count); -1 without answers.
    int RecentMedianMs() const;

    std::string Encode() const;
    static PlaceSummary Decode(int answers, int rights, const std::string& blob);

private:
    std::vector<Entry> m_recent;
};

// The median of the values (the lower middle one of an even count); -1 when empty.
// Reorders the values.
int MedianOf(std::vector<int>& values);
