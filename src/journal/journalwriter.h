#pragma once

#include "journal/journalanswer.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Writes answers to the journal on a thread of its own, so the drill never
// waits for the disk: Append only queues. Queued answers are written every
// FlushIntervalMs (well within 2 s) or at once on Flush. When the journal is
// damaged it is set aside and a new one started; when it cannot be written
// (full disk, read-only folder, locked by another program) the answers wait
// in memory and are tried again every RetryIntervalMs. Each kind of trouble
// is told once, through the notice handler, on the writer's thread.
class JournalWriter {
public:
    static constexpr int FlushIntervalMs = 500;
    static constexpr int RetryIntervalMs = 1000;

    enum class Notice { SetAside, Waiting, Newer };
    using NoticeHandler = std::function<void(Notice notice, const std::string& text)>;

    explicit JournalWriter(std::string path, NoticeHandler onNotice = {});
    // Tries once more to write what waits, then stops.
    ~JournalWriter();
    JournalWriter(const JournalWriter&) = delete;
    JournalWriter& operator=(const JournalWriter&) = delete;

    const std::string& Path() const { return m_path; }

    // Queues one answer; never touches the disk.
    void Append(JournalAnswer answer);
    // Waits until every answer appended before the call is written, or one try
    // to write them has failed; true when they are on disk.
    bool Flush();
    // Answers appended and not yet written.
    std::size_t Waiting() const;
    // Answers written since the start.
    std::int64_t Written() const;

    // The messages the user is shown.
    static std::string NoticeText(Notice notice, const std::string& path, const std::string& setAsidePath);

private:
    void run();
    // One try at writing what waits; true when it was written.
    bool writeWaiting(class JournalStore& store);
    void notify(Notice notice, const std::string& text);

    const std::string m_path;
    NoticeHandler m_onNotice;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::vector<JournalAnswer> m_queue;
    std::size_t m_inFlight = 0;    // taken by the thread, being written
    std::int64_t m_appended = 0;   // sequence numbers of answers
    std::int64_t m_written = 0;
    std::int64_t m_tries = 0;      // finished tries, for Flush
    bool m_flushAsked = false;
    bool m_trying = false;
    bool m_stop = false;
    bool m_told[3] = {};
    std::thread m_thread;
};
