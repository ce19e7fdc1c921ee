#pragma once

#include "journal/journalanswer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The journal's export formats. CSV: the header line below, then one answer
// per line; a text with a comma, a quote or a line break is quoted, quotes
// doubled. JSON: an array of objects with the same names. Times are UTC,
// "2026-03-01T18:04:05.123Z"; notes are MIDI numbers; verdicts, sources and
// instruments are words.
namespace JournalCsv {

constexpr std::string_view Header =
    "time_utc,user,instrument,tuning,string,fret,asked,answered,verdict,response_ms,drill,key_item,source,session";

void AppendCsvRow(std::string& out, const JournalAnswer& answer);
void AppendJsonObject(std::string& out, const JournalAnswer& answer);
// One CSV line (without its line break); nullopt, with the reason, when it is not an answer.
std::optional<JournalAnswer> ParseCsvRow(std::string_view line, std::string& error);

// "guitar", "bass 4", "bass 5", "bass 6", "custom", "mandolin".
std::string_view InstrumentName(int kind);
std::optional<int> InstrumentFromName(std::string_view name);

std::string FormatUtc(std::int64_t ms);
// "2026-03-01T18:04:05.123Z", "2026-03-01T18:04:05Z" or a day, "2026-03-01" (its start, UTC).
std::optional<std::int64_t> ParseUtc(std::string_view text);

} // namespace JournalCsv
