#pragma once

#include <functional>
#include <string>
#include <vector>

// A top-level command of quillon-tool ("coll", "profile", "midi", ...). Each
// command's source file registers one with a static ToolCommand object.
struct ToolCommand {
    using Handler = std::function<int(const std::vector<std::string>& args)>;

    ToolCommand(std::string name, std::string usage, Handler handler);

    std::string name;
    std::string usage;  // one or more lines shown by "quillon-tool help"
    Handler handler;    // gets the arguments after the command name; returns the exit code
};

const std::vector<ToolCommand*>& toolCommands();
