/*
 * Owns the main window's MIDI output. Open and Choose open a device by index and store the opened
 * index in the user settings. m_failedIndex remembers an output that failed, so Open(-1) does not
 * try it again before every note. The device reports a failed output through the outputFailed
 * callback: it is set in the constructor and cleared in the destructor, and it closes the output
 * and schedules the warning on the event loop. SendInstrumentSound and ApplyVolume set programs
 * and volumes per channel, and PlayNoteCommand parses and sounds the pages' note commands.
 * DeviceNames, FailureText and OpenDeviceIndex report that state to the pages.
 */
#include "shell/midicontrol.h"

#include "base/errorlog.h"
#include "base/textutil.h"
#include "base/useroptions.h"
#include "instrument/guitarmodel.h"
#include "platform/prompter.h"
#include "sound/midi.h"
#include "sound/mididevice.h"
#include "users/currentuser.h"
#include "users/user.h"

#include <QTimer>

#include <cmath>
#include <exception>

using namespace UserOptions;

TMidiControl::TMidiControl(TMidiDevice& device, bool enabled, const GuitarModel& instrument, QObject* parent)
    : QObject(parent), m_midi(std::make_unique<TMidi>(device)), m_enabled(enabled), m_instrument(instrument)
{
    // The callback captures this, so it must be cleared before the object goes away, as the
    // destructor does.
    device.outputFailed = [this](int index) { outputFailed(index); };
}

TMidiControl::~TMidiControl()
{
    // Cleared so that a failure the device reports later cannot call into a destroyed object.
    m_midi->Device().outputFailed = nullptr;
}

void TMidiControl::outputFailed(int index)
{
    // Kept so that Open(-1) skips this index and FailureText can name it, until a later open
    // succeeds or another index fails.
    m_failedIndex = index;
    // Nothing more is sent to it: the program goes on without sound.
    m_midi->Close();
    // Told after the note that found the failure, not in the middle of it.
    QTimer::singleShot(0, this, [this] { warn(); });
}

void TMidiControl::warn()
{
    // Nothing is shown while MIDI is switched off, and only the first call that gets past this
    // test shows the message.
    if (m_warned || !m_enabled)
        return;
    m_warned = true;
    CurrentPrompter().message(AbsentWarning);
}

bool TMidiControl::Open(int index)
{
    if (!m_enabled)
        return false;
    TUser& user = TheUser();
    TMidiDevice& device = m_midi->Device();
    // The profile gets the current device count before every attempt, whatever index is asked for.
    user.SetMidiDeviceCount(device.Count());
    const bool wasOpen = m_midi->Active();
    // Index -1 keeps an output that is already open; otherwise the stored index is tried.
    if (index < 0) {
        if (wasOpen)
            return true;
        index = user.GetIntSetting(iMidiDevice);
        // Opening a failed synthesizer again before every note would only
        // stall the window: it is tried again when chosen on the MIDI page.
        if (index == m_failedIndex)
            return false;
    } else if (wasOpen && index != device.CurrentIndex()) {
        // Another device was asked for, so the open one is closed before the new one is opened.
        m_midi->Close();
    }
    if (!m_midi->Open(index)) {
        // An index is marked as failed only when the device recorded a reason; a failure without
        // one leaves m_failedIndex as it was.
        if (!device.FailureOf(index).empty())
            m_failedIndex = index;
        return false;
    }
    // A successful open clears the mark, so later Open(-1) calls may try that index again.
    m_failedIndex = -1;
    // Programs are sent only when no output was open at the start of this call.
    if (!wasOpen)
        SendInstrumentSound();
    // The index the device reports as current becomes the stored one that Open(-1) uses.
    user.SetIntSetting(iMidiDevice, device.CurrentIndex());
    return true;
}

bool TMidiControl::Choose(int index)
{
    if (Open(index))
        return true;
    // After a failed pick, device 0 becomes the stored device for the next Open(-1).
    TheUser().SetIntSetting(iMidiDevice, 0);
    return false;
}

void TMidiControl::SendInstrumentSound()
{
    if (!m_midi->Active())
        return;
    try {
        const TUser& user = TheUser();
        // Sounding notes are stopped before the program change. One program, read from the bass,
        // mandolin or guitar setting that SoundOptionOf picks, goes to the note, chord and
        // double-course channels.
        m_midi->AllNotesOff();
        const int program =
            user.GetIntSetting(SoundOptionOf(m_instrument.IsBass(), m_instrument.IsMandolin()));
        for (int channel : {MidiChannel::Note, MidiChannel::Chord, MidiChannel::DoubleCourse})
            m_midi->SetChannelPatch(channel, program);
        // The double-course channel is detuned by the user's amount, so its second note sounds
        // apart from the first.
        m_midi->SetChannelDetune(MidiChannel::DoubleCourse, user.DoubleCourseDetune());
    } catch (const std::exception&) {
        // Any std::exception from the output is logged, and the rest of the sequence is skipped.
        LogError(2, "SetPatches");
    }
}

void TMidiControl::ApplyVolume(int volume)
{
    // Every channel first gets the full volume, and then the chord and metronome channels are
    // lowered. For volume 15, the chord channel gets 15*6/10 = 9 by integer division and the
    // metronome gets lround(10.5) = 11.
    for (int channel = 0; channel < TMidi::Channels; ++channel)
        m_midi->SetChannelVolume(channel, volume);
    m_midi->SetChannelVolume(MidiChannel::Chord, volume * 6 / 10);
    m_midi->SetChannelVolume(MidiChannel::Metronome, static_cast<int>(std::lround(volume * 7 / 10.0)));
}

void TMidiControl::Check()
{
    const bool open = Open(-1);
    // Warns when no output opens, and also when one is open but the device reports MIDI absent.
    if (!open || m_midi->Device().MidiAbsent())
        warn();
}

void TMidiControl::PlayNoteCommand(const std::string& text)
{
    const size_t colon = text.find(':');
    // Everything after the first colon is the argument: "MIDI:40.25" gives note text "40" and
    // program text "25". Without a colon the argument is empty.
    const std::string argument = colon == std::string::npos ? std::string() : text.substr(colon + 1);
    const size_t dot = argument.find('.');
    const std::optional<int> note = ParseInt(argument.substr(0, dot));
    const bool withProgram = dot != std::string::npos;
    // At most 12 characters after the dot are read as the program.
    const std::optional<int> program = withProgram ? ParseInt(argument.substr(dot + 1, 12)) : std::nullopt;
    // A note outside 0 to 127, or a dot without a readable program, is dropped without a message.
    if (!note || *note < 0 || *note > 127 || (withProgram && !program))
        return;
    if (!Open(-1))
        return;
    m_midi->AllNotesOff();
    int channel = MidiChannel::Note;
    // With a program, the note sounds on the sample channel, and the double-course channel is
    // patched to match. Without one, both keep the instrument's program.
    if (withProgram) {
        channel = MidiChannel::Sample;
        m_midi->SetChannelPatch(MidiChannel::Sample, *program);
        m_midi->SetChannelPatch(MidiChannel::DoubleCourse, *program);
        m_midi->SetChannelDetune(MidiChannel::DoubleCourse, TheUser().DoubleCourseDetune());
    }
    m_midi->PlayNote(*note, channel, PageNoteMs);
    // A double-course instrument sounds the same note again on the detuned channel after the
    // user's delay.
    if (m_instrument.DoubleCourses()) {
        const int second = *note;
        QTimer::singleShot(TheUser().DoubleCourseDelay(), this, [this, second] {
            m_midi->PlayNote(second, MidiChannel::DoubleCourse, PageNoteMs);
        });
    }
}

std::vector<std::string> TMidiControl::DeviceNames() const
{
    std::vector<std::string> names;
    TMidiDevice& device = m_midi->Device();
    for (int i = 0; i < device.Count(); ++i)
        names.push_back(device.DeviceName(i) + (device.FailureOf(i).empty() ? "" : " (failed)"));
    return names;
}

std::string TMidiControl::FailureText() const
{
    const TMidiDevice& device = m_midi->Device();
    // Empty while an output is open, when none has failed, and when the device holds no reason for
    // the failed index.
    if (m_midi->Active() || m_failedIndex < 0)
        return {};
    const std::string reason = device.FailureOf(m_failedIndex);
    if (reason.empty())
        return {};
    return "The output \"" + device.DeviceName(m_failedIndex) + "\" failed: " + reason +
           ". The program goes on without sound; choose another output above, or check the sound "
           "system and choose this one again.";
}

int TMidiControl::OpenDeviceIndex() const
{
    return m_midi->Active() ? m_midi->Device().CurrentIndex() : -1;
}
