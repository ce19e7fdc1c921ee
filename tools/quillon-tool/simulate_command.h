#pragma once

#include <string>
#include <vector>

// "drill simulate": the arguments after "simulate"; returns the exit code.
int SimulateCommand(const std::vector<std::string>& args);
