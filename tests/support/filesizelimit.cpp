/*
 * Lowers the soft RLIMIT_FSIZE of this process on Unix systems and restores it on destruction;
 * elsewhere the constructor does nothing, so active() stays false.
 */
#include "filesizelimit.h"

#include <csignal>

#if defined(__unix__)
#include <sys/resource.h>
#endif

namespace quillon::test {

#if defined(__unix__)

FileSizeLimit::FileSizeLimit(std::uint64_t bytes)
{
    rlimit limit{};
    // If the current limit cannot be read, nothing is changed and the object stays inactive.
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return;
    m_previousSoft = limit.rlim_cur;
    // SIGXFSZ is ignored before the limit is lowered, so a write past it fails instead of ending
    // the process.
    m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    m_active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    // If the limit could not be set, the old handler is put back, since the destructor restores
    // nothing while inactive.
    if (!m_active)
        std::signal(SIGXFSZ, m_previousHandler);
}

FileSizeLimit::~FileSizeLimit()
{
    if (!m_active)
        return;
    rlimit limit{};
    // Only the soft limit is changed; the hard limit is read back and kept as it is.
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(m_previousSoft);
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, m_previousHandler);
}

#else
// No per-process file size limit here: the tests that need one skip.
FileSizeLimit::FileSizeLimit(std::uint64_t) {}
FileSizeLimit::~FileSizeLimit() = default;
#endif

} // namespace quillon::test
