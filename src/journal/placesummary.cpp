/*
 * Keeps one place's totals and its last Capacity answers, and packs those answers into three
 * little-endian bytes each: the time in the low 21 bits, the verdict above.
 */
#include "journal/placesummary.h"

#include <algorithm>

void PlaceSummary::Add(JournalVerdict verdict, int responseMs)
{
    ++answers;
    if (verdict == JournalVerdict::Right)
        ++rights;
    // When full, the oldest answer drops out, so the list holds the last Capacity answers in
    // order.
    if (static_cast<int>(m_recent.size()) == Capacity)
        m_recent.erase(m_recent.begin());
    // The clamp makes the time fit its 21 bits; a negative time is kept as 0.
    m_recent.push_back({verdict, std::clamp(responseMs, 0, MaxKeptMs)});
}

int PlaceSummary::RecentRights() const
{
    return static_cast<int>(std::count_if(m_recent.begin(), m_recent.end(),
                                          [](const Entry& e) { return e.verdict == JournalVerdict::Right; }));
}

int PlaceSummary::RecentMedianMs() const
{
    std::vector<int> times;
    times.reserve(m_recent.size());
    for (const Entry& entry : m_recent)
        times.push_back(entry.responseMs);
    return MedianOf(times);
}

std::string PlaceSummary::Encode() const
{
    std::string blob;
    blob.reserve(m_recent.size() * 3);
    for (const Entry& entry : m_recent) {
        // Example: 1500 ms (0x5DC) with a verdict of value 1 gives the word 0x2005DC and the bytes
        // DC 05 20.
        const auto word = static_cast<uint32_t>(entry.responseMs) | (static_cast<uint32_t>(entry.verdict) << 21);
        blob += static_cast<char>(word & 0xFF);
        blob += static_cast<char>((word >> 8) & 0xFF);
        blob += static_cast<char>((word >> 16) & 0xFF);
    }
    return blob;
}

PlaceSummary PlaceSummary::Decode(int answers, int rights, const std::string& blob)
{
    PlaceSummary summary;
    summary.answers = answers;
    summary.rights = rights;
    // Only whole three-byte groups are read, at most Capacity of them; the totals come from the
    // arguments, not the blob.
    for (size_t i = 0; i + 2 < blob.size() && summary.m_recent.size() < Capacity; i += 3) {
        const auto byte = [&](size_t n) { return static_cast<uint32_t>(static_cast<unsigned char>(blob[i + n])); };
        const uint32_t word = byte(0) | (byte(1) << 8) | (byte(2) << 16);
        const auto verdict = static_cast<int>(word >> 21);
        // A verdict value past the known ones is read as the last one.
        summary.m_recent.push_back({static_cast<JournalVerdict>(std::min(verdict, JournalVerdictCount - 1)),
                                    static_cast<int>(word & MaxKeptMs)});
    }
    return summary;
}

int MedianOf(std::vector<int>& values)
{
    if (values.empty())
        return -1;
    // Index (n-1)/2: four values give index 1, the lower middle, and five give index 2.
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>((values.size() - 1) / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}
