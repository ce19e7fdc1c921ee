#pragma once

#include "shell/commandtable.h"

#include <functional>
#include <memory>
#include <string>

class QObject;
class QPrinter;
class TfmVtrMain;

// The page-command dispatcher of the main window: the commands that links,
// page controls, keys and the bar post, and their handlers.
class TPageCommands {
public:
    static constexpr const char* Unhandled = "ERROR: command unhandled: ";
    // Only web and mail links leave the program.
    static constexpr const char* LinkRefused = "This link cannot be opened: ";
    static constexpr const char* ClearMapQuestion =
        "This progress map will be cleared and the action cannot be undone.\r\nContinue?";
    static constexpr const char* ClearUserQuestion =
        "Please confirm clearing all data of current user.\r\n"
        "All progress maps will be cleared, and the action cannot be undone.\r\nContinue?";
    static constexpr const char* NoPrinter = "There is no printer to print on: choose one with Print setup.";
    static constexpr const char* PrintFailed = "The page could not be printed.";
    // A string preset covers frets 0 to 12.
    static constexpr int AreaPresetLastFret = 12;
    static constexpr const char* ExportFileName = "journal-export.csv";
    static constexpr const char* NothingToExport =
        "The practice journal holds no answers yet: there is nothing to export.";
    static constexpr const char* ExportFailed = "The practice journal could not be exported to ";
    // "print" prints the page's pages 1 to 888: all of them.
    static constexpr int PrintLastPage = 888;

    explicit TPageCommands(TfmVtrMain& window);
    ~TPageCommands();

    // Called by the idle hook for each queued command.
    void Idler1Message(QObject* sender, const std::string& text, bool& handled);
    // A picker's choice was dropped while a command waited: once that command
    // has run, the page is made again so that the picker shows what is in force.
    void ShowPageAgainAfterCommand() { m_showPageAgain = true; }
    // The drill sees every queued command first; true when it took it.
    std::function<bool(QObject* sender, const std::string& text)> OfferToDrill;
    // Presses the start button once an area preset is in place.
    std::function<void()> StartDrill;

    // "&" commands: "?"-separated control=value settings of the main window's
    // check boxes (CB_), radio buttons (RB_), numeric edits (NE_) and combo
    // boxes (CO_); what could not be set is reported in one message.
    void ApplyControlSettings(const std::string& text);
    // "%" commands: %F or %S (frets or strings), B or # (flats or sharps),
    // then A or A.N: N frets or strings from A.
    void ApplyAreaPreset(const std::string& text);
    void ClearProgMap();
    // The custom instrument dialog; afterwards the drill area spans the instrument's strings.
    void CustomizeInstrument();
    // The answer-key dialog; a running drill starts again with the keys it leaves.
    void CustomizeKeys();
    void ClearUser();
    // The colour dialog for the page background (~i17).
    void ChoosePageColour();
    // "Print this page?"; on Yes the client frame's page goes to the printer.
    void PrintPage();
    // The printer of this run: what "Print setup" chose stays for the next page.
    QPrinter& Printer();
    // Removes one leading "^" and runs the command's row of the table.
    void ExecuteCommand(const std::string& text, QObject* sender);
    const TCommandTable& Table() const { return m_table; }

    void DoHome();
    // Shows the frameset with `page` in its client frame; the first time also
    // the control bar, and the MIDI check follows.
    void EnterFrameset(const std::string& page);
    // The settings pickers. Each returns false when what is in force now is
    // not the item the picker asked for (an item out of range, a device that
    // does not open): the page is then made again, so that the picker shows
    // the truth.
    bool SetFretNo(int index);
    bool SetFbd(int index);
    // The instrument kind: 0 guitar, 1..3 bass with 4..6 strings, 4 custom, 5 mandolin.
    bool SetGB(int index);
    bool SetBPatch(int index);
    bool SetGPatch(int index);
    bool SetMidiDevice(int index);
    bool SetHS(int index);
    bool SetNotationSystem(int index);
    bool SetNotationStyle(int index);
    // Octave numbers: 0 middle C is C3, 1 scientific (middle C is C4).
    bool SetOctaveNumbers(int index);
    bool SetSN(int index);
    bool SetDots(int index);
    bool Set1S(int index);
    // Loads wood `index` (modulo the number of woods) and the fret and inlay colours that go with it.
    void SelectWood(int index);
    int WoodIndex() const { return m_woodIndex; }
    // The drill takes the metronome slider's speed, halved with "Half time".
    void TakeMetronome();
    // "sample." + drill digit, optionally + "N": a lesson's sample drill.
    void SampleDrill(const std::string& command);
    // "SE." + digit [+ "." + MM]: exercise digit - 1; "SES." + two digits
    // [+ "." + MM]: the one-string shuttle, kind = the number - 6.
    void SpecialExercise(const std::string& command);
    void StringShuttle(const std::string& command);
    // "ProgressDrill.FROMFRET.TOFRET.FROMSTRING.TOSTRING": Drill 3 on that area, all notes.
    void DrillArea(const std::string& command);
    // Writes the whole journal as CSV beside it (ExportFileName) and says where.
    void ExportJournal();

private:
    void fillTable();
    void openLink(const std::string& command);
    // One part of a "&" command; its report line, empty when it was set.
    std::string setControl(const std::string& part);
    // A picker's row: the item its combo box shows goes to `set`; a command
    // without a combo box or without a chosen item is refused.
    void addPicker(const char* name, bool (TPageCommands::*set)(int));
    // Sets a fretboard option the user stores as a flag; nothing when unchanged.
    void setBoardFlag(int flag, int option, bool on);

    TfmVtrMain& m_window;
    TCommandTable m_table;
    std::unique_ptr<QPrinter> m_printer;
    int m_woodIndex = -1;
    bool m_showPageAgain = false;
};
