/*
 * Queues answers on the caller's thread and writes them to the journal from a thread of its own,
 * which alone holds the JournalStore and so the SQLite connection. Append and Flush share the
 * queue and counters with that thread under m_mutex. run wakes on a timer, on Flush or on stop,
 * hands the queue to writeWaiting, and counts each finished try so Flush knows when to stop
 * waiting. A batch that fails goes back in front of the queue.
 */
#include "journal/journalwriter.h"

#include "journal/journalstore.h"
#include "journal/sqlitedb.h"

#include <chrono>
#include <filesystem>

JournalWriter::JournalWriter(std::string path, NoticeHandler onNotice)
    : m_path(std::move(path)), m_onNotice(std::move(onNotice))
{
    // Started only once every member is set, since run reads them at once.
    m_thread = std::thread([this] { run(); });
}

JournalWriter::~JournalWriter()
{
    {
        std::lock_guard lock(m_mutex);
        // run reads this flag before its try, so this wake still leads to one last write of what
        // waits before the loop ends.
        m_stop = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void JournalWriter::Append(JournalAnswer answer)
{
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(answer));
        ++m_appended;
    }
    // The thread wakes on its own interval: no wake per answer.
}

bool JournalWriter::Flush()
{
    std::unique_lock lock(m_mutex);
    const std::int64_t target = m_appended;
    // A try already under way may not hold every answer: the one after it does.
    const std::int64_t lastTry = m_tries + (m_trying ? 2 : 1);
    m_flushAsked = true;
    m_wake.notify_one();
    // Batches are counted in append order, so m_written reaching target means every answer
    // appended before the call is on disk.
    m_done.wait(lock, [&] { return m_written >= target || m_tries >= lastTry; });
    return m_written >= target;
}

std::size_t JournalWriter::Waiting() const
{
    std::lock_guard lock(m_mutex);
    return m_queue.size() + m_inFlight;
}

std::int64_t JournalWriter::Written() const
{
    std::lock_guard lock(m_mutex);
    return m_written;
}

std::string JournalWriter::NoticeText(Notice notice, const std::string& path, const std::string& setAsidePath)
{
    const std::string name = std::filesystem::path(path).filename().string();
    switch (notice) {
    case Notice::SetAside:
        return "The practice journal " + name + " could not be read. It was kept as "
            + std::filesystem::path(setAsidePath).filename().string() + " and a new journal was started.";
    case Notice::Waiting:
        return "The practice journal " + path
            + " cannot be written just now (the disk may be full, the folder read-only, or the file in use)."
              " Your answers are kept and will be written as soon as it is possible.";
    case Notice::Newer:
        return "The practice journal " + name
            + " was written by a newer version of Quillon; this version leaves it as it is and does not"
              " add your answers to it.";
    }
    return {};
}

void JournalWriter::notify(Notice notice, const std::string& text)
{
    // Only the writer's thread calls this, so m_told is read and set without the lock.
    bool& told = m_told[static_cast<int>(notice)];
    if (told)
        return;
    told = true;
    if (m_onNotice)
        m_onNotice(notice, text);
}

bool JournalWriter::writeWaiting(JournalStore& store)
{
    std::vector<JournalAnswer> batch;
    {
        std::lock_guard lock(m_mutex);
        // Swapping empties the queue at once, so Append can go on queuing while the disk is
        // written outside the lock.
        batch.swap(m_queue);
        m_inFlight = batch.size();
    }
    // An empty try counts as written, so run goes back to the shorter interval.
    if (batch.empty())
        return true;
    if (!store.IsOpen()) {
        const auto result = store.Open(m_path);
        if (result == JournalStore::OpenResult::SetAside)
            notify(Notice::SetAside, NoticeText(Notice::SetAside, m_path, store.SetAsidePath()));
        else if (result == JournalStore::OpenResult::Newer)
            notify(Notice::Newer, NoticeText(Notice::Newer, m_path, {}));
        else if (result != JournalStore::OpenResult::Ok)
            notify(Notice::Waiting, NoticeText(Notice::Waiting, m_path, {}));
    }
    // -1, not being 0, makes a store that could not be opened count as a failed try.
    int code = store.IsOpen() ? store.Append(batch) : -1;
    // After a damaged file is set aside, the same batch is tried once more on the new file.
    if (SqliteDb::IsDamage(code) && store.SetAsideAndRestart() == JournalStore::OpenResult::SetAside) {
        notify(Notice::SetAside, NoticeText(Notice::SetAside, m_path, store.SetAsidePath()));
        code = store.Append(batch);
    }
    const bool written = code == 0;
    if (!written && store.IsOpen()) {
        notify(Notice::Waiting, NoticeText(Notice::Waiting, m_path, {}));
        // The next try opens the file again: the folder or the file may have changed.
        store.Close();
    }
    std::lock_guard lock(m_mutex);
    m_inFlight = 0;
    if (written) {
        m_written += static_cast<std::int64_t>(batch.size());
    } else {
        // Kept in front of what came meanwhile, in the order given.
        batch.insert(batch.end(), std::make_move_iterator(m_queue.begin()), std::make_move_iterator(m_queue.end()));
        m_queue.swap(batch);
    }
    return written;
}

void JournalWriter::run()
{
    JournalStore store;
    bool failing = false;
    std::unique_lock lock(m_mutex);
    while (true) {
        // After a failed try the next one comes after RetryIntervalMs, otherwise after
        // FlushIntervalMs, or sooner on stop or Flush.
        const auto interval = std::chrono::milliseconds(failing ? RetryIntervalMs : FlushIntervalMs);
        m_wake.wait_for(lock, interval, [this] { return m_stop || m_flushAsked; });
        const bool last = m_stop;
        // Cleared before the try, so a Flush asked during it wakes the loop again.
        m_flushAsked = false;
        m_trying = true;
        lock.unlock();
        failing = !writeWaiting(store);
        lock.lock();
        m_trying = false;
        ++m_tries;
        // Every try, even an empty one, is counted and wakes Flush.
        m_done.notify_all();
        if (last)
            break;
    }
}
