/*
 * Tests TMidiControl against a capturing MIDI system with two outputs, "First synth" at index 0
 * and "Second port" at index 1, so opens, closes and sent bytes can be inspected. SetUp keeps
 * pointers to the two CaptureOutput records and then hands the system to a TMidiDevice. It stores
 * device 0 as the user's choice and installs a scripted prompter, which TearDown removes again.
 * Each test builds its own TMidiControl from the device, a MIDI-on flag and the guitar model. It
 * then checks which port opened, the stored setting, the note-on messages sent, channel patches
 * and volumes, and the warnings shown.
 */
#include "shell/midicontrol.h"

#include "base/useroptions.h"
#include "instrument/guitarmodel.h"
#include "platform/prompter.h"
#include "sound/capturemidi.h"
#include "sound/midi.h"
#include "sound/mididevice.h"
#include "users/currentuser.h"
#include "users/user.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace UserOptions;
using quillon::test::Bytes;
using quillon::test::CaptureOutput;
using quillon::test::CaptureSystem;

namespace {

class MidiControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetCurrentPrompter(&prompter);
        auto system = std::make_unique<CaptureSystem>();
        // Only the owning pointer is moved into the device below; the CaptureSystem object itself
        // stays where it is, so these pointers keep reaching the outputs the device drives.
        first = &system->add("First synth", modSoftwareSynth);
        second = &system->add("Second port", modMidiPort);
        device = std::make_unique<TMidiDevice>(std::move(system));
        // Every test starts from device 0 unless it stores another index itself, as the first test
        // does with 1.
        TheUser().SetIntSetting(iMidiDevice, 0);
    }
    void TearDown() override { SetCurrentPrompter(nullptr); }

    // A note-on counts only with status 0x90 ORed with the channel, the given key, and a velocity
    // above zero, because a note-on with velocity 0 means note-off in MIDI. For example, note 64
    // on channel 2 needs bytes 0x92, 64 and a velocity of at least 1.
    static int noteOnsOf(const CaptureOutput& port, int channel, int note)
    {
        int count = 0;
        for (const Bytes& message : port.sent)
            if (message[0] == (0x90 | channel) && message[1] == note && message[2] > 0)
                ++count;
        return count;
    }

    ScriptedPrompter prompter{false};
    CaptureOutput* first = nullptr;
    CaptureOutput* second = nullptr;
    std::unique_ptr<TMidiDevice> device;
    GuitarModel guitar;
};

TEST_F(MidiControlTest, OpensTheStoredDeviceOnceAndStoresTheOneChosen)
{
    TheUser().SetIntSetting(iMidiDevice, 1);
    TMidiControl control(*device, true, guitar);
    // With -1, Open takes the index stored in the user's settings, here 1, so the second port
    // opens.
    ASSERT_TRUE(control.Open(-1));
    EXPECT_TRUE(second->isOpen);
    EXPECT_EQ(control.OpenDeviceIndex(), 1);
    EXPECT_TRUE(control.Open(-1)) << "already open: nothing changes";
    EXPECT_EQ(second->opens, 1);

    // Choose closes the open port before opening the new one and writes the new index back to the
    // settings.
    ASSERT_TRUE(control.Choose(0));
    EXPECT_FALSE(second->isOpen);
    EXPECT_TRUE(first->isOpen);
    EXPECT_EQ(TheUser().GetIntSetting(iMidiDevice), 0);
    EXPECT_EQ(control.DeviceNames(), (std::vector<std::string>{"First synth", "Second port"}));
}

TEST_F(MidiControlTest, AFailedChoiceStoresTheFirstDeviceAndTheCheckWarnsOnce)
{
    TMidiControl control(*device, true, guitar);
    // The refusal is set before Choose, so the failed choice stores index 0 instead of the 1
    // stored just before.
    second->refuseOpen = true;
    TheUser().SetIntSetting(iMidiDevice, 1);
    EXPECT_FALSE(control.Choose(1));
    EXPECT_EQ(TheUser().GetIntSetting(iMidiDevice), 0);

    first->refuseOpen = true;
    // With both outputs refusing, two checks in a row must produce the absent warning only once.
    control.Check();
    control.Check();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0], TMidiControl::AbsentWarning);
}

TEST_F(MidiControlTest, NothingOpensWhileMidiIsSwitchedOff)
{
    // The false flag switches MIDI off: Open fails, Check stays silent and a note command sends
    // nothing, so no port is ever opened.
    TMidiControl control(*device, false, guitar);
    EXPECT_FALSE(control.Open(-1));
    control.Check();
    control.PlayNoteCommand("MIDI:64");
    EXPECT_EQ(first->opens, 0);
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(MidiControlTest, PageNotesPlayOnTheirChannelsAndBadTextsPlayNothing)
{
    TMidiControl control(*device, true, guitar);
    // "midi:N" plays key N on the Note channel. "midi:N.P" plays on the Sample channel and sets
    // patch P there and on the DoubleCourse channel.
    control.PlayNoteCommand("midi:64");
    EXPECT_EQ(noteOnsOf(*first, MidiChannel::Note, 64), 1);
    control.PlayNoteCommand("midi:45.24");
    EXPECT_EQ(noteOnsOf(*first, MidiChannel::Sample, 45), 1);
    EXPECT_EQ(control.Midi().ChannelPatch(MidiChannel::Sample), 24);
    EXPECT_EQ(control.Midi().ChannelPatch(MidiChannel::DoubleCourse), 24);

    const size_t before = first->sent.size();
    // Each of these is rejected whole: an empty number, a leading letter, 128 (above MIDI's 0 to
    // 127), a minus sign, a non-numeric patch, and an inner space.
    for (const char* text : {"midi:", "midi:x64", "midi:128", "midi:-1", "midi:64.x", "midi:6 4"})
        control.PlayNoteCommand(text);
    EXPECT_EQ(first->sent.size(), before) << "nothing is sent for a text that is not a note";
}

TEST_F(MidiControlTest, ADoubledCourseSoundsTheNoteAgainOnItsOwnChannel)
{
    guitar.SetDoubleCourses(true);
    TMidiControl control(*device, true, guitar);
    control.PlayNoteCommand("midi:67");
    QElapsedTimer waited;
    waited.start();
    // The doubled course is not sent during PlayNoteCommand, so the Qt event loop is pumped until
    // it arrives or 10 seconds pass.
    while (noteOnsOf(*first, MidiChannel::DoubleCourse, 67) == 0 && waited.elapsed() < 10000)
        QCoreApplication::processEvents();
    EXPECT_EQ(noteOnsOf(*first, MidiChannel::Note, 67), 1);
    EXPECT_EQ(noteOnsOf(*first, MidiChannel::DoubleCourse, 67), 1);
}

TEST_F(MidiControlTest, VolumeGoesToEveryChannelWithQuieterChordsAndTick)
{
    TMidiControl control(*device, true, guitar);
    // Volume 100 reaches every channel, channel 15 included, except Chord, which gets 60, and
    // Metronome, which gets 70.
    control.ApplyVolume(100);
    EXPECT_EQ(control.Midi().ChannelVolume(MidiChannel::Note), 100);
    EXPECT_EQ(control.Midi().ChannelVolume(15), 100);
    EXPECT_EQ(control.Midi().ChannelVolume(MidiChannel::Chord), 60);
    EXPECT_EQ(control.Midi().ChannelVolume(MidiChannel::Metronome), 70);
}

} // namespace
