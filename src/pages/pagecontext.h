#pragma once

#include <QImage>

#include <string>
#include <vector>

class GuitarModel;
class TUser;

// What the page engine asks of the running program. The main window answers
// from its controls; tests and quillon-tool answer from a PageState.
class PageContext {
public:
    virtual ~PageContext() = default;

    // The page of the client frame; "_default.htm" stands for it.
    virtual std::string CurrentPage() const = 0;
    virtual void SetCurrentPage(const std::string& name) = 0;
    // Makes generated names unique, so the viewer never reuses an old picture.
    virtual int PageCounter() const = 0;
    virtual void SetPageCounter(int value) = 0;
    virtual bool ControlBarVisible() const = 0;

    virtual const GuitarModel& Instrument() const = 0;
    // The current user and the root of the user file; none without a profile.
    virtual const TUser* User() const = 0;
    virtual const TUser* RootUser() const = 0;

    // The MIDI output devices by name, and the index of the open one (-1: none).
    virtual std::vector<std::string> MidiDeviceNames() const = 0;
    virtual int OpenMidiDevice() const = 0;
    // Which output failed and why, for the MIDI page; empty while sound works.
    virtual std::string MidiFailureText() const { return {}; }
    // The fretboard woods as stored ("10 MAPLE"), and the one in use.
    virtual std::vector<std::string> WoodNames() const = 0;
    virtual int WoodIndex() const = 0;

    // The drill's current question, and the page text it keeps for "%".
    virtual std::string QuestionText() const = 0;
    virtual std::string DrillPageText() const = 0;

    // The main staff in its present state; false when it cannot be drawn.
    virtual bool RenderStaff(QImage& picture) = 0;
    // The keyboard-shortcut picture with the answer keys as they are now;
    // null when it cannot be drawn (the stored picture is shown then).
    virtual QImage ShortcutPicture() const = 0;
    virtual void Beep() = 0;

    // The practice journal the Progress page reads and whose user it shows;
    // an empty path: the program keeps no journal.
    virtual std::string JournalPath() const { return {}; }
    virtual std::string JournalUser() const { return {}; }
    // Writes the answers still waiting, so the page shows every answer given.
    virtual void FlushJournal() {}
};
