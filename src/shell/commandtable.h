#pragma once

#include <functional>
#include <string>
#include <vector>

class QObject;

// The page commands in the order they are tried: a command runs the first
// row that matches it. Exact names are compared case-sensitively; the
// prefixes are sought in the upper-cased command, anywhere or at its start.
class TCommandTable {
public:
    enum class Match { Exact, Anywhere, AtStart };
    // The command as it arrived (one "^" removed) and the control that raised it.
    using Handler = std::function<void(const std::string& command, QObject* sender)>;

    void Add(Match match, std::string name, Handler handler);
    // Runs the command's row; false when no row matches.
    bool Dispatch(const std::string& command, QObject* sender) const;
    // The name of the row the command would run, empty when none.
    std::string RowFor(const std::string& command) const;

private:
    struct Row {
        Match match;
        std::string name;
        Handler handler;
    };
    const Row* find(const std::string& command) const;

    std::vector<Row> m_rows;
};
