// Sound that fails, in the running window: the user is told once, the MIDI
// page says which output failed and why, and the program goes on without
// sound and without a line in the error log for every note.
#include "base/errorlog.h"
#include "instrument/fretboard.h"
#include "shell/midicontrol.h"
#include "shell/pageadapter.h"
#include "shell/pagecommands.h"
#include "shell/windowfixture.h"
#include "sound/fluidsynthoutput.h"
#include "sound/soundfontpath.h"

#include <QTest>

#include <algorithm>
#include <memory>
#include <string>

using quillon::test::MainWindowTest;
using quillon::test::part;

namespace {

// What the log may gain while an output is found to fail.
constexpr int FewLines = 5;

// The built-in synthesizer on a machine whose audio output cannot be opened.
class NoAudioSystem : public MidiSystem {
public:
    explicit NoAudioSystem(const std::string& soundFont)
        : m_synth(soundFont, FluidSynthOutput::Audio::System, {"no-such-driver"})
    {
    }
    int outputCount() override { return 1; }
    bool outputCaps(int id, MidiDeviceRecord& record) override
    {
        if (id != 0)
            return false;
        record = m_synth.caps();
        return true;
    }
    MidiOutput* output(int id) override { return id == 0 ? &m_synth : nullptr; }

private:
    FluidSynthOutput m_synth;
};

class FailingSound : public MainWindowTest {
protected:
    int warnings() const
    {
        return int(std::count(prompter.messages.begin(), prompter.messages.end(),
                              std::string(TMidiControl::AbsentWarning)));
    }
    std::string midiPage() { return window->Pages().LoadPageText("_user.htm"); }

    // Notes from everywhere a user sounds them: the fretboard and the pages' links.
    void playNotes(int count)
    {
        TVGuitar* board = part<TVGuitar>(*window, "VGuitar");
        const TRect& dot = board->Position(board->PositionIndex(2, 3)).dot;
        for (int i = 0; i < count; ++i) {
            if (i % 2 == 0)
                QTest::mouseClick(board, Qt::LeftButton, {}, QPoint(dot.Left + 2, dot.Top + 2));
            else
                window->Commands().ExecuteCommand("midi:" + std::to_string(40 + i % 30), nullptr);
        }
        settle();
    }

    std::unique_ptr<TfmVtrMain> window;
};

TEST_F(FailingSound, ASynthesizerWithNoAudioDeviceIsReportedOnceAndThenLeftInPeace)
{
    const std::string soundFont = SoundFontPath();
    if (soundFont.empty())
        GTEST_SKIP() << "no General MIDI SoundFont installed";
    device = std::make_unique<TMidiDevice>(std::make_unique<NoAudioSystem>(soundFont));

    // WHEN the program starts at home
    window = openSecondRun();
    // THEN the user is told once, and the MIDI page says what failed and why
    EXPECT_EQ(warnings(), 1);
    const std::string page = midiPage();
    EXPECT_NE(page.find("Built-in FluidSynth synthesizer (failed)"), std::string::npos) << page;
    EXPECT_NE(page.find("&quot;Built-in FluidSynth synthesizer&quot; failed: no audio output device"),
              std::string::npos)
        << page;

    // WHEN the user goes on clicking notes, well past the synthesizer's voices
    ResetErrorLog();
    playNotes(600);
    // THEN nothing more is said and the log gains no line per note
    EXPECT_EQ(warnings(), 1);
    EXPECT_EQ(ErrorLogText().find("PNCV"), std::string::npos) << ErrorLogText();
    EXPECT_LE(ErrorLogLineCount(), 1) << ErrorLogText();
}

TEST_F(FailingSound, AnOutputThatStopsTakingNotesIsReportedOnceAndCanBeChosenAgain)
{
    window = openSecondRun();
    ASSERT_EQ(warnings(), 0);
    playNotes(4);
    ASSERT_FALSE(port->sent.empty());

    // WHEN the output starts refusing every message
    port->refuseSend = true;
    ResetErrorLog();
    playNotes(200);
    // THEN the user is told once, the log says it in a few lines, not one per note
    EXPECT_EQ(warnings(), 1);
    EXPECT_LE(ErrorLogLineCount(), FewLines) << ErrorLogText();
    EXPECT_NE(midiPage().find("&quot;Capture synth&quot; failed: it stopped taking notes"),
              std::string::npos);

    // WHEN it works again and is chosen on the MIDI page
    port->refuseSend = false;
    ASSERT_TRUE(window->MidiControl().Choose(0));
    const size_t before = port->sent.size();
    playNotes(2);
    // THEN it sounds, and the page no longer calls it failed
    EXPECT_GT(port->sent.size(), before);
    const std::string page = midiPage();
    EXPECT_EQ(page.find("(failed)"), std::string::npos);
    EXPECT_EQ(page.find("failed:"), std::string::npos);
    EXPECT_EQ(warnings(), 1);
}

} // namespace
