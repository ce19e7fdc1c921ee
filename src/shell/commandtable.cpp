/*
 * Keeps the page commands as an ordered list of rows and runs the first row whose name matches.
 * Dispatch and RowFor share one search, so RowFor names the row whose handler Dispatch would call
 * for the same command.
 */
#include "shell/commandtable.h"

#include "base/textutil.h"

void TCommandTable::Add(Match match, std::string name, Handler handler)
{
    m_rows.push_back({match, std::move(name), std::move(handler)});
}

const TCommandTable::Row* TCommandTable::find(const std::string& command) const
{
    // Upper-cased once for the Anywhere and AtStart rows. Exact rows compare the command as it
    // came.
    const std::string upper = UpperCase(command);
    // Rows are tried in the order they were added, so an earlier row shadows any later row that
    // also matches.
    for (const Row& row : m_rows) {
        const bool matches = (row.match == Match::Exact && command == row.name) ||
                             (row.match == Match::Anywhere && upper.find(row.name) != std::string::npos) ||
                             (row.match == Match::AtStart && StartsWith(upper, row.name));
        if (matches)
            return &row;
    }
    return nullptr;
}

bool TCommandTable::Dispatch(const std::string& command, QObject* sender) const
{
    const Row* row = find(command);
    if (!row)
        return false;
    row->handler(command, sender);
    return true;
}

std::string TCommandTable::RowFor(const std::string& command) const
{
    const Row* row = find(command);
    return row ? row->name : std::string();
}
