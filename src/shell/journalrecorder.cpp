/*
 * Turns each judged answer into a journal row and appends it to the writer: the time, user and key
 * item come from the Context callbacks, the setup from the instrument and the user, and the source
 * from the last SetSource. A session number, the second of a run's first answer, is kept until an
 * answer brings a different run number.
 */
#include "shell/journalrecorder.h"

#include "instrument/guitarmodel.h"
#include "journal/journalwriter.h"
#include "pages/progresspictures.h"

TJournalRecorder::TJournalRecorder(JournalWriter& writer, const GuitarModel& instrument, Context context)
    : m_writer(writer), m_instrument(instrument), m_context(std::move(context))
{
}

JournalVerdict TJournalRecorder::VerdictOf(JudgedAnswer::Verdict verdict)
{
    switch (verdict) {
    case JudgedAnswer::Verdict::Right: return JournalVerdict::Right;
    case JudgedAnswer::Verdict::Wrong: return JournalVerdict::Wrong;
    case JudgedAnswer::Verdict::WrongOctave: return JournalVerdict::WrongOctave;
    case JudgedAnswer::Verdict::Slow: return JournalVerdict::Slow;
    case JudgedAnswer::Verdict::OtherPlace: return JournalVerdict::OtherPlace;
    }
    // A value outside the listed cases is journalled as Wrong.
    return JournalVerdict::Wrong;
}

void TJournalRecorder::Record(const JudgedAnswer& judged)
{
    JournalAnswer answer;
    answer.timeMs = m_context.utcNowMs();
    // A new session starts with the first answer or when the run number changes; an answer at 5
    // 000 123 ms opens session 5000.
    if (m_session == 0 || judged.run != m_run) {
        m_session = answer.timeMs / 1000;
        m_run = judged.run;
    }
    answer.setup = ProgressPictures::SetupOf(m_instrument, m_context.user());
    answer.string = judged.string;
    answer.fret = judged.fret;
    answer.askedNote = judged.askedNote;
    answer.answeredNote = judged.answeredNote;
    answer.verdict = VerdictOf(judged.verdict);
    // The response time is capped at one day's milliseconds, so the cast to int cannot overflow.
    answer.responseMs = static_cast<int>(std::min<uint32_t>(judged.responseMs, 86'400'000));
    answer.drillType = judged.drillType;
    answer.keyItem = m_context.keyItem();
    answer.source = m_source;
    answer.session = m_session;
    m_writer.Append(std::move(answer));
}
