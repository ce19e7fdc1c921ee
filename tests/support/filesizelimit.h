#pragma once

#include <cstdint>

namespace quillon::test {

// While alive, the system refuses to let this process write a file past
// `bytes`: the real "disk full" a save meets, with SIGXFSZ ignored so that
// the write fails with EFBIG instead of ending the process. The previous
// limit and signal handling come back when it goes.
class FileSizeLimit {
public:
    explicit FileSizeLimit(std::uint64_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // False when the limit could not be set (the test cannot show anything).
    bool active() const { return m_active; }

private:
    bool m_active = false;
    std::uint64_t m_previousSoft = 0;
    void (*m_previousHandler)(int) = nullptr;
};

} // namespace quillon::test
