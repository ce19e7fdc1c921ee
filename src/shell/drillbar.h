#pragma once

class TfmVtrMain;

// The drill controls of the bar and the piano keyboard panel, steering the
// drill: the drill and key lists, the area edits, the option boxes, the
// speed, answer-time and volume sliders, Start and Stop, "hide Q" and
// "play &Q", and the piano keys that answer position-to-note questions.
class TDrillBar {
public:
    // Posted by an area edit; wParam 0 from fret, 1 to fret, 2 from string, 3 to string.
    static constexpr int AreaEditMessage = 0x440;
    // A drill chosen in the list replaces the running one this much later.
    static constexpr int DrillSwitchDelayMs = 600;

    explicit TDrillBar(TfmVtrMain& window);

    void Wire();
    // Applies an area edit: the drill takes its value, and a "from" raised
    // above its "to" (or a "to" lowered below its "from") moves the other.
    void ApplyAreaEdit(int which);
    // The next entry of the drill list: at once, or after the switch delay.
    void NextDrill(bool delayed);
    // Stops the running drill and starts the one the bar now shows.
    void SwitchDrill();
    // The next item of the key list, after the last the first.
    void ToggleAcc();

private:
    void drillChosen();
    void showAreaChanged(bool on);
    void hideQuestionChanged(bool hidden);
    void replayQuestion();
    void postAreaEdit(int which);

    TfmVtrMain& m_window;
};
