/*
 * Carries out the commands that pages send. Idler1Message receives the queued text and first
 * offers it to the drill through OfferToDrill. It then sends "&" settings to ApplyControlSettings,
 * "%" presets to ApplyAreaPreset and everything else to ExecuteCommand. ExecuteCommand drops a
 * leading "^" and dispatches through the TCommandTable filled in the constructor: each entry
 * matches exactly, at the start or anywhere in the text. Text with no match is opened if it looks
 * like a URL and reported otherwise. Picker entries pass their combo box's index to a Set member,
 * whose false return rebuilds the frameset so that the picker shows what is in force.
 */
#include "shell/pagecommands.h"

#include "base/errorlog.h"
#include "base/filehelpers.h"
#include "base/textutil.h"
#include "base/useroptions.h"
#include "controls/numedit.h"
#include "controls/paintbox.h"
#include "controls/slider.h"
#include "drill/drill.h"
#include "drill/drillrunner.h"
#include "drill/exercisewalk.h"
#include "instrument/fretboard.h"
#include "instrument/fretchoice.h"
#include "instrument/keychoice.h"
#include "instrument/woodlook.h"
#include "journal/journalcsv.h"
#include "journal/journalstore.h"
#include "journal/journalwriter.h"
#include "pages/progresspage.h"
#include "platform/prompter.h"
#include "shell/bytetext.h"
#include "shell/controlbar.h"
#include "shell/customkeys.h"
#include "shell/customsetup.h"
#include "shell/displayoptions.h"
#include "shell/mainwindow.h"
#include "shell/midicontrol.h"
#include "shell/modaldialog.h"
#include "shell/pageadapter.h"
#include "shell/printconfirm.h"
#include "shell/startupsteps.h"
#include "timing/windowmessage.h"
#include "users/user.h"
#include "viewer/frameviewer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QPrinter>
#include <QRadioButton>
#include <QUrl>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <utility>

using namespace UserOptions;

namespace {

// The values that check a check box of a "&" command.
bool isTrueValue(const std::string& value)
{
    // setControl upper-cases the value before this test, so "true" or "y" also check the box.
    return value == "TRUE" || value == "1" || value == "+" || value == "T" || value == "Y";
}

// A "&" command cut into its parts: each runs up to and including its "?".
std::vector<std::string> settingParts(const std::string& text)
{
    // For example, "&CB_A?&NE_B=3?" gives "&CB_A?" and "&NE_B=3?"; any text after the last "?"
    // becomes a final part without one, and empty text gives no parts.
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t mark = text.find('?', start);
        const std::size_t end = mark == std::string::npos ? text.size() : mark + 1;
        parts.push_back(text.substr(start, end - start));
        start = end;
    }
    return parts;
}

// A scheme of two or more characters, a colon and no blank: "ftp://…",
// "https://…", "file:…" (one letter would be a drive).
bool looksLikeUrl(const std::string& text)
{
    const std::size_t colon = text.find(':');
    // Empty text fails the colon test before front() is read. colon < 2 turns down a one-letter
    // scheme such as a drive "C:". A blank anywhere, even after the colon, turns down the whole
    // text.
    if (colon == std::string::npos || colon < 2 ||
        std::isalpha(static_cast<unsigned char>(text.front())) == 0)
        return false;
    const auto schemeChar = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '+' || c == '-' || c == '.';
    };
    return std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(colon), schemeChar) &&
           text.find_first_of(" \t\r\n") == std::string::npos;
}

} // namespace

TPageCommands::TPageCommands(TfmVtrMain& window) : m_window(window)
{
    fillTable();
}

TPageCommands::~TPageCommands() = default;

void TPageCommands::fillTable()
{
    using Match = TCommandTable::Match;
    // Exact entries ignore the text and the sender; only the match chooses the member.
    m_table.Add(Match::Exact, "customize", [this](const std::string&, QObject*) { CustomizeInstrument(); });
    m_table.Add(Match::Exact, "ClearProgMap", [this](const std::string&, QObject*) { ClearProgMap(); });
    m_table.Add(Match::Exact, "print", [this](const std::string&, QObject*) { PrintPage(); });
    m_table.Add(Match::Exact, "bgcolor", [this](const std::string&, QObject*) { ChoosePageColour(); });
    m_table.Add(Match::Exact, "clear_user", [this](const std::string&, QObject*) { ClearUser(); });
    // The settings pickers of the pages: each reads the item its combo box shows.
    addPicker("SetFretNo", &TPageCommands::SetFretNo);
    addPicker("SetGB", &TPageCommands::SetGB);
    addPicker("SetFbd", &TPageCommands::SetFbd);
    addPicker("SetBPatch", &TPageCommands::SetBPatch);
    addPicker("SetGPatch", &TPageCommands::SetGPatch);
    addPicker("SetMidiDevice", &TPageCommands::SetMidiDevice);
    addPicker("SetHS", &TPageCommands::SetHS);
    addPicker("SetNotationSystem", &TPageCommands::SetNotationSystem);
    addPicker("SetNotationStyle", &TPageCommands::SetNotationStyle);
    addPicker("SetOctaveNumbers", &TPageCommands::SetOctaveNumbers);
    addPicker("SetSN", &TPageCommands::SetSN);
    addPicker("SetDots", &TPageCommands::SetDots);
    addPicker("Set1S", &TPageCommands::Set1S);
    // Sample commands are matched anywhere in the text; SampleDrill reads the number after the
    // first dot.
    m_table.Add(Match::Anywhere, "SAMPLE.",
                [this](const std::string& command, QObject*) { SampleDrill(command); });
    // "SES." is added before "SE.", although "SE." also matches the start of every "SES." command.
    m_table.Add(Match::AtStart, "SES.",
                [this](const std::string& command, QObject*) { StringShuttle(command); });
    m_table.Add(Match::AtStart, "SE.",
                [this](const std::string& command, QObject*) { SpecialExercise(command); });
    m_table.Add(Match::Exact, "HVR",
                [this](const std::string&, QObject*) { m_window.Display().SwitchHoverOn(); });
    // PlayNoteCommand reads everything after the first colon of the whole text.
    m_table.Add(Match::Anywhere, "MIDI:", [this](const std::string& command, QObject*) {
        m_window.MidiControl().PlayNoteCommand(command);
    });
    // HTTP: and MAILTO: entries still go through openLink, which checks the scheme again itself.
    m_table.Add(Match::Anywhere,
                "HTTP:", [this](const std::string& command, QObject*) { openLink(command); });
    m_table.Add(Match::Anywhere,
                "MAILTO:", [this](const std::string& command, QObject*) { openLink(command); });
    m_table.Add(Match::Exact, "CustomizeKeys", [this](const std::string&, QObject*) { CustomizeKeys(); });
    m_table.Add(Match::Exact, "Start", [this](const std::string&, QObject*) { DoHome(); });
    m_table.Add(Match::Exact, "Home", [this](const std::string&, QObject*) { DoHome(); });
    m_table.Add(Match::Exact, "ne_MM", [this](const std::string&, QObject*) { TakeMetronome(); });
    // The progress page's drill command, upper-cased and matched at the start; DrillArea skips it
    // by its length.
    m_table.Add(Match::AtStart, UpperCase(TProgressPage::DrillCommand),
                [this](const std::string& command, QObject*) { DrillArea(command); });
    m_table.Add(Match::Exact, "ExportJournal", [this](const std::string&, QObject*) { ExportJournal(); });
}

void TPageCommands::addPicker(const char* name, bool (TPageCommands::*set)(int))
{
    // The command text is not used. The sender's current index goes to the setter, and a sender
    // that is not a combo box gives -1, which only rebuilds the frameset.
    m_table.Add(TCommandTable::Match::Exact, name, [this, set](const std::string&, QObject* sender) {
        const auto* list = qobject_cast<const QComboBox*>(sender);
        const int index = list ? list->currentIndex() : -1;
        // A picker never shows a choice that is not in force.
        if (index < 0 || !(this->*set)(index))
            m_window.Pages().ReloadFrameset();
    });
}

void TPageCommands::Idler1Message(QObject* sender, const std::string& text, bool& handled)
{
    // A command the drill took is done with as well: it leaves the queue.
    handled = true;
    // OfferToDrill is optional; when it is unset or declines the text, the text is dispatched by
    // its first character.
    if (!OfferToDrill || !OfferToDrill(sender, text)) {
        if (StartsWith(text, "&"))
            ApplyControlSettings(text);
        else if (StartsWith(text, "%"))
            ApplyAreaPreset(text);
        else
            ExecuteCommand(text, sender);
    }
    // A drill shows its own page; the pickers are made again when it stops.
    if (std::exchange(m_showPageAgain, false) && !m_window.DrillRunning())
        m_window.Pages().ReloadFrameset();
}

std::string TPageCommands::setControl(const std::string& part)
{
    // For example, "&cb_tick=1?" becomes the name "CB_TICK" and the value "1". A part without "="
    // gets the value "TRUE", and a part without a name is turned down below.
    std::string cleaned;
    for (const char c : part)
        if (c != '?' && c != '&')
            cleaned += c;
    cleaned = UpperCase(Trimmed(cleaned));
    const std::size_t equals = cleaned.find('=');
    const std::string name = cleaned.substr(0, equals);
    const std::string value = equals == std::string::npos ? "TRUE" : cleaned.substr(equals + 1);

    QObject* control = nullptr;
    const QString wanted = QString::fromLatin1(name.c_str());
    // The first child of the main window whose object name matches, ignoring case, is used.
    for (QObject* child : m_window.findChildren<QObject*>()) {
        if (child->objectName().compare(wanted, Qt::CaseInsensitive) == 0) {
            control = child;
            break;
        }
    }
    // An unknown control or prefix reports "Error:". A control of the wrong type, or an unreadable
    // number, reports "Exception:". Both messages carry the raw part.
    const std::string error = "Error: " + part + "\r\n";
    const std::string failure = "Exception: " + part + "\r\n";
    if (control == nullptr || name.empty())
        return error;
    if (StartsWith(name, "CB_")) {
        auto* box = qobject_cast<QCheckBox*>(control);
        if (box == nullptr)
            return failure;
        box->setChecked(isTrueValue(value));
    } else if (StartsWith(name, "RB_")) {
        auto* button = qobject_cast<QRadioButton*>(control);
        if (button == nullptr)
            return failure;
        // A radio button is checked whatever value the part gives.
        button->setChecked(true);
    } else if (StartsWith(name, "NE_")) {
        auto* edit = qobject_cast<TNumEdit*>(control);
        const std::optional<int> number = ParseInt(value);
        if (edit == nullptr || !number)
            return failure;
        edit->SetValue(*number);
    } else if (StartsWith(name, "CO_")) {
        auto* list = qobject_cast<QComboBox*>(control);
        const std::optional<int> number = ParseInt(value);
        // An item the list does not have would leave it showing nothing.
        if (list == nullptr || !number || std::max(*number, 0) >= list->count())
            return failure;
        // A negative number selects item 0.
        list->setCurrentIndex(std::max(*number, 0));
    } else {
        return error;
    }
    return {};
}

void TPageCommands::ApplyControlSettings(const std::string& text)
{
    // Text starting with "&&" is ignored entirely.
    if (StartsWith(text, "&&"))
        return;
    std::string report;
    for (const std::string& part : settingParts(text))
        report += setControl(part);
    // Every part is tried first, and then all the failures are shown together in one message.
    if (!report.empty())
        CurrentPrompter().message(report);
}

void TPageCommands::ApplyAreaPreset(const std::string& text)
{
    const std::string preset = UpperCase(text);
    // The numbers start after three characters. In "%FB5.3", 'F' picks frets, 'B' picks flats, and
    // "5.3" means first 5 and count 3, so frets 5 to 7. Without a dot the count is 1.
    const std::string numbers = preset.size() > 3 ? preset.substr(3) : std::string();
    const std::size_t dot = numbers.find('.');
    const std::optional<int> first = ParseInt(numbers.substr(0, dot));
    const std::optional<int> count =
        dot == std::string::npos ? std::optional<int>(1) : ParseInt(numbers.substr(dot + 1));
    // A preset shorter than three characters, or one with unreadable numbers, is logged and
    // changes nothing.
    if (preset.size() < 3 || !first || !count) {
        LogError(0, "Area preset " + text);
        return;
    }
    const TVGuitar* board = m_window.VGuitar;
    TControlBar& bar = *m_window.pnlControls;
    // The to-edits first: a from-edit never stands above its to-edit.
    if (preset[1] == 'F') {
        bar.NEToFret->SetValue(*first + *count - 1);
        bar.ne_FromFret->SetValue(*first);
        bar.ne_ToString->SetValue(board->LastString());
        bar.ne_FromString->SetValue(board->FirstString());
    } else {
        // A string preset spans frets 0 to AreaPresetLastFret on strings first to first + count -
        // 1.
        bar.NEToFret->SetValue(AreaPresetLastFret);
        bar.ne_FromFret->SetValue(0);
        bar.ne_ToString->SetValue(*first + *count - 1);
        bar.ne_FromString->SetValue(*first);
    }
    bar.cbAcc->setCurrentIndex(preset[2] == 'B' ? FlatChromaticIndex : SharpChromaticIndex);
    // The drill list goes to its first item before FixAccList rebuilds the accidentals;
    // StartDrill, when it is set, then starts the drill.
    bar.cbDrill->setCurrentIndex(0);
    m_window.Display().FixAccList();
    if (StartDrill)
        StartDrill();
}

void TPageCommands::ClearProgMap()
{
    // After confirmation, only the map of the current instrument's family is cleared, and the
    // frameset is rebuilt to show it.
    if (!CurrentPrompter().askYesNo(ClearMapQuestion))
        return;
    m_window.Profile().ClearMap(TUser::FamilyOf(*m_window.VGuitar));
    m_window.Pages().ReloadFrameset();
}

void TPageCommands::ClearUser()
{
    // Every map is cleared, after a question whose focus starts on No.
    if (CurrentPrompter().askYesNoFocusNo(ClearUserQuestion))
        m_window.Profile().ClearMaps();
}

void TPageCommands::ChoosePageColour()
{
    TUser& user = m_window.Profile();
    // The colour is kept as an int in the order ColourFromBgr reads.
    int colour = user.GetIntSetting(iPageColour);
    if (!CurrentPrompter().chooseColour(colour))
        return;
    user.SetIntSetting(iPageColour, colour);
    m_window.FV->SetDefBackground(ColourFromBgr(colour));
    // The pages write their link colour from the page colour: they are made again.
    m_window.Pages().ReloadFrameset();
}

QPrinter& TPageCommands::Printer()
{
    // The printer is made on first use and then kept, so the settings chosen in the dialog last
    // from one print to the next.
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

void TPageCommands::PrintPage()
{
    QPrinter& printer = Printer();
    TfmPrintCfm question(printer, &m_window);
    if (ShowModal(question) != QDialog::Accepted)
        return;
    // Without a printer Qt writes PDF, and a PDF needs a file to go to.
    if (printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty()) {
        CurrentPrompter().message(NoPrinter);
        return;
    }
    // The page alone, without the navigation bar; a page shown without the
    // frameset (the welcome page) is printed whole.
    TFrameViewer& viewer = *m_window.FV;
    // An empty frame name goes to the viewer when it has no "client" frame.
    const QString client =
        viewer.FrameByName(QStringLiteral("client")) ? QStringLiteral("client") : QString();
    // Pages 1 to PrintLastPage are printed. A false return and a printer in the error state both
    // lead to the same message.
    if (!viewer.PrintFrame(client, &printer, 1, PrintLastPage) || printer.printerState() == QPrinter::Error)
        CurrentPrompter().message(PrintFailed);
}

void TPageCommands::ExecuteCommand(const std::string& text, QObject* sender)
{
    std::string command = text;
    // A leading "^" marks a queued command; it is dropped before matching.
    if (!command.empty() && command.front() == '^')
        command.erase(0, 1);
    if (m_table.Dispatch(command, sender))
        return;
    // "https:" holds no "HTTP:", and other schemes are refused by name.
    if (looksLikeUrl(command))
        openLink(command);
    else
        CurrentPrompter().message(Unhandled + command);
}

void TPageCommands::openLink(const std::string& command)
{
    // Only web and mail links leave the program, through the desktop's own handler.
    const QUrl url(QString::fromLatin1(command.c_str()));
    // The scheme is compared in lower case, so "HTTP:" and "MailTo:" also open.
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
        scheme == QLatin1String("mailto"))
        QDesktopServices::openUrl(url);
    else
        CurrentPrompter().message(LinkRefused + command);
}

void TPageCommands::CustomizeInstrument()
{
    TVGuitar* board = m_window.VGuitar;
    // The dialog works on the board itself; the display, the drawings and the stored tuning then
    // follow the result.
    EditCustomInstrument(*board, m_window.Profile(), m_window.Midi(), &m_window);
    // The drill area spans the new strings; the instrument is kept for the next start.
    m_window.Display().FitStringEdits();
    m_window.Display().RefreshAreaNotes();
    m_window.Display().ApplyInstrumentClef();
    m_window.pbDots->update();
    m_window.pbFretNumbers->update();
    m_window.Profile().SetStringSetting(sTuning, board->TuningString());
}

void TPageCommands::CustomizeKeys()
{
    TfmCustomKeys dialog(m_window.Profile(), &m_window);
    ShowModal(dialog);
    // A running drill starts again, so that its page shows the keys now in force.
    const bool running = m_window.DrillRunning();
    // The stop and the settings save happen even when no drill was running; only a drill that was
    // running starts again.
    m_window.DoStop();
    m_window.SaveSettingsFromControls();
    if (running)
        m_window.DoStartDrill();
}

void TPageCommands::DoHome()
{
    // A hidden control bar means the welcome page is still on its own: Home then goes to
    // _start1.htm, and otherwise to _index.htm.
    const bool firstTime = m_window.pnlControls->isHidden();
    EnterFrameset(firstTime ? "_start1.htm" : "_index.htm");
}

void TPageCommands::EnterFrameset(const std::string& page)
{
    TControlBar* bar = m_window.pnlControls;
    // Read before show(), which would change the answer.
    const bool firstTime = bar->isHidden();
    // The bar takes its place above the fret numbers; the page area gives up the height.
    TNavigation& nav = m_window.Pages().Navigation();
    if (firstTime) {
        bar->show();
        // The welcome page stood alone: there is no page of the frameset to go back to.
        nav.PreviousPage.clear();
    }
    nav.CurrentPage = page;
    m_window.Pages().ReloadFrameset();
    // The MIDI check is posted to the window only the first time the frameset appears, after the
    // reload has been asked for.
    if (firstTime)
        PostWindowMessage(&m_window, TfmVtrMain::MidiCheckMessage, 0, 0);
}

void TPageCommands::TakeMetronome()
{
    const TControlBar* bar = m_window.pnlControls;
    // The tempo comes from the MM slider, halved or not according to the half-time box.
    m_window.Runner().SetTempo(bar->slMM->Position(), bar->cbHalfTime->isChecked());
}

namespace {

// The decimal number of `length` characters at `at`, or nothing.
std::optional<int> digitsAt(const std::string& text, size_t at, size_t length)
{
    // Fails when the digits would run past the end or include any non-digit, so no sign or blank
    // reaches ParseInt.
    if (at + length > text.size())
        return std::nullopt;
    const std::string digits = text.substr(at, length);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return ParseInt(digits);
}

// The speed after the exercise number: "." and two or three digits at `at`
// (the "MM" slider reaches 120); 0 when the command gives none (the slider's
// speed then holds).
std::optional<int> speedAt(const std::string& text, size_t at)
{
    // Examples with at = 4: "SE.3" gives 0, "SE.3.90" gives 90, and "SE.3.9" or "SE.3x" give
    // nothing.
    if (text.size() <= at)
        return 0;
    if (text[at] != '.')
        return std::nullopt;
    const size_t digits = text.size() - at - 1;
    if (digits != 2 && digits != 3)
        return std::nullopt;
    return digitsAt(text, at + 1, digits);
}

} // namespace

void TPageCommands::SampleDrill(const std::string& command)
{
    const size_t dot = command.find('.');
    const std::string rest = command.substr(dot + 1);
    // The text after the first dot must start with 1 to 4: "SAMPLE.2N" gives drill 2 with natural
    // notes.
    if (rest.empty() || rest[0] < '1' || rest[0] > '4') {
        CurrentPrompter().message(Unhandled + command);
        return;
    }
    const int drill = rest[0] - '0';
    TControlBar& bar = *m_window.pnlControls;
    // The drill is stopped before its controls are changed.
    m_window.DoStop();
    bar.cbDrill->setCurrentIndex(drill - 1);
    m_window.Display().FixAccList();
    // The area is frets 0 to 3, across the strings that FitStringEdits sets.
    bar.ne_FromFret->SetValue(0);
    bar.NEToFret->SetValue(3);
    m_window.Display().FitStringEdits();
    bar.cbAcc->setCurrentIndex(SharpChromaticIndex);
    bar.cb_Area->setChecked(true);
    // Drills 1 and 2 also get slider position 60, the tick on and chords off; drills 3 and 4 keep
    // those controls as they are.
    if (drill < 3) {
        bar.slMM->SetByIndex(TSlider::ixPosition, 60);
        bar.cb_Tick->setChecked(true);
        bar.cb_Chord->setChecked(false);
    }
    // The natural notes by meaning: with "ALL" in the list the item moves down.
    if (UpperCase(rest).find('N') != std::string::npos)
        bar.cbAcc->setCurrentIndex(NaturalKeyIndex(m_window.Display().KeyListHasAll()));
    m_window.Display().ApplyKeyMode();
    m_window.DoStartDrill();
}

void TPageCommands::DrillArea(const std::string& command)
{
    std::vector<int> numbers;
    std::string rest =
        command.substr(std::min(command.size(), std::string(TProgressPage::DrillCommand).size()));
    while (numbers.size() < 5) {
        const std::size_t dot = rest.find('.');
        const std::optional<int> number = ParseInt(rest.substr(0, dot));
        if (!number)
            break;
        numbers.push_back(*number);
        if (dot == std::string::npos)
            break;
        rest.erase(0, dot + 1);
    }
    const TVGuitar& board = *m_window.VGuitar;
    const int lastFret = board.GetValue(GuitarModel::viFretMax);
    // The frets must lie within 0 to the board's last fret and the strings within the board, each
    // pair in order.
    if (numbers.size() != 4 || numbers[0] < 0 || numbers[0] > numbers[1] || numbers[1] > lastFret ||
        numbers[2] < board.FirstString() || numbers[2] > numbers[3] || numbers[3] > board.LastString()) {
        CurrentPrompter().message(Unhandled + command);
        return;
    }
    TControlBar& bar = *m_window.pnlControls;
    m_window.DoStop();
    // Area drills use item 2, the third in the list.
    bar.cbDrill->setCurrentIndex(2);
    m_window.Display().FixAccList();
    // The from-edits go to their lowest first, so no from-edit ever stands above its to-edit.
    bar.ne_FromFret->SetValue(0);
    bar.NEToFret->SetValue(numbers[1]);
    bar.ne_FromFret->SetValue(numbers[0]);
    // The from-string edit is first lowered to the board's first string and set again after its
    // to-edit, in the same way as the frets.
    bar.ne_FromString->SetValue(board.FirstString());
    bar.ne_ToString->SetValue(numbers[3]);
    bar.ne_FromString->SetValue(numbers[2]);
    bar.cbAcc->setCurrentIndex(SharpChromaticIndex);
    bar.cb_Area->setChecked(true);
    m_window.Display().ApplyKeyMode();
    m_window.DoStartDrill();
}

void TPageCommands::ExportJournal()
{
    // Without a journal writer there is nothing to export, and no message is shown.
    if (!m_window.m_journal)
        return;
    // Flushed first, so answers still held in memory are in the file read below.
    m_window.m_journal->Flush();
    const std::string journal = m_window.m_journal->Path();
    std::string csv = std::string(JournalCsv::Header) + "\n";
    std::int64_t rows = 0;
    JournalStore store;
    // A missing journal, or one that does not open, leaves rows at 0 and leads to the
    // nothing-to-export message.
    if (FileExists(journal) && store.OpenReadOnly(journal) == JournalStore::OpenResult::Ok) {
        // Each answer becomes one CSV row, and the callback returns true to keep reading. A
        // nonzero code shows the store's last error, and nothing is written.
        const int code = store.ForEach(0, [&](const JournalAnswer& answer) {
            JournalCsv::AppendCsvRow(csv, answer);
            ++rows;
            return true;
        });
        if (code != 0) {
            CurrentPrompter().message("The practice journal could not be read: " + store.LastError());
            return;
        }
    }
    if (rows == 0) {
        CurrentPrompter().message(NothingToExport);
        return;
    }
    // The CSV file goes in the journal's folder, under ExportFileName.
    const std::string target = (std::filesystem::path(journal).parent_path() / ExportFileName).string();
    if (!WriteStringToFile(csv, target)) {
        CurrentPrompter().message(ExportFailed + target + ".");
        return;
    }
    // For example, one row reads "(1 answer)" and three rows read "(3 answers)".
    CurrentPrompter().message("The practice journal (" + std::to_string(rows) +
                              (rows == 1 ? " answer" : " answers") + ") was written to " + target + ".");
}

void TPageCommands::SpecialExercise(const std::string& command)
{
    // In "SE.3.90" the digit at position 3 is 3, which gives exercise 2 at speed 90; the digit 0
    // is turned down.
    const std::optional<int> digit = digitsAt(command, 3, 1);
    const std::optional<int> speed = speedAt(command, 4);
    if (!digit || *digit < 1 || !speed) {
        CurrentPrompter().message(Unhandled + command);
        return;
    }
    m_window.StartExercise(*digit - 1, *speed);
}

void TPageCommands::StringShuttle(const std::string& command)
{
    // In "SES.12" the two digits give 12, which is exercise kind 6. Unknown kinds, and kinds below
    // ekFirstOneString, are turned down.
    const std::optional<int> number = digitsAt(command, 4, 2);
    const std::optional<int> speed = speedAt(command, 6);
    if (!number || !IsExerciseKind(*number - 6) || *number - 6 < ekFirstOneString || !speed) {
        CurrentPrompter().message(Unhandled + command);
        return;
    }
    m_window.StartExercise(*number - 6, *speed);
}

bool TPageCommands::SetFretNo(int index)
{
    // The board, the edits and the setting are all updated before known is returned, so a choice
    // IsFretChoice does not know still takes effect and then rebuilds the page.
    const bool known = IsFretChoice(index);
    const int frets = FretCountOfChoice(index);
    TVGuitar* board = m_window.VGuitar;
    if (board->GetValue(GuitarModel::viFretMax) != frets) {
        board->SetValue(GuitarModel::viFretMax, frets);
        board->Repaint();
    }
    TControlBar& bar = *m_window.pnlControls;
    bar.NEToFret->SetValueMax(frets);
    bar.ne_FromFret->SetValueMax(frets);
    // The maximum is lowered first, then the to-edit is clamped, then the from-edit is clamped to
    // it, which keeps from <= to. For example, going from 24 to 19 frets with an area of 15 to 22
    // gives 15 to 19.
    bar.NEToFret->SetValue(std::min(bar.NEToFret->Value(), frets));
    bar.ne_FromFret->SetValue(std::min(bar.ne_FromFret->Value(), bar.NEToFret->Value()));
    m_window.Profile().SetIntSetting(iFretChoice, index);
    m_window.pbDots->update();
    m_window.pbFretNumbers->update();
    return known;
}

bool TPageCommands::SetGB(int index)
{
    // The kind already chosen changes nothing; the page is made again only
    // when the board shows another kind than the one chosen.
    if (index == m_window.InstrumentIndex)
        return index == static_cast<int>(m_window.VGuitar->CurrentKind());
    // Kinds outside kGuitar to kMandolin are turned down before anything changes.
    if (index < GuitarModel::kGuitar || index > GuitarModel::kMandolin)
        return false;
    m_window.InstrumentIndex = index;
    TVGuitar* board = m_window.VGuitar;
    TUser& user = m_window.Profile();
    // The mandolin has its own sound and staff: the other instruments keep theirs.
    board->SetMandolin(index == GuitarModel::kMandolin);
    if (index != GuitarModel::kMandolin) {
        const bool bass = index >= GuitarModel::kBass4 && index <= GuitarModel::kBass6;
        // Only the bass kinds change the string-count option, which is derived from the kind's
        // index.
        if (bass)
            board->SetOption(GuitarModel::opBassStrings, index + 3);
        board->SetFlag(GuitarModel::flBass, bass);
        board->SetFlag(GuitarModel::flCustom, index == GuitarModel::kCustom);
    }
    // Stored first: the staff's octave and the sound follow the stored kind.
    user.SetBoolSetting(bBass, board->IsBass());
    user.SetIntSetting(iBassStrings, board->GetOption(GuitarModel::opBassStrings));
    user.SetBoolSetting(bCustom, board->IsCustom());
    user.SetBoolSetting(bMandolin, board->IsMandolin());
    user.SetStringSetting(sTuning, board->TuningString());
    // The kept custom tuning is stored only for the mandolin; every other kind stores an empty
    // string.
    user.SetStringSetting(sKeptCustom, board->IsMandolin() ? board->CustomTuningString() : std::string());
    m_window.Display().FitStringEdits();
    m_window.Display().RefreshAreaNotes();
    m_window.Display().ApplyInstrumentClef();
    // The sound is sent after the stored kind has changed, and then the page is rebuilt with the
    // new instrument's pickers.
    m_window.MidiControl().SendInstrumentSound();
    board->Repaint();
    m_window.pbDots->update();
    m_window.pbFretNumbers->update();
    m_window.Pages().ReloadFrameset();
    // Choosing the custom kind goes straight on to the instrument editor.
    if (index == GuitarModel::kCustom)
        CustomizeInstrument();
    return true;
}

bool TPageCommands::SetBPatch(int index)
{
    // The bass sounds are programs 32 to 35.
    if (index > 3)
        return false;
    // Index 0 gives program 32, and index 3 gives program 35.
    m_window.Profile().SetIntSetting(iBassSound, index + 32);
    m_window.MidiControl().SendInstrumentSound();
    return true;
}

bool TPageCommands::SetGPatch(int index)
{
    // The guitar sounds are programs 24 to 30.
    if (index > 6)
        return false;
    // The setting SoundOptionOf picks for a non-bass board with this mandolin state, so a mandolin
    // and a guitar each keep their own program; index 2 gives program 26.
    m_window.Profile().SetIntSetting(SoundOptionOf(false, m_window.VGuitar->IsMandolin()), index + 24);
    m_window.MidiControl().SendInstrumentSound();
    return true;
}

bool TPageCommands::SetMidiDevice(int index)
{
    TMidiControl& midi = m_window.MidiControl();
    // Picking the device that is already open changes nothing.
    if (index == midi.OpenDeviceIndex())
        return true;
    if (midi.Choose(index))
        return true;
    // The device chosen before was closed for the one that failed: the first
    // device, now the stored one, is opened, so that the picker can show it.
    midi.Open(-1);
    return false;
}

void TPageCommands::setBoardFlag(int flag, int option, bool on)
{
    TVGuitar* board = m_window.VGuitar;
    // An unchanged flag is skipped, so picking the item already shown stores and repaints nothing.
    if (board->GetFlag(flag) == on)
        return;
    board->SetFlag(flag, on);
    m_window.Profile().SetBoolSetting(option, on);
    board->Repaint();
    m_window.pbDots->update();
    m_window.pbFretNumbers->update();
}

// The two-way pickers (headstock, strings, first string): 0 or 1.
bool TPageCommands::SetHS(int index)
{
    if (index > 1)
        return false;
    setBoardFlag(GuitarModel::flHeadstockRight, bHeadstockRight, index == 1);
    return true;
}

bool TPageCommands::SetSN(int index)
{
    if (index > 1)
        return false;
    setBoardFlag(GuitarModel::flNylon, bNylon, index == 1);
    return true;
}

bool TPageCommands::Set1S(int index)
{
    if (index > 1)
        return false;
    setBoardFlag(GuitarModel::flFirstStringDown, bFirstStringDown, index == 1);
    return true;
}

bool TPageCommands::SetNotationSystem(int index)
{
    // The index is clamped to 0 to 3 and applied. The return is false when clamping changed it:
    // for example, 5 stores 3 and the page is rebuilt.
    const int system = std::clamp(index, 0, 3);
    m_window.Profile().SetIntSetting(iNotation, system);
    m_window.Display().ApplyNotation();
    return system == index;
}

bool TPageCommands::SetNotationStyle(int index)
{
    // Round dots, square dots, note names.
    if (index > 2)
        return false;
    m_window.Profile().SetIntSetting(iNotationStyle, index);
    m_window.Display().ApplyNotation();
    return true;
}

bool TPageCommands::SetOctaveNumbers(int index)
{
    if (index > 1)
        return false;
    m_window.Profile().SetBoolSetting(bScientificOctaves, index == 1);
    return true;
}

bool TPageCommands::SetDots(int index)
{
    // On the fretboard, on the side, both.
    if (index > 2)
        return false;
    m_window.Profile().SetIntSetting(iPositionDots, index);
    m_window.pbDots->update();
    return true;
}

bool TPageCommands::SetFbd(int index)
{
    // An index equal to the stored wood changes nothing.
    if (index == m_window.Profile().GetIntSetting(iWood))
        return true;
    m_window.Profile().SetIntSetting(iWood, index);
    SelectWood(index);
    // An item past the woods there are wraps round to one of them.
    return index < m_window.FbdColl.Count();
}

void TPageCommands::SelectWood(int index)
{
    TVGuitar* board = m_window.VGuitar;
    const int count = m_window.FbdColl.Count();
    if (count > 0) {
        // The index wraps round: with 4 woods, 5 gives 1 and -1 gives 3.
        const int wood = ((index % count) + count) % count;
        // The picture and the string shadows change only when the wood changes, while the fret and
        // inlay colours below are set on every call.
        if (wood != m_woodIndex) {
            m_woodIndex = wood;
            const TFileColl& woods = m_window.FbdColl;
            m_window.JpgImage1.LoadFromData(BytesOf(woods.LoadToString(woods.NameOf(wood))));
            board->SetWoodPicture(m_window.JpgImage1.Picture());
            board->SetFlag(GuitarModel::flStringShadows, WoodLookOf(wood).stringShadows);
            board->Repaint();
        }
    }
    // With no woods at all, m_woodIndex keeps its earlier value for the colours.
    const WoodLook look = WoodLookOf(m_woodIndex);
    board->SetFretColour(ColourFromBgr(static_cast<int>(look.fretColour)));
    board->SetInlayDotColour(ColourFromBgr(static_cast<int>(look.inlayColour)));
}
