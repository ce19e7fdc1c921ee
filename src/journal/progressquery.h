#pragma once

#include "journal/progressreport.h"
#include "journal/sqlitedb.h"

#include <cstdint>

// The Progress page's figures from an open journal: places from their
// summaries, days from the answers of the last ProgressReport::DayCount days
// only, so the cost does not grow with the history. `setupId` 0: the setup
// has no answers yet.
ProgressReport QueryProgress(SqliteDb& db, std::int64_t setupId, const ProgressQuery& query);
