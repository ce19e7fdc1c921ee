/*
 * Writes journal answers as CSV rows or JSON objects and reads CSV rows back into answers. Times
 * are converted with integer day arithmetic of its own rather than a time library. Instruments,
 * verdicts and sources travel as words, and text fields are quoted or escaped for each format.
 * ParseCsvRow checks each of the 14 fields for type and range, and reports the first one that
 * fails.
 */
#include "journal/journalcsv.h"

#include <array>
#include <charconv>
#include <vector>

namespace JournalCsv {

namespace {

constexpr std::array<std::string_view, 6> InstrumentNames = {"guitar", "bass 4", "bass 5", "bass 6", "custom",
                                                             "mandolin"};
constexpr int ColumnCount = 14;

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
std::int64_t daysFromCivil(std::int64_t y, int m, int d)
{
    // Months are shifted so the computed year runs from March to February: January and February
    // count in the year before, which puts the leap day last.
    y -= m <= 2;
    // Years are grouped into 400-year eras; subtracting 399 before dividing makes negative years
    // round down instead of toward zero.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = y - era * 400;
    const auto doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const auto doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For example, 1970-01-01 gives 0 and 1970-03-01 gives 59.
    return era * 146097 + doe - 719468;
}

void civilFromDays(std::int64_t z, std::int64_t& y, int& m, int& d)
{
    // Works as the inverse of daysFromCivil: it finds the era, the year within it, then the
    // March-based day and month, and finally moves January and February into the following
    // calendar year.
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = z - era * 146097;
    const auto yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = yoe + era * 400;
    const auto doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const auto mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y += m <= 2;
}

void appendPadded(std::string& out, std::int64_t value, int width)
{
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    (void)error;
    // Zeros only fill up to width; a longer number is written whole, so year 12345 keeps five
    // digits.
    for (auto length = end - digits; length < width; ++length)
        out += '0';
    out.append(digits, end);
}

void appendNumber(std::string& out, std::int64_t value)
{
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    (void)error;
    out.append(digits, end);
}

void appendCsvText(std::string& out, std::string_view text)
{
    // Text without a comma, quote, CR or LF is written bare. Any other text is wrapped in quotes
    // with each quote doubled, so a"b becomes "a""b".
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += text;
        return;
    }
    out += '"';
    for (char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

void appendJsonText(std::string& out, std::string_view text)
{
    out += '"';
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            static constexpr char Hex[] = "0123456789abcdef";
            out += "\\u00";
            out += Hex[byte >> 4];
            out += Hex[byte & 15];
        } else {
            out += c;
        }
    }
    out += '"';
}

// Splits a CSV line into its fields; false on an unclosed quote.
bool splitCsv(std::string_view line, std::vector<std::string>& fields)
{
    // A quote switches quoting on wherever it appears, not only at a field's start, so a"b,c"d
    // reads as the single field ab,cd. Inside quotes, a doubled quote is one quote.
    fields.clear();
    std::string field;
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.push_back(std::move(field));
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field has no comma after it, so it is pushed here; a line ending in a comma gets an
    // empty last field.
    fields.push_back(std::move(field));
    return !quoted;
}

bool readInt(std::string_view text, std::int64_t low, std::int64_t high, std::int64_t& value)
{
    // The whole text must be the number: empty text, spaces, a leading plus or trailing characters
    // fail, as does any value outside low to high.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value >= low && value <= high;
}

bool readFixed(std::string_view text, size_t at, size_t width, int& value)
{
    // Reads exactly width characters starting at at; a text too short, or any character in the
    // span left unread, fails.
    if (at + width > text.size())
        return false;
    const auto [end, error] = std::from_chars(text.data() + at, text.data() + at + width, value);
    return error == std::errc() && end == text.data() + at + width;
}

} // namespace

std::string_view InstrumentName(int kind)
{
    // Kinds outside the table give "unknown", which InstrumentFromName does not accept, so such
    // rows cannot be read back by ParseCsvRow.
    return kind >= 0 && kind < static_cast<int>(InstrumentNames.size()) ? InstrumentNames[static_cast<size_t>(kind)]
                                                                          : std::string_view("unknown");
}

std::optional<int> InstrumentFromName(std::string_view name)
{
    for (size_t i = 0; i < InstrumentNames.size(); ++i) {
        if (InstrumentNames[i] == name)
            return static_cast<int>(i);
    }
    return std::nullopt;
}

std::string FormatUtc(std::int64_t ms)
{
    constexpr std::int64_t DayMs = 86'400'000;
    // Division truncates toward zero, so a negative remainder is moved into the day before: -1 ms
    // gives day -1 and rest 86399999, which is written 1969-12-31T23:59:59.999Z.
    std::int64_t days = ms / DayMs;
    std::int64_t rest = ms % DayMs;
    if (rest < 0) {
        rest += DayMs;
        --days;
    }
    std::int64_t year = 0;
    int month = 0;
    int day = 0;
    civilFromDays(days, year, month, day);
    std::string out;
    out.reserve(24);
    appendPadded(out, year, 4);
    out += '-';
    appendPadded(out, month, 2);
    out += '-';
    appendPadded(out, day, 2);
    out += 'T';
    // The clock fields are cut from the time of day: a rest of 3723004 gives 01:02:03.004.
    appendPadded(out, rest / 3'600'000, 2);
    out += ':';
    appendPadded(out, rest / 60'000 % 60, 2);
    out += ':';
    appendPadded(out, rest / 1000 % 60, 2);
    out += '.';
    appendPadded(out, rest % 1000, 3);
    out += 'Z';
    return out;
}

std::optional<std::int64_t> ParseUtc(std::string_view text)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, milli = 0;
    // The date part is always read: four year digits, dashes at 4 and 7, a month from 1 to 12 and
    // a day from 1 to 31.
    if (!readFixed(text, 0, 4, year) || text.size() < 10 || text[4] != '-' || !readFixed(text, 5, 2, month)
        || text[7] != '-' || !readFixed(text, 8, 2, day) || month < 1 || month > 12 || day < 1 || day > 31)
        return std::nullopt;
    // A bare date stops here and stands for midnight UTC; anything longer needs the full time,
    // with a T at index 10.
    if (text.size() > 10) {
        if (text[10] != 'T' || text.size() < 20 || !readFixed(text, 11, 2, hour) || text[13] != ':'
            || !readFixed(text, 14, 2, minute) || text[16] != ':' || !readFixed(text, 17, 2, second)
            || hour > 23 || minute > 59 || second > 60)
            return std::nullopt;
        // At least 20 characters were required, so index 19 exists; a fraction must have exactly
        // three digits.
        size_t at = 19;
        if (text[at] == '.') {
            if (!readFixed(text, at + 1, 3, milli))
                return std::nullopt;
            at += 4;
        }
        // The Z must be the last character: "...05Z" ends at length 20 and "...05.123Z" at 24; any
        // other ending fails.
        if (at + 1 != text.size() || text[at] != 'Z')
            return std::nullopt;
    }
    const std::int64_t days = daysFromCivil(year, month, day);
    // Whole days and the clock fields are combined into milliseconds since 1970, so 1970-01-02
    // gives 86400000.
    return ((days * 24 + hour) * 60 + minute) * 60'000 + second * 1000 + milli;
}

void AppendCsvRow(std::string& out, const JournalAnswer& answer)
{
    // Fields follow Header's order, fourteen in all. Only the user is quoted when needed, since
    // the other texts are fixed words, or digits and spaces.
    out += FormatUtc(answer.timeMs);
    out += ',';
    appendCsvText(out, answer.setup.user);
    out += ',';
    out += InstrumentName(answer.setup.instrument);
    out += ',';
    out += answer.setup.TuningText();
    for (const std::int64_t value : {std::int64_t(answer.string), std::int64_t(answer.fret),
                                     std::int64_t(answer.askedNote), std::int64_t(answer.answeredNote)}) {
        out += ',';
        appendNumber(out, value);
    }
    out += ',';
    out += VerdictName(answer.verdict);
    for (const std::int64_t value : {std::int64_t(answer.responseMs), std::int64_t(answer.drillType),
                                     std::int64_t(answer.keyItem)}) {
        out += ',';
        appendNumber(out, value);
    }
    out += ',';
    out += SourceName(answer.source);
    out += ',';
    appendNumber(out, answer.session);
    out += '\n';
}

void AppendJsonObject(std::string& out, const JournalAnswer& answer)
{
    // The keys repeat the CSV header names and the tuning stays a string. Nothing follows the
    // closing brace, so commas between objects are added elsewhere.
    out += "{\"time_utc\":\"";
    out += FormatUtc(answer.timeMs);
    out += "\",\"user\":";
    appendJsonText(out, answer.setup.user);
    out += ",\"instrument\":\"";
    out += InstrumentName(answer.setup.instrument);
    out += "\",\"tuning\":\"";
    out += answer.setup.TuningText();
    const std::pair<const char*, std::int64_t> numbers[] = {
        {"string", answer.string}, {"fret", answer.fret}, {"asked", answer.askedNote}, {"answered", answer.answeredNote}};
    out += '"';
    for (const auto& [name, value] : numbers) {
        out += ",\"";
        out += name;
        out += "\":";
        appendNumber(out, value);
    }
    out += ",\"verdict\":\"";
    out += VerdictName(answer.verdict);
    out += "\",\"response_ms\":";
    appendNumber(out, answer.responseMs);
    out += ",\"drill\":";
    appendNumber(out, answer.drillType);
    out += ",\"key_item\":";
    appendNumber(out, answer.keyItem);
    out += ",\"source\":\"";
    out += SourceName(answer.source);
    out += "\",\"session\":";
    appendNumber(out, answer.session);
    out += '}';
}

std::optional<JournalAnswer> ParseCsvRow(std::string_view line, std::string& error)
{
    // A CR left by a CRLF line break is dropped before splitting.
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    // The vector is kept per thread and refilled on each call, so calls on different threads do
    // not share it.
    static thread_local std::vector<std::string> fields;
    if (!splitCsv(line, fields) || fields.size() != ColumnCount) {
        error = "expected " + std::to_string(ColumnCount) + " fields";
        return std::nullopt;
    }
    JournalAnswer answer;
    const auto time = ParseUtc(fields[0]);
    const auto instrument = InstrumentFromName(fields[2]);
    const auto tuning = OpenNotesFromText(fields[3]);
    const auto verdict = VerdictFromName(fields[8]);
    const auto source = SourceFromName(fields[12]);
    // All five word and text fields are parsed first, and the message names the first failure in
    // field order; a header line, for example, reports "bad time".
    if (!time || !instrument || !tuning || !verdict || !source) {
        error = !time ? "bad time" : !instrument ? "unknown instrument" : !tuning ? "bad tuning"
              : !verdict ? "unknown verdict" : "unknown source";
        return std::nullopt;
    }
    // values[i] holds the number read for Ranges[i], so values[4] is response_ms from field 9. The
    // ranges keep every value within int before the casts below.
    std::int64_t values[7] = {};
    struct Range { size_t field; std::int64_t low, high; const char* name; };
    constexpr Range Ranges[] = {{4, 0, 15, "string"},      {5, 0, JournalLastFret, "fret"},
                                {6, 0, 127, "asked"},      {7, 0, 127, "answered"},
                                {9, 0, 86'400'000, "response_ms"}, {10, 0, 1'000'000, "drill"},
                                {11, -1'000'000, 1'000'000, "key_item"}};
    for (size_t i = 0; i < std::size(Ranges); ++i) {
        if (!readInt(fields[Ranges[i].field], Ranges[i].low, Ranges[i].high, values[i])) {
            error = std::string("bad ") + Ranges[i].name;
            return std::nullopt;
        }
    }
    std::int64_t session = 0;
    // The session may be any 64-bit value, negatives included.
    if (!readInt(fields[13], INT64_MIN, INT64_MAX, session)) {
        error = "bad session";
        return std::nullopt;
    }
    answer.timeMs = *time;
    // The user field is taken as read, so it may be empty.
    answer.setup = {fields[1], *instrument, *tuning};
    answer.string = static_cast<int>(values[0]);
    answer.fret = static_cast<int>(values[1]);
    answer.askedNote = static_cast<int>(values[2]);
    answer.answeredNote = static_cast<int>(values[3]);
    answer.verdict = *verdict;
    answer.responseMs = static_cast<int>(values[4]);
    answer.drillType = static_cast<int>(values[5]);
    answer.keyItem = static_cast<int>(values[6]);
    answer.source = *source;
    answer.session = session;
    return answer;
}

} // namespace JournalCsv
