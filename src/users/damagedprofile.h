#pragma once

#include <string>

// A profile that cannot be read is kept, byte for byte, beside it under a
// name that was never used before ("USER.DAT.damaged", then
// "USER.DAT.damaged-2", ...), so a later damage never replaces the copy
// that may hold months of progress.
class DamagedProfile {
public:
    // Keeps `path` aside: copied when possible, else moved. The name it was
    // kept under; empty when it could not be kept anywhere.
    static std::string SetAside(const std::string& path);
    // The first of path + ".damaged", ".damaged-2", ... that does not exist.
    static std::string FreeName(const std::string& path);
    // What the user reads when a damaged profile was kept under `keptAs`
    // (empty: it could not be kept) and a fresh profile started.
    static std::string NoticeText(const std::string& path, const std::string& keptAs);
};
