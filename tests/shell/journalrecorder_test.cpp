// The window's journal recorder: the drill's judged answers reach the journal
// file with the time, user, instrument, key item, source and session added.
#include "shell/journalrecorder.h"

#include "instrument/guitarmodel.h"
#include "journal/journalstore.h"
#include "journal/journalwriter.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using quillon::test::freshDir;

TEST(JournalRecorder, JudgedAnswersBecomeJournalRowsOfTheInstrumentPlayedNow)
{
    const std::string path = (freshDir("journal-recorder") / "journal.sqlite").string();
    GuitarModel instrument;
    // The clock callback reads this by reference, so each increase before a Record sets that row's
    // time: 1'772'409'600'000 + 2500 becomes the first row's timeMs.
    std::int64_t now = 1'772'409'600'000;
    int keyItem = 4;
    {
        JournalWriter writer(path);
        // The user, key-item and clock callbacks capture by reference, so later changes to keyItem
        // and now show up in the rows recorded after them.
        TJournalRecorder recorder(writer, instrument, {[] { return std::string("Ann"); }, [&] { return keyItem; },
                                                       [&] { return now; }});
        now += 2500;
        // No SetSource call has been made yet, and the row is expected with the Fretboard source.
        recorder.Record({6, 3, 43, 43, JudgedAnswer::Verdict::Right, 2500, 4, 1});
        recorder.SetSource(JournalSource::Keys);
        keyItem = 7;
        now += 1000;
        for (auto verdict : {JudgedAnswer::Verdict::Wrong, JudgedAnswer::Verdict::WrongOctave,
                             JudgedAnswer::Verdict::Slow, JudgedAnswer::Verdict::OtherPlace})
            recorder.Record({5, 5, 50, 62, verdict, 1000, 3, 1});
        // A new drill run on another instrument: a new session.
        instrument.SetMandolin(true);
        now += 60'000;
        recorder.Record({1, 2, 78, 78, JudgedAnswer::Verdict::Right, 800, 3, 3});
        // The flush happens inside the scope, before writer and recorder are destroyed, so the
        // rows are on disk when the store opens the file read-only.
        ASSERT_TRUE(writer.Flush());
    }

    JournalStore store;
    ASSERT_EQ(store.OpenReadOnly(path), JournalStore::OpenResult::Ok);
    std::vector<JournalAnswer> rows;
    store.ForEach(0, [&](const JournalAnswer& answer) {
        rows.push_back(answer);
        return true;
    });
    ASSERT_EQ(rows.size(), 6u);
    const JournalAnswer& first = rows[0];
    EXPECT_EQ(first.timeMs, 1'772'409'602'500);
    // The setup comes from a default GuitarModel: instrument 0 and open strings 64 down to 40.
    EXPECT_EQ(first.setup, (JournalSetup{"Ann", 0, {64, 59, 55, 50, 45, 40}}));
    EXPECT_EQ(first.string, 6);
    EXPECT_EQ(first.fret, 3);
    EXPECT_EQ(first.verdict, JournalVerdict::Right);
    EXPECT_EQ(first.responseMs, 2500);
    EXPECT_EQ(first.drillType, 4);
    EXPECT_EQ(first.keyItem, 4);
    EXPECT_EQ(first.source, JournalSource::Fretboard);
    // The session is the first answer's time in whole seconds: 1'772'409'602'500 / 1000.
    EXPECT_EQ(first.session, 1'772'409'602);
    const JournalVerdict verdicts[] = {JournalVerdict::Wrong, JournalVerdict::WrongOctave, JournalVerdict::Slow,
                                       JournalVerdict::OtherPlace};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rows[static_cast<size_t>(i + 1)].verdict, verdicts[i]);
        EXPECT_EQ(rows[static_cast<size_t>(i + 1)].source, JournalSource::Keys);
        EXPECT_EQ(rows[static_cast<size_t>(i + 1)].keyItem, 7);
        // Changing the source and the key item leaves the session as it was.
        EXPECT_EQ(rows[static_cast<size_t>(i + 1)].session, first.session);
    }
    EXPECT_EQ(rows[5].setup.instrument, static_cast<int>(GuitarModel::kMandolin));
    // After the switch to mandolin a new session starts at that answer's time in seconds. The time
    // is 602'500 + 1000 + 60'000 = 1'772'409'663'500 ms, giving 1'772'409'663.
    EXPECT_EQ(rows[5].session, 1'772'409'663);
}

} // namespace
