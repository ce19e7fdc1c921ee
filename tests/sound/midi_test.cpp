// TMidi over a capture device: the exact bytes it sends, its note register
// and the one auto-off deadline.
#include "capturemidi.h"

#include "base/errorlog.h"
#include "platform/tickclock.h"
#include "sound/midi.h"

#include <gtest/gtest.h>

using quillon::test::Bytes;
using quillon::test::CaptureOutput;
using quillon::test::CaptureSystem;

namespace {

// Each test gets two capture outputs, index 0 reporting a software synth and index 1 a MIDI port,
// plus a TMidi over them and a manual clock, so deadlines move only when a test advances it.
class MidiTest : public ::testing::Test {
protected:
    MidiTest()
    {
        auto system = std::make_unique<CaptureSystem>();
        port = &system->add("Capture synth", modSoftwareSynth);
        other = &system->add("Capture port", modMidiPort);
        device = std::make_unique<TMidiDevice>(std::move(system));
        midi = std::make_unique<TMidi>(*device);
        SetTickClock(&clock);
        ResetErrorLog();
    }
    // Detaching the clock stops later code from reading the fixture's clock after the fixture is
    // gone.
    ~MidiTest() override { SetTickClock(nullptr); }

    void openAndClear()
    {
        ASSERT_TRUE(midi->Open(0));
        // This clears what opening sent, so each expectation lists only the test's own messages.
        port->sent.clear();
    }

    // What the VOL slider does at position `volume`.
    void setVolumeSlider(int volume)
    {
        for (int channel = 0; channel < TMidi::Channels; ++channel)
            midi->SetChannelVolume(channel, volume);
        midi->SetChannelVolume(1, volume * 6 / 10);
        // Channel 1 gets 60% and channel 9 gets 70%, rounded: at 100, (700 + 5) / 10 = 70.
        midi->SetChannelVolume(9, (volume * 7 + 5) / 10);
    }

    ManualTickClock clock;
    CaptureOutput* port = nullptr;
    CaptureOutput* other = nullptr;
    std::unique_ptr<TMidiDevice> device;
    std::unique_ptr<TMidi> midi;
};

TEST_F(MidiTest, VolumeSliderAt100GivesVelocities78_47_55)
{
    openAndClear();
    setVolumeSlider(100);
    EXPECT_EQ(midi->ChannelVolume(0), 100);
    EXPECT_EQ(midi->ChannelVolume(1), 60);
    EXPECT_EQ(midi->ChannelVolume(9), 70);

    EXPECT_TRUE(midi->PlayNote(64, 0, 5000));
    EXPECT_TRUE(midi->PlayNote(64, 1, 5000));
    EXPECT_TRUE(midi->PlayNote(76, 9, 5000));

    // Each captured triple is status, note, velocity, and 0x90 plus the channel is note-on. The
    // velocities fit volume × 100 / 127 rounded down: 100 gives 78, 60 gives 47 and 70 gives 55.
    EXPECT_EQ(port->sent, (std::vector<Bytes>{{0x90, 64, 78}, {0x91, 64, 47}, {0x99, 76, 55}}));
}

TEST_F(MidiTest, MasterVolumeScalesVelocity)
{
    openAndClear();
    midi->SetMasterVolume(127);
    midi->PlayNote(60, 0, 1000);
    midi->SetMasterVolume(50);
    midi->PlayNote(62, 0, 1000);
    // Channel 0 is left at its starting volume. Master 127 gives 100 and master 50 gives 39, so
    // the velocity follows the master setting in proportion.
    EXPECT_EQ(port->sent, (std::vector<Bytes>{{0x90, 60, 100}, {0x90, 62, 39}}));
}

TEST_F(MidiTest, DetuneSendsTheFourteenBitBendAsTwoSevenBitHalves)
{
    openAndClear();
    struct Case {
        int cents;
        Bytes bytes;
    };
    // 8192 is no bend; 200 cents is the top of the range, one step short of
    // 16384; a fraction of a step goes up (sharp).
    const Case cases[] = {{0, {0xE6, 0, 64}},  {10, {0xE6, 26, 67}},    {-10, {0xE6, 103, 60}},
                          {5, {0xE6, 77, 65}}, {200, {0xE6, 127, 127}}, {-200, {0xE6, 0, 0}}};
    // Worked example: 10 cents is 8192 + 409.6, taken up to 8602 = 67 × 128 + 26. Minus 10 cents
    // is 7782.4, taken up to 7783 = 60 × 128 + 103. Status 0xE6 is the bend on channel 6.
    for (const Case& c : cases) {
        port->sent.clear();
        EXPECT_TRUE(midi->SetChannelDetune(6, c.cents));
        EXPECT_EQ(port->sent, std::vector<Bytes>{c.bytes}) << c.cents << " cents";
        EXPECT_EQ(midi->ChannelDetune(6), c.cents);
    }
    // The refused 500 leaves the last accepted detune, −200, in place.
    EXPECT_FALSE(midi->SetChannelDetune(6, 500)) << "beyond the bend range";
    EXPECT_EQ(midi->ChannelDetune(6), -200);

    // Every setting gives valid data bytes and a bend that grows with the cents.
    int previous = -1;
    for (int cents = -200; cents <= 200; ++cents) {
        port->sent.clear();
        ASSERT_TRUE(midi->SetChannelDetune(6, cents));
        const Bytes& sent = port->sent.at(0);
        ASSERT_LE(sent[1], 127) << cents;
        ASSERT_LE(sent[2], 127) << cents;
        const int bend = sent[1] | (sent[2] << 7);
        EXPECT_GT(bend, previous) << cents;
        // One bend step is 200 / 8192 cents, about 0.024, so a tolerance of 0.025 allows the
        // one-step upward rounding.
        EXPECT_NEAR((bend - 8192) * 200.0 / 8192, cents, 0.025) << cents;
        previous = bend;
    }
}

TEST_F(MidiTest, ThirtyThirdNoteStopsTheOldest)
{
    openAndClear();
    for (int note = 40; note < 72; ++note)
        midi->PlayNote(note, 0, 5000);
    ASSERT_EQ(midi->RegisteredNotes(0).size(), 32u);
    port->sent.clear();

    // The register holds 32 notes per channel. The new note is sent first, then the oldest, 40, is
    // stopped with velocity 0.
    midi->PlayNote(72, 0, 5000);

    EXPECT_EQ(port->sent, (std::vector<Bytes>{{0x90, 72, 78}, {0x90, 40, 0}}));
    const std::vector<int> notes = midi->RegisteredNotes(0);
    ASSERT_EQ(notes.size(), 32u);
    EXPECT_EQ(notes.front(), 41);
    EXPECT_EQ(notes.back(), 72);
}

TEST_F(MidiTest, RepeatedTickKeyIsNotCutOffWhenTheRegisterIsFull)
{
    openAndClear();
    for (int tick = 0; tick < 32; ++tick) {
        // Each round stops the key and sounds it again, so the register fills with 32 entries of
        // the same note.
        midi->NoteOn(76, 9, 0);
        midi->PlayNote(76, 9, 5000);
    }
    port->sent.clear();

    midi->NoteOn(76, 9, 0);
    midi->PlayNote(76, 9, 5000);

    // The evicted entry is the same key, sounding again: no note-off after the note-on.
    EXPECT_EQ(port->sent, (std::vector<Bytes>{{0x99, 76, 0}, {0x99, 76, 78}}));
    EXPECT_EQ(midi->RegisteredNotes(9).size(), 32u);
}

TEST_F(MidiTest, ChordTextPlaysNotesWithVelocities)
{
    openAndClear();
    setVolumeSlider(100);
    // Base 52, a major triad, no velocities: channel velocity.
    midi->PlayChord(std::string("\x01\x34\x02\x80\x84\x87", 6), 1, 5000);
    EXPECT_EQ(port->sent, (std::vector<Bytes>{{0x91, 52, 47}, {0x91, 56, 47}, {0x91, 59, 47}}));

    port->sent.clear();
    // Velocities for the first two notes only; the section ends at a byte below 10.
    midi->PlayChord(std::string("\x01\x30\x02\x80\x87\x8C\x03\x5A\x64\x05", 10), 1, 5000);
    // Marker 3 gives velocities 0x5A = 90 and 0x64 = 100 to the first two notes; the third falls
    // back to the channel's 47.
    EXPECT_EQ(port->sent, (std::vector<Bytes>{{0x91, 48, 90}, {0x91, 55, 100}, {0x91, 60, 47}}));
    EXPECT_EQ(midi->RegisteredNotes(1), (std::vector<int>{52, 56, 59, 48, 55, 60}));
}

TEST_F(MidiTest, ChordWithMarker4StopsItsNotesAndRegistersNothing)
{
    openAndClear();
    midi->PlayChord(std::string("\x01\x34\x02\x80\x84\x87\x04", 7), 1, 5000);
    EXPECT_EQ(port->sent, (std::vector<Bytes>{{0x91, 52, 0}, {0x91, 56, 0}, {0x91, 59, 0}}));
    EXPECT_TRUE(midi->RegisteredNotes(1).empty());
}

TEST_F(MidiTest, ChordWithoutBaseOrWhileClosedStillMovesTheDeadline)
{
    // Closed: nothing is played, the deadline moves.
    midi->PlayChord(std::string("\x01\x34\x02\x80", 4), 1, 700);
    // The deadline is set to now plus the duration even though nothing could sound.
    EXPECT_EQ(midi->AutoOffDeadline(), clock.nowMs() + 700);
    EXPECT_TRUE(port->sent.empty());

    openAndClear();
    // No marker 1: base -1, so the first note (-1) is no note at all.
    midi->PlayChord(std::string("\x02\x80\x85", 3), 1, 700);
    // 0x85 is base −1 plus 5, so note 4 sounds. Its velocity, 78, comes from the starting channel
    // volume.
    EXPECT_EQ(port->sent, (std::vector<Bytes>{{0x91, 4, 78}}));
}

TEST_F(MidiTest, OneDeadlineStopsAllChannelsTogether)
{
    openAndClear();
    midi->PlayNote(64, 0, 5000);
    clock.advance(1000);
    midi->PlayNote(67, 4, 5000);
    port->sent.clear();

    // The second note moved the shared deadline to 6000 ms after the first. Here the clock sits
    // exactly on it, and only passing it stops the notes.
    clock.advance(5000);
    midi->CheckAutoOff();
    EXPECT_TRUE(port->sent.empty()) << "the deadline has not passed yet";

    clock.advance(1);
    midi->CheckAutoOff();
    // Both channels stop in one pass, in the order the notes were played, and the deadline and
    // last note-on time return to 0.
    EXPECT_EQ(port->sent, (std::vector<Bytes>{{0x90, 64, 0}, {0x94, 67, 0}}));
    EXPECT_EQ(midi->AutoOffDeadline(), 0);
    EXPECT_EQ(midi->LastNoteOnTime(), 0);
}

TEST_F(MidiTest, PlayNoteWhileClosedMovesTheDeadlineButSendsNothing)
{
    EXPECT_FALSE(midi->PlayNote(64, 0, 300));
    EXPECT_EQ(midi->AutoOffDeadline(), clock.nowMs() + 300);
    clock.advance(301);
    midi->CheckAutoOff();
    // Reaching the deadline clears it even with the port closed, and no note-off goes out.
    EXPECT_EQ(midi->AutoOffDeadline(), 0);
    EXPECT_TRUE(port->sent.empty());
}

TEST_F(MidiTest, SilenceChannelStopsRegisteredNotesInOrder)
{
    openAndClear();
    midi->PlayNote(60, 2, 1000);
    midi->PlayNote(64, 2, 1000);
    midi->PlayNote(67, 3, 1000);
    EXPECT_EQ(midi->LastNoteOnTime(), clock.nowMs());
    port->sent.clear();

    midi->SilenceChannel(2);
    EXPECT_EQ(port->sent, (std::vector<Bytes>{{0x92, 60, 0}, {0x92, 64, 0}}));
    // The last note-on time resets even though channel 3 still holds note 67.
    EXPECT_EQ(midi->LastNoteOnTime(), 0);
    EXPECT_EQ(midi->RegisteredNotes(3), std::vector<int>{67});
}

TEST_F(MidiTest, PatchChangeSilencesTheChannelFirst)
{
    openAndClear();
    midi->PlayNote(60, 4, 1000);
    port->sent.clear();

    EXPECT_TRUE(midi->SetChannelPatch(4, 24));
    // The held note is stopped before the program change, 0xC4, goes out.
    EXPECT_EQ(port->sent, (std::vector<Bytes>{{0x94, 60, 0}, {0xC4, 24, 0}}));
    EXPECT_EQ(midi->ChannelPatch(4), 24);

    midi->Close();
    EXPECT_FALSE(midi->SetChannelPatch(4, 30));
    EXPECT_EQ(midi->ChannelPatch(4), 24);
}

TEST_F(MidiTest, BadValuesSendNothing)
{
    openAndClear();
    EXPECT_FALSE(midi->NoteOn(200, 0, 10));
    EXPECT_FALSE(midi->NoteOn(60, 16, 10));
    EXPECT_FALSE(midi->NoteOn(60, 0, 128));
    EXPECT_FALSE(midi->SetChannelPatch(0, 128));
    EXPECT_FALSE(midi->PlayNote(60, -1, 100));
    midi->SetChannelVolume(16, 50);
    EXPECT_TRUE(port->sent.empty());
    // Names wrap around the 128 programs: −1 names program 127, and in the table test 128 names
    // program 0.
    EXPECT_EQ(PatchName(-1), "Gunshot");
}

TEST_F(MidiTest, SendFailuresAreLoggedWithTheMessageWord)
{
    openAndClear();
    port->refuseSend = true;
    EXPECT_FALSE(midi->NoteOn(64, 0, 100));
    EXPECT_FALSE(midi->SetChannelPatch(1, 25));
    EXPECT_TRUE(midi->RegisteredNotes(0).empty());
    const std::string log = ErrorLogText();
    // The word packs status, note and velocity from the low byte up. NoteOn sends velocity 100
    // unscaled, and the failed note is not registered.
    EXPECT_NE(log.find(" 6570128 : PNCV"), std::string::npos) << log;    // 0x644090
    EXPECT_NE(log.find("6593 : SendMidiOut"), std::string::npos) << log; // 0x19C1
    EXPECT_NE(log.find("0 : MIDI.SetChPatch"), std::string::npos) << log;
}

TEST_F(MidiTest, OpenKeepsTheOpenIndexAndClosesForAnother)
{
    // Index −1 means the device already open, and there is none before the first Open.
    EXPECT_FALSE(midi->Open(-1)) << "no current index before the first open";
    ASSERT_TRUE(midi->Open(1));
    EXPECT_TRUE(midi->Open(1));
    EXPECT_EQ(other->opens, 1) << "the open device is not reopened";
    EXPECT_TRUE(midi->Open(-1));

    ASSERT_TRUE(midi->Open(0));
    EXPECT_EQ(other->closes, 1);
    EXPECT_TRUE(port->isOpen);
    EXPECT_EQ(device->CurrentIndex(), 0);
    EXPECT_EQ(device->CurrentDeviceId(), 0);

    midi->Close();
    EXPECT_FALSE(midi->Active());
    EXPECT_EQ(device->CurrentIndex(), -1);
    EXPECT_EQ(device->CurrentDeviceId(), TMidiDevice::ClosedDeviceId);
}

TEST_F(MidiTest, AutoOpenOpensThePreferredDeviceWhenLoaded)
{
    port->refuseOpen = true;
    midi->AutoOpen = true;
    midi->Loaded();
    EXPECT_TRUE(midi->Active());
    // Index 0 refuses to open, so Loaded goes on to index 1.
    EXPECT_EQ(device->CurrentIndex(), 1) << "the next device in list order";
}

TEST(PatchNameTest, TableAsTheProgramShowsIt)
{
    EXPECT_EQ(PatchName(0), "Acoustic Grand Piano");
    EXPECT_EQ(PatchName(3), "Honkytonk Piano");
    // Names are kept exactly as the program shows them, trailing space included, and none is
    // longer than 26 characters.
    EXPECT_EQ(PatchName(5), "Chorus Piano ");
    EXPECT_EQ(PatchName(24), "Acoustic Guitar (nylon)");
    EXPECT_EQ(PatchName(33), "Electric Bass (finger)");
    EXPECT_EQ(PatchName(43), "Contra Bass");
    EXPECT_EQ(PatchName(81), "Lead 2 (saw tooth)");
    EXPECT_EQ(PatchName(127), "Gunshot");
    EXPECT_EQ(PatchName(128), "Acoustic Grand Piano");
    for (int program = 0; program < 128; ++program)
        EXPECT_LE(PatchName(program).size(), 26u) << program;
}

} // namespace
