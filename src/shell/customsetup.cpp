/*
 * Builds the custom instrument dialog by hand and keeps it bound to the fretboard. The constructor
 * builds the widgets, loads the mandolin's double-string values, then bindToGuitar copies the
 * board's string count, string types, open notes and staff choice into them. Each edit's handler
 * writes straight to the board and repaints it, or to the user's settings, and the detune also
 * goes to the MIDI channel. m_binding is set while the code fills widgets itself, so those
 * handlers return without writing the same values back. Esc ends the dialog as accepted.
 */
#include "shell/customsetup.h"

#include "base/useroptions.h"
#include "controls/noteedit.h"
#include "controls/numedit.h"
#include "instrument/fretboard.h"
#include "shell/midicontrol.h"
#include "shell/modaldialog.h"
#include "shell/stringtypelist.h"
#include "sound/midi.h"
#include "users/user.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <algorithm>

using namespace UserOptions;

namespace {

// Shown read-only in the help pane, one entry per line, joined with newlines in build.
constexpr const char* HelpLines[] = {"CUSTOM INSTRUMENT SETUP",
                                     "",
                                     "1. ",
                                     "Select the number of strings from",
                                     "the control on the top.",
                                     "",
                                     "2.",
                                     "Select the appearance of the ",
                                     "strings from the pull-down menu",
                                     "on the left column",
                                     "",
                                     "3.",
                                     "Set the tuning of the strings",
                                     "from the controls on the right."};

// Item order matters: cbCustomStaffChange stores the chosen index, and ApplyInstrumentClef treats
// indices 1 and 3 as bass staves.
constexpr const char* StaffItems[] = {"Treble staff + octave offset", "Bass staff + octave offset",
                                      "Treble staff, no offset", "Bass staff, no offset"};

// The form's open notes of strings 1..8, before the fretboard's are read.
constexpr int FormTuning[TfmCustomSetup::Rows] = {64, 59, 55, 50, 45, 40, 35, 35};
constexpr int LowestOpenNote = 24;
constexpr int HighestOpenNote = 88;
// The type a list shows when the stored one is none of its items.
constexpr int FallbackType = 5;

// Stored types 0 to StringTypeCount - 1 show as themselves; any negative or larger type shows
// FallbackType.
int shownType(int type)
{
    return type >= 0 && type < GuitarModel::StringTypeCount ? type : FallbackType;
}

// Row r (string r + 1) sits at RowTop + r * RowStep, so row 0 is at 60 and row 7 at 228, above the
// staff list at 256.
constexpr int RowTop = 60;
constexpr int RowStep = 24;
constexpr int TypeLeft = 218;
constexpr int TuningLeft = 366;

// The longest text a double-string edit shows, at its largest value.
const QString LongestDelayText = QStringLiteral("Play second string 25 milliseconds after first");

} // namespace

// build must create the widgets before they are enabled or filled. The double-string values are
// loaded under m_binding so their handlers neither store them again nor resend the detune.
// bindToGuitar comes last.
TfmCustomSetup::TfmCustomSetup(TVGuitar& guitar, TUser& user, TMidi& midi, QWidget* parent)
    : QDialog(parent), m_guitar(guitar), m_user(user), m_midi(midi)
{
    build();
    // The mandolin keeps its four strings and its staff.
    const bool mandolin = m_user.GetBoolSetting(bMandolin);
    SC->setEnabled(!mandolin);
    cbCustomStaff->setEnabled(!mandolin);
    gbMandolin->setVisible(mandolin);
    m_binding = true;
    neMDeTime->SetValue(m_user.DoubleCourseDelay());
    neMDetune->SetValue(m_user.DoubleCourseDetune());
    m_binding = false;
    bindToGuitar();
}

// Example: a 200-pixel text gives an edit of 231 and 218 + 8 + 231 + 8 + 10 = 475, exactly the
// form width; a 250-pixel text gives 525.
int TfmCustomSetup::WidthFor(int delayTextWidth)
{
    // The edit: its text, the arrows and the frame; the group's margins; the
    // dialog's right margin. Never narrower than the form as drawn.
    const int edit = delayTextWidth + 15 + 16;
    return std::max(static_cast<int>(FormWidth), TypeLeft + 8 + edit + 8 + 10);
}

// Each widget's initial value is set before its change signal is connected, so build itself never
// writes to the fretboard or the profile.
void TfmCustomSetup::build()
{
    setObjectName(QStringLiteral("fmCustomSetup"));
    setWindowTitle(QLatin1String(Caption));
    // Only the mandolin shows the double-string edits.
    if (m_user.GetBoolSetting(bMandolin))
        m_width = WidthFor(fontMetrics().horizontalAdvance(LongestDelayText));
    // Room right of the type column for the staff list and the double-string group: 475 - 10 - 218
    // = 247 at the form width.
    const int columnsWidth = m_width - 10 - TypeLeft;
    setFixedSize(m_width, FormHeight);
    // On the middle of the screen, where it hides little of the board it changes.
    if (const QScreen* shown = screen())
        move(shown->availableGeometry().center() - rect().center());

    SC = new TNumEdit(this);
    SC->setObjectName(QStringLiteral("SC"));
    SC->SetCommentLeft(QStringLiteral("  Total number of strings =  "));
    SC->SetValueMin(3);
    SC->SetValueMax(8);
    SC->SetValue(6);
    SC->SetEditorEnabled(false);
    SC->setGeometry(10, 10, 260, 24);
    connect(SC, &QLineEdit::textChanged, this, [this] { SCChange(); });

    memoHelp = new QPlainTextEdit(this);
    memoHelp->setObjectName(QStringLiteral("memoHelp"));
    memoHelp->setReadOnly(true);
    QStringList help;
    for (const char* line : HelpLines)
        help << QLatin1String(line);
    memoHelp->setPlainText(help.join(QLatin1Char('\n')));
    // The help keeps its lines as written.
    memoHelp->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont small = memoHelp->font();
    small.setPointSize(8);
    memoHelp->setFont(small);
    memoHelp->setGeometry(10, 42, 200, 226);

    QFont bold = font();
    bold.setBold(true);
    lblStringType = new QLabel(QStringLiteral("String type"), this);
    lblStringType->setFont(bold);
    lblStringType->setGeometry(TypeLeft, 40, 140, 18);
    lblStringTuning = new QLabel(QStringLiteral("String tuning"), this);
    lblStringTuning->setFont(bold);
    lblStringTuning->setGeometry(TuningLeft, 40, 100, 18);

    // All eight rows are built whatever the board's string count; showRows later hides the rows
    // above it.
    for (int row = 0; row < Rows; ++row) {
        const int string = row + 1;
        const int top = RowTop + row * RowStep;
        auto* list = new TStringTypeList(this);
        list->setObjectName(QStringLiteral("cb%1").arg(string));
        list->setProperty("tag", string);
        list->setGeometry(TypeLeft, top, 140, 22);
        connect(list, &QComboBox::activated, this, [this, string] { cbClick(string); });
        cb[static_cast<size_t>(row)] = list;

        auto* note = new TNoteEdit(this);
        note->setObjectName(QStringLiteral("ne%1").arg(string));
        note->setProperty("tag", string);
        note->SetShowOctave(true);
        note->SetScientificOctaves(m_user.GetBoolSetting(bScientificOctaves));
        note->SetSharp(false);
        note->SetFlat(false);
        note->SetLoop(false);
        note->SetValueMin(LowestOpenNote);
        note->SetValueMax(HighestOpenNote);
        note->SetValue(FormTuning[row]);
        note->setGeometry(TuningLeft, top, m_width - 10 - TuningLeft, 22);
        connect(note, &QLineEdit::textChanged, this, [this, string] { neChange(string); });
        ne[static_cast<size_t>(row)] = note;
    }

    cbCustomStaff = new QComboBox(this);
    cbCustomStaff->setObjectName(QStringLiteral("cbCustomStaff"));
    for (const char* item : StaffItems)
        cbCustomStaff->addItem(QLatin1String(item));
    cbCustomStaff->setGeometry(TypeLeft, 256, columnsWidth, 22);
    // Unlike the string lists' activated, currentIndexChanged also fires when code sets the index,
    // so bindToGuitar's selection reaches cbCustomStaffChange and is stopped there by m_binding.
    connect(cbCustomStaff, &QComboBox::currentIndexChanged, this, [this] { cbCustomStaffChange(); });

    // Over rows 5 to 8, which the four-string mandolin never shows.
    gbMandolin = new QGroupBox(QStringLiteral(" Double-string parameters"), this);
    gbMandolin->setObjectName(QStringLiteral("gbMandolin"));
    // Top of row 5 is 60 + 4 * 24 = 156; with height 92 the group ends at 248, above the staff
    // list.
    gbMandolin->setGeometry(TypeLeft, RowTop + 4 * RowStep, columnsWidth, 92);
    neMDeTime = new TNumEdit(gbMandolin);
    neMDeTime->setObjectName(QStringLiteral("neMDeTime"));
    neMDeTime->SetCommentLeft(QStringLiteral("Play second string "));
    neMDeTime->SetCommentRight(QStringLiteral(" milliseconds after first"));
    neMDeTime->SetValueMin(0);
    neMDeTime->SetValueMax(25);
    neMDeTime->setGeometry(8, 24, columnsWidth - 16, 24);
    connect(neMDeTime, &QLineEdit::textChanged, this, [this] { neMDeTimeChange(); });
    neMDetune = new TNumEdit(gbMandolin);
    neMDetune->setObjectName(QStringLiteral("neMDetune"));
    neMDetune->SetCommentLeft(QStringLiteral("Tune second string "));
    neMDetune->SetCommentRight(QStringLiteral(" cents from first"));
    neMDetune->SetValueMin(0);
    neMDetune->SetValueMax(10);
    neMDetune->setGeometry(8, 56, columnsWidth - 16, 24);
    connect(neMDetune, &QLineEdit::textChanged, this, [this] { neMDetuneChange(); });

    btnTest = new QPushButton(QStringLiteral("&Test"), this);
    btnTest->setObjectName(QStringLiteral("btnTest"));
    btnTest->setGeometry(10, 280, 90, 26);
    // Test never becomes the default while focused, so Enter keeps closing the dialog through OK.
    btnTest->setAutoDefault(false);
    connect(btnTest, &QPushButton::clicked, this, [this] { btnTestClick(); });
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(TuningLeft, 280, m_width - 10 - TuningLeft, 26);
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
}

// Everything is filled under m_binding so no change handler writes back to the board or profile;
// showRows runs after the flag is cleared.
void TfmCustomSetup::bindToGuitar()
{
    m_binding = true;
    SC->SetValue(m_guitar.GetOption(GuitarModel::opCustomStrings));
    for (int row = 0; row < Rows; ++row) {
        const int string = row + 1;
        TStringTypeList* list = cb[static_cast<size_t>(row)];
        list->SetStringPicture(m_guitar.Pictures().Strings);
        list->setCurrentIndex(shownType(m_guitar.StringType(string)));
        ne[static_cast<size_t>(row)]->SetValue(m_guitar.CustomTuning(string));
    }
    // The mandolin always shows MandolinStaffChoice; an out-of-range stored index falls back to
    // item 0.
    const int staff =
        m_user.GetBoolSetting(bMandolin) ? MandolinStaffChoice : m_user.GetIntSetting(iCustomStaff);
    cbCustomStaff->setCurrentIndex(staff >= 0 && staff < cbCustomStaff->count() ? staff : 0);
    m_binding = false;
    showRows();
}

void TfmCustomSetup::showRows()
{
    // The count comes from the board, not from SC, so this works after binding and after SCChange
    // alike. Example: count 6 shows rows 0 to 5 and hides rows 6 and 7.
    const int count = m_guitar.GetOption(GuitarModel::opCustomStrings);
    for (int row = 0; row < Rows; ++row) {
        const bool shown = row + 1 <= count;
        cb[static_cast<size_t>(row)]->setVisible(shown);
        ne[static_cast<size_t>(row)]->setVisible(shown);
    }
}

void TfmCustomSetup::SCChange()
{
    if (m_binding)
        return;
    m_guitar.SetOption(GuitarModel::opCustomStrings, SC->Value());
    m_guitar.Repaint();
    showRows();
}

void TfmCustomSetup::cbClick(int string)
{
    // Strings outside 1..Rows are ignored because they index cb.
    if (m_binding || string < 1 || string > Rows)
        return;
    TStringTypeList* list = cb[static_cast<size_t>(string - 1)];
    if (string > m_guitar.GetOption(GuitarModel::opCustomStrings)) {
        // Not a string of the instrument: the list keeps showing what the board has.
        m_binding = true;
        list->setCurrentIndex(shownType(m_guitar.StringType(string)));
        m_binding = false;
        return;
    }
    m_guitar.SetStringType(string, list->currentIndex());
    m_guitar.Repaint();
}

void TfmCustomSetup::neChange(int string)
{
    if (m_binding || string < 1 || string > Rows)
        return;
    // Every place of the board takes its new note at once.
    m_guitar.SetCustomTuning(string, ne[static_cast<size_t>(string - 1)]->Value());
    m_guitar.Repaint();
}

void TfmCustomSetup::cbCustomStaffChange()
{
    if (!m_binding)
        m_user.SetIntSetting(iCustomStaff, cbCustomStaff->currentIndex());
}

void TfmCustomSetup::neMDeTimeChange()
{
    if (!m_binding)
        m_user.SetInt(DoubleCourseDelayName, neMDeTime->Value());
}

void TfmCustomSetup::neMDetuneChange()
{
    if (m_binding)
        return;
    m_user.SetInt(DoubleCourseDetuneName, neMDetune->Value());
    // The detune also reaches the double-course channel at once, so the next Test already sounds
    // it.
    m_midi.SetChannelDetune(MidiChannel::DoubleCourse, neMDetune->Value());
}

void TfmCustomSetup::btnTestClick()
{
    // Earlier 3000 ms test notes are silenced first so repeated clicks do not pile up. The second
    // note's timer has the dialog as context, so it is dropped if the dialog is destroyed before
    // the delay ends.
    m_midi.AllNotesOff();
    m_midi.PlayNote(TestNote, MidiChannel::Note, TestNoteMs);
    QTimer::singleShot(m_user.DoubleCourseDelay(), this,
                       [this] { m_midi.PlayNote(TestNote, MidiChannel::DoubleCourse, TestNoteMs); });
}

void TfmCustomSetup::reject()
{
    // Esc and the close box give the same Accepted result as OK.
    done(QDialog::Accepted);
}

void EditCustomInstrument(TVGuitar& guitar, TUser& user, TMidi& midi, QWidget* parent)
{
    // The dialog lives on the stack and is destroyed when this function returns.
    TfmCustomSetup dialog(guitar, user, midi, parent);
    ShowModal(dialog);
}
