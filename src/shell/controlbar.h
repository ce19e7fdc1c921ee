#pragma once

#include "controls/gradientpanel.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TNumEdit;
class TSlider;

// A component's Tag: 50 marks the sliders (the darker shade of the bar
// colour), 0 the panels that take the bar colour, bit 0x20000 a panel that
// is aligned to the top at start.
int TagOf(const QWidget* widget);
void SetTag(QWidget* widget, int tag);

inline constexpr int TopAlignTag = 0x20000;
inline constexpr int SliderTag = 50;

// The control bar (pnlControls) with the drill controls and the display
// options. Every control carries its component name as object name, so the
// page commands find them by name.
class TControlBar : public TGPanel {
    Q_OBJECT

public:
    static constexpr int BarHeight = 60;
    static constexpr int BarColour = 11664120;
    static constexpr int ColourPanelColour = 13697023;

    explicit TControlBar(QWidget* parent = nullptr);

    TGPanel* Panel3 = nullptr;
    TSlider* slVol = nullptr;
    TSlider* slMM = nullptr;
    TSlider* slTime = nullptr;

    TGPanel* Panel1 = nullptr;
    QPushButton* BtnBack = nullptr;
    QPushButton* BtnSilence = nullptr;

    TGPanel* pnlMode = nullptr;
    QPushButton* BtnStart = nullptr;
    QPushButton* BtnStop = nullptr;
    QComboBox* cbAcc = nullptr;
    QPushButton* BtnToggleFlat = nullptr;
    QComboBox* cbDrill = nullptr;
    QPushButton* BtnNext = nullptr;
    QLineEdit* eSpecialEx = nullptr;

    TGPanel* pnlArea = nullptr;
    TNumEdit* ne_FromFret = nullptr;
    TNumEdit* NEToFret = nullptr;
    TNumEdit* ne_FromString = nullptr;
    TNumEdit* ne_ToString = nullptr;

    TGPanel* pnlOptions = nullptr;
    QCheckBox* cbShowNotes = nullptr;
    QCheckBox* cb_Area = nullptr;
    QCheckBox* cb_FbdNumbers = nullptr;
    QCheckBox* cbShowDots = nullptr;
    QCheckBox* cb_Tick = nullptr;
    QCheckBox* cb_Timed = nullptr;
    QCheckBox* cb_StaffNote = nullptr;
    QCheckBox* cb_Hints = nullptr;
    QCheckBox* cb_Note = nullptr;
    QCheckBox* cb_Chord = nullptr;
    QCheckBox* cb_PlayQ = nullptr;
    QCheckBox* cbHoverStaff = nullptr;

    TGPanel* pnlColor = nullptr;
    QLabel* lblDrillTime = nullptr;
    QLabel* lblTotDrillTime = nullptr;
    QCheckBox* cbFretless = nullptr;
    QCheckBox* cbFretsFiled = nullptr;
    QCheckBox* cbHalfTime = nullptr;
    QCheckBox* DbgTimerOff = nullptr;
    QCheckBox* DbgHandlerOff = nullptr;

    // The check boxes of the bar that take the bar colour at start.
    QList<QCheckBox*> ColouredBoxes() const;
    // The bar while a special exercise runs: its caption in place of the
    // drill list, the key and the area and option panels out of reach.
    // Stopping (false) restores the bar.
    void ShowExercise(bool running, const QString& caption = {});
    // Hints (tool tips) of the bar's controls on or off.
    void SetShowHints(bool on);
    bool ShowHints() const { return m_showHints; }
    bool Compact() const { return m_compact; }
    // The narrowest bar of each arrangement, measured with the fonts in use:
    // narrower than the full one the bar is compact; the compact one is the
    // least width the bar, and so the window, can have.
    int FullWidth() const { return m_fullWidth; }
    int CompactWidth() const { return m_compactWidth; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The lists' widths in the full and the compact bar when it has no room to spare.
    static constexpr int FullListWidth = 174;
    static constexpr int CompactListWidth = 130;

    // Widths, places and fonts for a normal or a compact bar.
    void arrange(bool compact);
    // The drill and key lists `listWidth` wide, with the buttons beside them.
    void placeModeControls(int listWidth);
    int startWidth() const;
    // The list width at which no item of either list is cut.
    int listWidthWanted() const;
    void widenLists();
    void showCutText(QComboBox* list);
    void placeColourBoxes(bool compact);
    int requiredWidth();
    void buildSliders();
    void buildButtons();
    void buildMode();
    void buildArea();
    void buildOptions();
    void buildColour();
    QCheckBox* addOption(QWidget* parent, const char* name, const QString& caption, const QString& hint,
                         bool checked);

    bool m_showHints = true;
    bool m_compact = false;
    int m_fullWidth = 0;
    int m_compactWidth = 0;
};
