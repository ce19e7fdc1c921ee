#pragma once

#include "drill/judgedanswer.h"
#include "journal/journalanswer.h"

#include <cstdint>
#include <functional>
#include <string>

class GuitarModel;
class JournalWriter;

// The window's side of the practice journal: every answer the drill judges
// becomes a journal row with the time, the user, the instrument and tuning
// played now, the key item, the input it came from and the drill run it
// belongs to. Only queues: the writer's thread does the writing.
class TJournalRecorder {
public:
    // What only the window knows when an answer comes in.
    struct Context {
        std::function<std::string()> user;
        std::function<int()> keyItem;
        std::function<std::int64_t()> utcNowMs;
    };

    TJournalRecorder(JournalWriter& writer, const GuitarModel& instrument, Context context);

    // The input the next answers come from, set by whoever hands them to the drill.
    void SetSource(JournalSource source) { m_source = source; }
    // The drill's hook: queues the answer.
    void Record(const JudgedAnswer& answer);

    static JournalVerdict VerdictOf(JudgedAnswer::Verdict verdict);

private:
    JournalWriter& m_writer;
    const GuitarModel& m_instrument;
    Context m_context;
    JournalSource m_source = JournalSource::Fretboard;
    // The answers of one drill run share the time of its first answer as their session.
    std::int64_t m_session = 0;
    std::uint32_t m_run = 0;
};
