#pragma once

#include <filesystem>
#include <string>

namespace quillon::test {

// The temporary directory this test process uses as QUILLON_HOME.
std::filesystem::path homeDir();

// A fresh, empty directory under homeDir() for one test's files.
std::filesystem::path freshDir(const std::string& name);

// Writes bytes to a file, creating parent directories.
void writeFile(const std::filesystem::path& path, const std::string& bytes);

// Reads a whole file; empty when it cannot be read.
std::string readFile(const std::filesystem::path& path);

}  // namespace quillon::test
