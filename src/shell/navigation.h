#pragma once

#include <string>

// What the main window does with a link clicked in a page.
enum class LinkAction {
    InPage,       // "#anchor": the viewer jumps within the page
    Ignore,       // empty or "DUMMY": handled, nothing happens
    Queue,        // "!", "%", "^": queued as a command
    Execute,      // holds ":" (notes, web and mail links): run at once
    FollowClient, // a page for the client frame: history moves, the viewer loads it
    Follow,       // another target, or "__": the viewer loads it, history stays
};

// The pages of the client frame and the one step of history behind them.
class TNavigation {
public:
    std::string CurrentPage;
    std::string PreviousPage;

    // Decides what a click does; a client-frame page also moves the history.
    LinkAction Click(const std::string& target, const std::string& link);
    static LinkAction Classify(const std::string& target, const std::string& link);

    // Back is offered only while no drill runs and the step behind is a
    // different page.
    bool CanGoBack(bool drillRunning) const;
    // Makes the previous page current and forgets it; false when not allowed.
    bool Back(bool drillRunning);
};

// The piano picture of the keyboard-answer page ("kbd.bmp...", one octave).
bool IsPianoPicture(const std::string& source);
// The pitch class a click at (x, y) of that picture answers.
int PianoPictureAnswer(int x, int y);
