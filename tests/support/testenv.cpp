/*
 * File helpers for tests, rooted at the QUILLON_HOME folder that the test main sets for each
 * process; freshDir gives each test an emptied folder of its own, and files are read and written
 * in binary.
 */
#include "testenv.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace quillon::test {

std::filesystem::path homeDir()
{
    const char* home = std::getenv("QUILLON_HOME");
    // Without QUILLON_HOME the system temp directory is used.
    return home ? std::filesystem::path(home) : std::filesystem::temp_directory_path();
}

std::filesystem::path freshDir(const std::string& name)
{
    auto dir = homeDir() / name;
    // Leftovers from an earlier run of the same test are removed first.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

void writeFile(const std::filesystem::path& path, const std::string& bytes)
{
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace quillon::test
