/*
 * Builds the drill control bar from six panels placed side by side in a fixed order, and lays it
 * out in a full or a compact arrangement. The constructor applies and measures each arrangement in
 * turn to learn their narrowest widths. resizeEvent later turns compact whenever the bar is
 * narrower than the full minimum, then gives any spare width to the drill and key lists. Fonts are
 * set by a style sheet in arrange, so every measurement follows an arrange call. Tags and hints
 * are kept as dynamic properties, which lets SetShowHints clear tool tips and bring them back.
 */
#include "shell/controlbar.h"

#include "controls/numedit.h"
#include "controls/slider.h"
#include "instrument/keychoice.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

#include <utility>

namespace {

// Dynamic property names: TagOf and SetTag use the first, while setHint and SetShowHints use the
// second.
constexpr const char* TagProperty = "Tag";
constexpr const char* HintProperty = "Hint";

// The hint is stored apart from the tool tip so that SetShowHints can clear the tool tip and later
// restore it from the property.
void setHint(QWidget* widget, const QString& hint)
{
    widget->setProperty(HintProperty, hint);
    widget->setToolTip(hint);
}

// A width of 0 leaves the panel free to stretch. pnlOptions is made this way and is the one panel
// given stretch 1 in the bar's row.
TGPanel* makePanel(QWidget* parent, const char* name, int width)
{
    auto* panel = new TGPanel(parent);
    panel->setObjectName(QLatin1String(name));
    panel->SetBevelOuter(TGPanel::bvRaised);
    SetTag(panel, 0);
    if (width > 0)
        panel->setFixedWidth(width);
    return panel;
}

// The knob shows the value: a plain number, or tenths of a second for the answer time.
void writePlainKnob(TSlider*, int position, QString& caption)
{
    caption = QString::number(position);
}

void writeSecondsKnob(TSlider*, int position, QString& caption)
{
    // The position counts tenths of a second: 30 shows "3.0" and 45 shows "4.5".
    caption = QString::number(position / 10) + QLatin1Char('.') + QString::number(position % 10);
}

TSlider* makeSlider(QWidget* parent, const char* name, const char* caption, int position, int low, int high,
                    decltype(TSlider::OnWriteKnob) knobWriter)
{
    auto* slider = new TSlider(parent);
    slider->setObjectName(QLatin1String(name));
    slider->SetCaption(QLatin1String(caption));
    slider->OnWriteKnob = std::move(knobWriter);
    // Top takes the high end and bottom the low end. The position is set last, after both bounds.
    slider->SetByIndex(TSlider::ixPosTop, high);
    slider->SetByIndex(TSlider::ixPosBottom, low);
    slider->SetByIndex(TSlider::ixPosition, position);
    slider->setAutoFillBackground(true);
    SetTag(slider, SliderTag);
    return slider;
}

TNumEdit* makeEdit(QWidget* parent, const char* name, const char* comment, const char* hint, int value,
                   int low, int high)
{
    auto* edit = new TNumEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->SetCommentLeft(QLatin1String(comment));
    edit->SetValueMin(low);
    edit->SetValueMax(high);
    edit->SetValue(value);
    setHint(edit, QLatin1String(hint));
    return edit;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, const char* hint)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setFocusPolicy(Qt::NoFocus);
    // With a null hint the button gets neither a tool tip nor a stored hint, so SetShowHints never
    // gives it one (BtnStart).
    if (hint)
        setHint(button, QLatin1String(hint));
    return button;
}

} // namespace

int TagOf(const QWidget* widget)
{
    // A null widget, or one never tagged, reads as 0 because an invalid property converts to 0.
    return widget ? widget->property(TagProperty).toInt() : 0;
}

void SetTag(QWidget* widget, int tag)
{
    widget->setProperty(TagProperty, tag);
}

TControlBar::TControlBar(QWidget* parent) : TGPanel(parent)
{
    setObjectName(QStringLiteral("pnlControls"));
    // 131072 equals TopAlignTag (0x20000).
    SetTag(this, 131072);
    // The same colour as BarColour, which holds it with blue in the high byte (0xB1FAF8).
    SetColor(QColor(0xF8, 0xFA, 0xB1));
    SetBevelOuter(bvNone);
    setFixedHeight(BarHeight);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    buildSliders();
    buildButtons();
    buildMode();
    buildArea();
    buildOptions();
    buildColour();
    // Only pnlOptions stretches, so width beyond what the other panels take goes to the option
    // grid.
    for (QWidget* panel :
         {static_cast<QWidget*>(Panel3), static_cast<QWidget*>(Panel1), static_cast<QWidget*>(pnlMode),
          static_cast<QWidget*>(pnlArea), static_cast<QWidget*>(pnlOptions), static_cast<QWidget*>(pnlColor)})
        row->addWidget(panel, panel == pnlOptions ? 1 : 0);
    // Each arrangement is measured only after arrange has set its fonts and widths. Ending on the
    // full arrangement leaves the bar full, while the compact minimum becomes the least width the
    // bar accepts.
    arrange(true);
    m_compactWidth = requiredWidth();
    arrange(false);
    m_fullWidth = requiredWidth();
    setMinimumWidth(m_compactWidth);
    hide();
}

void TControlBar::buildSliders()
{
    Panel3 = makePanel(this, "Panel3", 107);
    slVol = makeSlider(Panel3, "slVol", "VOL", 100, 27, 127, writePlainKnob);
    slMM = makeSlider(Panel3, "slMM", "MM", 60, 10, 120, writePlainKnob);
    // Answer time in tenths of a second: 10..50 shows 1.0 to 5.0 and starts at 3.0.
    slTime = makeSlider(Panel3, "slTime", "Q&A", 30, 10, 50, writeSecondsKnob);
    auto* row = new QHBoxLayout(Panel3);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(1);
    for (TSlider* slider : {slVol, slMM, slTime})
        row->addWidget(slider);
}

void TControlBar::buildButtons()
{
    Panel1 = makePanel(this, "Panel1", 30);
    BtnBack = makeButton(Panel1, "BtnBack", QString(), "Reopen previous page");
    BtnBack->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    BtnBack->setEnabled(false);
    BtnSilence = makeButton(Panel1, "BtnSilence", QString(), "Stop all sounds");
    BtnSilence->setIcon(style()->standardIcon(QStyle::SP_MediaVolumeMuted));
    auto* column = new QVBoxLayout(Panel1);
    column->setContentsMargins(2, 3, 2, 3);
    column->setSpacing(2);
    column->addWidget(BtnBack);
    column->addWidget(BtnSilence);
}

void TControlBar::buildMode()
{
    pnlMode = makePanel(this, "pnlMode", 204);
    cbDrill = new QComboBox(pnlMode);
    cbDrill->setObjectName(QStringLiteral("cbDrill"));
    cbDrill->addItems(
        {QStringLiteral("Drill 1. PACING POS-TO-NOTE"), QStringLiteral("Drill 2. PACING NOTE-TO-POS"),
         QStringLiteral("Drill 3. Q&A POS-TO-NOTE"), QStringLiteral("Drill 4. Q&A NOTE-TO-POS")});
    BtnNext = makeButton(pnlMode, "BtnNext", QStringLiteral(">"), "Change to next type of drill");
    // Shares cbDrill's geometry (see placeModeControls) and replaces the drill list and BtnNext
    // while an exercise runs.
    eSpecialEx = new QLineEdit(QStringLiteral("Special Exercise"), pnlMode);
    eSpecialEx->setObjectName(QStringLiteral("eSpecialEx"));
    eSpecialEx->setReadOnly(true);
    // A caption, not a field to type in: no focus, no selection.
    eSpecialEx->setFocusPolicy(Qt::NoFocus);
    eSpecialEx->hide();

    BtnStart = makeButton(pnlMode, "BtnStart", QStringLiteral("Start  (F2)"), nullptr);
    // placeModeControls gives BtnStop exactly BtnStart's geometry, so the two buttons share one
    // place.
    BtnStop = makeButton(pnlMode, "BtnStop", QStringLiteral("Stop  (ESC)"), "Stop current drill");
    cbAcc = new QComboBox(pnlMode);
    cbAcc->setObjectName(QStringLiteral("cbAcc"));
    for (QComboBox* list : {cbDrill, cbAcc}) {
        // Sized to the longest item, also after the fonts change; the open
        // list is never narrower than its items.
        list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        list->view()->setTextElideMode(Qt::ElideNone);
        // The tip is recomputed for every new current text, because the cut test depends on which
        // text is shown.
        connect(list, &QComboBox::currentTextChanged, this, [this, list] { showCutText(list); });
    }
    // The items come from the key list that also says what each one means.
    for (const std::string& item : KeyChoiceItems(false))
        cbAcc->addItem(QString::fromStdString(item));
    BtnToggleFlat = makeButton(pnlMode, "BtnToggleFlat", QStringLiteral("#b"), "Toggle FLAT and SHARP");
}

void TControlBar::buildArea()
{
    pnlArea = makePanel(this, "pnlArea", 190);
    // Frets run 0..19 and start at 0..3; strings run 1..6 and start at 1..6.
    ne_FromFret = makeEdit(pnlArea, "ne_FromFret", "From fret ", "Drill area - starting fret", 0, 0, 19);
    NEToFret = makeEdit(pnlArea, "NEToFret", "To fret ", "Drill area - ending fret", 3, 0, 19);
    ne_FromString =
        makeEdit(pnlArea, "ne_FromString", "From string ", "Drill area - starting string", 1, 1, 6);
    ne_ToString = makeEdit(pnlArea, "ne_ToString", "To string ", "Drill area - ending string", 6, 1, 6);
    auto* grid = new QGridLayout(pnlArea);
    grid->setContentsMargins(3, 4, 3, 4);
    grid->setSpacing(3);
    // Fret edits go in column 0 and string edits in column 1, with the "from" edit above the "to"
    // edit.
    grid->addWidget(ne_FromFret, 0, 0);
    grid->addWidget(NEToFret, 1, 0);
    grid->addWidget(ne_FromString, 0, 1);
    grid->addWidget(ne_ToString, 1, 1);
}

// An empty hint stores no hint, so that box never shows a tool tip, even after SetShowHints(true).
QCheckBox* TControlBar::addOption(QWidget* parent, const char* name, const QString& caption,
                                  const QString& hint, bool checked)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    box->setChecked(checked);
    box->setFocusPolicy(Qt::NoFocus);
    box->setAutoFillBackground(true);
    if (!hint.isEmpty())
        setHint(box, hint);
    return box;
}

void TControlBar::buildOptions()
{
    pnlOptions = makePanel(this, "pnlOptions", 0);
    cbShowNotes = addOption(pnlOptions, "cbShowNotes", QStringLiteral("Show notes"),
                            QStringLiteral("Always show notes names in drill area"), false);
    cb_Area = addOption(pnlOptions, "cb_Area", QStringLiteral("Show area"), QStringLiteral("Show drill area"),
                        true);
    cb_FbdNumbers = addOption(pnlOptions, "cb_FbdNumbers", QStringLiteral("Show fret #"), {}, true);
    cbShowDots = addOption(pnlOptions, "cbShowDots", QStringLiteral("Show dots"), {}, true);
    cb_Tick =
        addOption(pnlOptions, "cb_Tick", QStringLiteral("MM Tick"), QStringLiteral("Audible MM tick"), true);
    // "&&" shows a single "&", because one "&" alone would mark a mnemonic.
    cb_Timed = addOption(pnlOptions, "cb_Timed", QStringLiteral("Timed Q&&A"),
                         QStringLiteral("Limited time for answer"), true);
    cb_StaffNote = addOption(pnlOptions, "cb_StaffNote", QStringLiteral("Staff + note"), {}, true);
    cb_Hints = addOption(pnlOptions, "cb_Hints", QStringLiteral("Show hints"), {}, true);
    cb_Note = addOption(pnlOptions, "cb_Note", QStringLiteral("Play note"),
                        QStringLiteral("Play drill notes"), true);
    cb_Chord = addOption(pnlOptions, "cb_Chord", QStringLiteral("Play chord"),
                         QStringLiteral("Play chord with note"), false);
    cb_PlayQ = addOption(pnlOptions, "cb_PlayQ", QStringLiteral("Play Q note"),
                         QStringLiteral("Play note on question"), false);
    cbHoverStaff = addOption(pnlOptions, "cbHoverStaff", QStringLiteral("Hover staff"), {}, false);

    auto* grid = new QGridLayout(pnlOptions);
    grid->setContentsMargins(4, 2, 2, 2);
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(0);
    const QCheckBox* order[] = {cbShowNotes,  cb_Area,  cb_FbdNumbers, cbShowDots, cb_Tick,  cb_Timed,
                                cb_StaffNote, cb_Hints, cb_Note,       cb_Chord,   cb_PlayQ, cbHoverStaff};
    // Twelve boxes in three rows, filled down each column: i = 4 (cb_Tick) goes to row 4 % 3 = 1,
    // column 4 / 3 = 1.
    for (int i = 0; i < 12; ++i)
        grid->addWidget(const_cast<QCheckBox*>(order[i]), i % 3, i / 3);
}

void TControlBar::buildColour()
{
    pnlColor = makePanel(this, "pnlColor", 110);
    pnlColor->SetColor(QColor(0xFF, 0xFF, 0xD0));
    pnlColor->SetCaption(QStringLiteral("C O L O R"));
    lblDrillTime = new QLabel(QStringLiteral("00:00"), pnlColor);
    lblDrillTime->setObjectName(QStringLiteral("lblDrillTime"));
    setHint(lblDrillTime, QStringLiteral("Current drill running time"));
    lblTotDrillTime = new QLabel(QStringLiteral("00:00"), pnlColor);
    lblTotDrillTime->setObjectName(QStringLiteral("lblTotDrillTime"));
    setHint(lblTotDrillTime, QStringLiteral("Total drill running time"));
    cbFretless = addOption(pnlColor, "cbFretless", QStringLiteral("Fretless"), {}, false);
    cbFretsFiled = addOption(pnlColor, "cbFretsFiled", QStringLiteral("Filed"), {}, false);
    // Filed starts disabled and is never enabled in this code.
    cbFretsFiled->setEnabled(false);
    cbHalfTime = addOption(pnlColor, "cbHalfTime", QStringLiteral("Half time"), {}, false);
    DbgTimerOff = addOption(pnlColor, "DbgTimerOff", QStringLiteral("Timer off"), {}, false);
    // The two Dbg boxes are hidden and placeColourBoxes never puts them in the grid.
    DbgTimerOff->hide();
    DbgHandlerOff = addOption(pnlColor, "DbgHandlerOff", QStringLiteral("Handler off"), {}, false);
    DbgHandlerOff->hide();
    for (QCheckBox* box : {cbFretless, cbFretsFiled, cbHalfTime})
        box->setAutoFillBackground(false);

    auto* grid = new QGridLayout(pnlColor);
    grid->setContentsMargins(4, 2, 2, 2);
    // The grid is left empty here; placeColourBoxes fills it on every arrange.
    grid->setSpacing(0);
}

void TControlBar::placeColourBoxes(bool compact)
{
    auto* grid = qobject_cast<QGridLayout*>(pnlColor->layout());
    if (!grid)
        return;
    // Taken out first so that each arrange places every widget in exactly one cell.
    for (QWidget* widget : {static_cast<QWidget*>(lblDrillTime), static_cast<QWidget*>(lblTotDrillTime),
                            static_cast<QWidget*>(cbFretless), static_cast<QWidget*>(cbFretsFiled),
                            static_cast<QWidget*>(cbHalfTime)})
        grid->removeWidget(widget);
    grid->addWidget(lblDrillTime, 0, 0);
    grid->addWidget(lblTotDrillTime, 0, 1);
    if (compact) {
        // One box a row: the narrow panel has no room for two.
        grid->addWidget(cbFretless, 1, 0, 1, 2);
        grid->addWidget(cbFretsFiled, 2, 0, 1, 2);
        grid->addWidget(cbHalfTime, 3, 0, 1, 2);
    } else {
        // Full: Fretless and Filed share row 1, and Half time spans row 2.
        grid->addWidget(cbFretless, 1, 0);
        grid->addWidget(cbFretsFiled, 1, 1);
        grid->addWidget(cbHalfTime, 2, 0, 1, 2);
    }
}

int TControlBar::listWidthWanted() const
{
    // The drill list on its row; the start button and the key list on the next.
    return std::max(cbDrill->sizeHint().width(), startWidth() + 2 + cbAcc->sizeHint().width());
}

int TControlBar::startWidth() const
{
    // Reads m_compact, so arrange must set that flag before it places the mode controls.
    return m_compact ? 50 : 70;
}

void TControlBar::placeModeControls(int listWidth)
{
    // With listWidth 174: BtnNext sits at x 180 and is 20 wide. cbAcc starts at 76 and is 174 - 70
    // - 2 = 102 wide, ending 2 pixels before BtnToggleFlat. pnlMode becomes 174 + 30 = 204 wide.
    cbDrill->setGeometry(4, 4, listWidth, 24);
    BtnNext->setGeometry(listWidth + 6, 4, 20, 24);
    BtnStart->setGeometry(4, 32, startWidth(), 24);
    BtnStop->setGeometry(BtnStart->geometry());
    cbAcc->setGeometry(startWidth() + 6, 32, listWidth - startWidth() - 2, 24);
    BtnToggleFlat->setGeometry(listWidth + 6, 32, 20, 24);
    eSpecialEx->setGeometry(cbDrill->geometry());
    pnlMode->setFixedWidth(listWidth + 30);
    // The widths have just changed, so the cut test is run again for both lists.
    for (QComboBox* list : {cbDrill, cbAcc})
        showCutText(list);
}

void TControlBar::showCutText(QComboBox* list)
{
    // A list too narrow for its text shows the whole of it as a tool tip.
    const bool cut = list->width() < list->sizeHint().width();
    list->setToolTip(cut ? list->currentText() : QString());
}

void TControlBar::widenLists()
{
    // Room the bar has beyond its narrowest arrangement goes to the lists
    // first, up to what their longest items need.
    const int base = m_compact ? CompactListWidth : FullListWidth;
    // Spare is how far the bar exceeds the narrowest width of its arrangement. For example, in
    // full mode with listWidthWanted 190 and a width of m_fullWidth + 30, clamp(30, 0, 16) gives
    // 16, so the lists are 190 wide. A negative spare clamps to 0.
    const int spare = width() - (m_compact ? m_compactWidth : m_fullWidth);
    const int listWidth = base + std::clamp(spare, 0, std::max(0, listWidthWanted() - base));
    // Controls are placed again only when the list width actually changes.
    if (listWidth != cbDrill->width())
        placeModeControls(listWidth);
}

void TControlBar::arrange(bool compact)
{
    // Must come first, because startWidth and thus placeModeControls read it.
    m_compact = compact;
    // The compact layout narrows the lists and the edits and writes smaller,
    // so the option captions still fit in the small window (780 pixels).
    // Fonts through the style sheet, which the bar's children all follow.
    setStyleSheet(QStringLiteral("QWidget { font-family: Arial; font-size: %1pt; }"
                                 " TNumEdit { font-size: %2pt; }"
                                 " QCheckBox { spacing: %3px; }")
                      .arg(compact ? 7 : 8)
                      .arg(compact ? 6 : 7)
                      .arg(compact ? 1 : 3));
    // Lists always start at the base width; widenLists adds any spare width afterwards.
    placeModeControls(compact ? CompactListWidth : FullListWidth);
    pnlArea->setFixedWidth(compact ? 142 : 190);
    pnlColor->setFixedWidth(compact ? 80 : 110);
    if (auto* grid = qobject_cast<QGridLayout*>(pnlOptions->layout()))
        grid->setHorizontalSpacing(compact ? 1 : 3); // 3: the full bar fits the first-start window
    placeColourBoxes(compact);
    Panel1->setFixedWidth(compact ? 28 : 30);
}

int TControlBar::requiredWidth()
{
    // The panels' layouts keep sizes from before the fonts changed.
    for (QWidget* panel : findChildren<TGPanel*>())
        if (panel->layout())
            panel->layout()->invalidate();
    // The minimum of the bar's own row, built from the panels' fixed widths and the option grid's
    // minimum.
    layout()->invalidate();
    return layout()->minimumSize().width();
}

void TControlBar::resizeEvent(QResizeEvent* event)
{
    TGPanel::resizeEvent(event);
    // Any width below the full minimum, including a width below the compact minimum, uses the
    // compact arrangement.
    const bool compact = width() < m_fullWidth;
    if (compact != m_compact)
        arrange(compact);
    // Runs after any switch, since the spare width depends on which arrangement is current.
    widenLists();
}

QList<QCheckBox*> TControlBar::ColouredBoxes() const
{
    return {cb_Tick, cb_Chord, cb_Note, cb_Hints, cb_Area, cb_Timed};
}

void TControlBar::ShowExercise(bool running, const QString& caption)
{
    // The caption changes only when an exercise starts; stopping leaves the old text in the hidden
    // edit.
    if (running) {
        eSpecialEx->setText(caption);
        eSpecialEx->deselect();
    }
    cbDrill->setVisible(!running);
    BtnNext->setVisible(!running);
    eSpecialEx->setVisible(running);
    for (QWidget* widget : {static_cast<QWidget*>(cbAcc), static_cast<QWidget*>(BtnToggleFlat),
                            static_cast<QWidget*>(pnlArea), static_cast<QWidget*>(pnlOptions)})
        widget->setEnabled(!running);
}

void TControlBar::SetShowHints(bool on)
{
    m_showHints = on;
    // Walks every descendant but changes only widgets that carry a stored hint. Tool tips set
    // without one, such as showCutText's, are left alone.
    for (QWidget* widget : findChildren<QWidget*>()) {
        const QVariant hint = widget->property(HintProperty);
        if (hint.isValid())
            widget->setToolTip(on ? hint.toString() : QString());
    }
}
