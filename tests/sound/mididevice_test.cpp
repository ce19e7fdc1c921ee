// The device list: enumeration order, opening rules, MIDI absent, and the
// recovery path with its release request and Retry question.
#include "capturemidi.h"

#include "base/errorlog.h"
#include "platform/prompter.h"
#include "sound/midi.h"
#include "sound/mididevice.h"

#include <gtest/gtest.h>

using quillon::test::CaptureOutput;
using quillon::test::CaptureSystem;

namespace {

// Devices are added with ids 0 to 3 in order of adding and the mapper reports -1; the expected
// list groups them as software synth, wavetable, mapper, then ports, and inside the ports orders
// by id, so Port A (0) comes before Port B (3) although both were added apart.
TEST(MidiDeviceTest, ListsByTechnologyThenDeviceId)
{
    auto system = std::make_unique<CaptureSystem>();
    system->add("Port A", modMidiPort);
    system->add("Soft synth", modSoftwareSynth);
    system->add("Wavetable", modWavetable);
    system->add("Port B", modMidiPort);
    system->mapper = std::make_unique<CaptureOutput>("Mapper", modMapper);
    TMidiDevice device(std::move(system));

    ASSERT_EQ(device.Count(), 5);
    const std::vector<std::pair<std::string, int>> expected = {
        {"Soft synth", 1}, {"Wavetable", 2}, {"Mapper", -1}, {"Port A", 0}, {"Port B", 3}};
    for (int i = 0; i < device.Count(); ++i) {
        EXPECT_EQ(device.DeviceName(i), expected[size_t(i)].first);
        EXPECT_EQ(device.DeviceId(i), expected[size_t(i)].second);
    }
    EXPECT_FALSE(device.MidiAbsent());
    // Indices outside 0 to Count()-1, on either side, give a null Caps, an empty name and id 0
    // instead of failing.
    EXPECT_EQ(device.Caps(5), nullptr);
    EXPECT_EQ(device.DeviceName(-1), "");
    EXPECT_EQ(device.DeviceId(7), 0);
    EXPECT_EQ(device.Caps(0)->technology, modSoftwareSynth);
}

TEST(MidiDeviceTest, LongNamesAreCutToTheNameField)
{
    auto system = std::make_unique<CaptureSystem>();
    system->add(std::string(40, 'x'), modMidiPort);
    TMidiDevice device(std::move(system));
    // A 40-character name comes back cut to its first 31 characters.
    EXPECT_EQ(device.DeviceName(0), std::string(31, 'x'));
}

TEST(MidiDeviceTest, NoDeviceOrNoSystemMeansMidiAbsent)
{
    // A reported count of 0 and of -1 must both read as MIDI absent, even though an output was
    // added to the system.
    for (int reported : {0, -1}) {
        auto system = std::make_unique<CaptureSystem>();
        CaptureOutput& output = system->add("Unlisted", modSoftwareSynth);
        system->reportedCount = reported;
        TMidiDevice device(std::move(system));
        EXPECT_TRUE(device.MidiAbsent()) << reported;

        TMidi midi(device);
        EXPECT_FALSE(midi.Open(0));
        EXPECT_FALSE(midi.OpenAny());
        EXPECT_FALSE(midi.PlayNote(60, 0, 100));
        EXPECT_FALSE(midi.SendShortMessage(0xC0, 1, 0));
        // With MIDI absent every TMidi call fails at once, before any output is opened.
        EXPECT_EQ(output.opens, 0) << "the system is not touched";
        // Called with no prompter installed; the test only needs it to return while MIDI is
        // absent.
        device.ProbeWithRetry();
    }
}

TEST(MidiDeviceTest, OpenPreferredFallsBackInListOrder)
{
    auto system = std::make_unique<CaptureSystem>();
    CaptureOutput& synth = system->add("Synth", modSoftwareSynth);
    CaptureOutput& port = system->add("Port", modMidiPort);
    synth.refuseOpen = true;
    TMidiDevice device(std::move(system));

    // The first entry in list order, the synth, refuses, so the device falls back to index 1, the
    // port.
    EXPECT_TRUE(device.OpenPreferred(0));
    EXPECT_EQ(device.CurrentIndex(), 1);
    EXPECT_TRUE(port.isOpen);

    port.refuseOpen = true;
    device.CloseDevice();
    // With both entries refusing, OpenPreferred fails and leaves nothing open.
    EXPECT_FALSE(device.OpenPreferred(0));
    EXPECT_FALSE(device.IsOpen());
    // Index 2 is past the two listed devices, so opening it fails.
    EXPECT_FALSE(device.OpenIndex(2));
}

class RecoveryTest : public ::testing::Test {
protected:
    RecoveryTest()
    {
        auto system = std::make_unique<CaptureSystem>();
        synth = &system->add("Synth", modSoftwareSynth);
        port = &system->add("Port", modMidiPort);
        device = std::make_unique<TMidiDevice>(std::move(system));
        // The hooks count pauses, release requests and focus moves, so the recovery tests run
        // without real waiting or windows.
        device->pauseMs = [this](int ms) { waited += ms; };
        device->requestRelease = [this] { ++releaseRequests; };
        device->beforeRecoveryQuestion = [this] { ++nudges; };
        // The prompter is installed for the whole process; the destructor clears it so no later
        // test reaches this fixture's member after it is gone.
        SetCurrentPrompter(&prompter);
        // Starting from an empty log lets a test look for the exact line that recovery writes.
        ResetErrorLog();
    }
    ~RecoveryTest() override { SetCurrentPrompter(nullptr); }

    CaptureOutput* synth = nullptr;
    CaptureOutput* port = nullptr;
    std::unique_ptr<TMidiDevice> device;
    ScriptedPrompter prompter;
    int waited = 0;
    int releaseRequests = 0;
    int nudges = 0;
};

// The synth refuses until the third pause has passed, so Preempt needs one release request and
// three pauses, which together come to 150 ms.
TEST_F(RecoveryTest, PreemptAsksOthersAndWaitsForTheDevice)
{
    synth->refuseOpen = true;
    int tries = 0;
    // The other copy lets go after the third try.
    device->pauseMs = [&](int ms) {
        waited += ms;
        if (++tries == 3)
            synth->refuseOpen = false;
    };
    EXPECT_TRUE(device->Preempt());
    EXPECT_EQ(releaseRequests, 1);
    EXPECT_EQ(waited, 150);
    // The successful probe opens the synth and closes it again.
    EXPECT_EQ(synth->closes, 1) << "the probe leaves the device closed";
    EXPECT_FALSE(device->IsOpen());
}

// With the synth never giving way, Preempt waits 800 ms in total, then fails and logs the line
// checked below.
TEST_F(RecoveryTest, PreemptGivesUpAfter800ms)
{
    synth->refuseOpen = true;
    EXPECT_FALSE(device->Preempt());
    EXPECT_EQ(waited, 800);
    EXPECT_NE(ErrorLogText().find("0 : midi preempt"), std::string::npos);
}

// The synth opens on the first try, so there is no question and no release request.
TEST_F(RecoveryTest, ProbeReturnsOnceASynthesizerOpens)
{
    device->ProbeWithRetry();
    EXPECT_EQ(synth->opens, 1);
    EXPECT_FALSE(device->IsOpen()) << "the probe closes what it opened";
    EXPECT_TRUE(prompter.questions.empty());
    EXPECT_EQ(releaseRequests, 0);
}

// One queued true answers Retry to the first question; the second question gets no queued answer
// and ends the loop, so two questions are asked.
TEST_F(RecoveryTest, ProbeAsksRetryOrCancelWhileNothingOpens)
{
    synth->refuseOpen = true;
    prompter.queueAnswer(true); // Retry once, then Cancel
    device->ProbeWithRetry();
    ASSERT_EQ(prompter.questions.size(), 2u);
    EXPECT_EQ(prompter.questions[0], MidiEngagedText);
    EXPECT_EQ(nudges, 2) << "the focus moves to Retry before each question";
    // Only the synthesizer is probed; the port's open count stays at zero.
    EXPECT_EQ(port->opens, 0) << "external ports are not probed";
    EXPECT_FALSE(device->IsOpen());
}

// An open device, here the port at index 1, makes the probe return without touching the synth.
TEST_F(RecoveryTest, ProbeDoesNothingWhileADeviceIsOpen)
{
    ASSERT_TRUE(device->OpenIndex(1));
    device->ProbeWithRetry();
    EXPECT_EQ(synth->opens, 0);
    EXPECT_TRUE(device->IsOpen());
}

} // namespace
