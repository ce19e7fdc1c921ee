#pragma once

#include "sound/midichannels.h"

#include <QObject>

#include <memory>
#include <string>
#include <vector>

class GuitarModel;
class TMidi;
class TMidiDevice;

// The main window's MIDI output: opening the stored device, the instrument
// sound, the channel volumes, notes played from the pages and the check
// that warns once per run when no output can be had.
class TMidiControl : public QObject {
    Q_OBJECT

public:
    static constexpr int PageNoteMs = 5000;
    static constexpr const char* AbsentWarning = "Warning: MIDI absent or MIDI device failure.";

    // `enabled` false: MIDI is switched off altogether and nothing is opened.
    TMidiControl(TMidiDevice& device, bool enabled, const GuitarModel& instrument, QObject* parent = nullptr);
    ~TMidiControl() override;

    TMidi& Midi() { return *m_midi; }
    const TMidi& Midi() const { return *m_midi; }

    // Opens device `index` (-1: the stored one, unless one is open already);
    // false when MIDI is off or the device fails. The index opened is stored.
    bool Open(int index);
    // The device the user picked on a page: a failure stores device 0.
    bool Choose(int index);
    // Silences everything and sends the instrument's program to its channels.
    void SendInstrumentSound();
    // Every channel at `volume`, the chords at 60 % and the tick at 70 %.
    void ApplyVolume(int volume);
    // Opens the stored device; shows the absent warning, once per run, when it fails.
    void Check();
    // "MIDI:N" or "MIDI:N.P": note N for 5 s, with program P on the sample channel.
    void PlayNoteCommand(const std::string& text);

    // The outputs by name; one that failed in this run says so.
    std::vector<std::string> DeviceNames() const;
    // Which output failed and why, while no output sounds; empty otherwise.
    std::string FailureText() const;
    // The open device's index, -1 when none is open.
    int OpenDeviceIndex() const;

private:
    // The absent warning, once per run.
    void warn();
    void outputFailed(int index);

    std::unique_ptr<TMidi> m_midi;
    bool m_enabled = true;
    bool m_warned = false;
    // The device that failed in this run: tried again only when chosen anew.
    int m_failedIndex = -1;
    const GuitarModel& m_instrument;
};
