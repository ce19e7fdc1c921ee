#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

// Message boxes and Yes/No questions go through one interface, so that the
// program's parts never open a modal dialog themselves: the main window
// installs a dialog-showing prompter, tests install a scripted one.
class Prompter {
public:
    virtual ~Prompter() = default;
    virtual void message(const std::string& text) = 0;
    // True for Yes.
    virtual bool askYesNo(const std::string& question) = 0;
    // A question whose Yes cannot be undone: the keyboard focus starts on No.
    virtual bool askYesNoFocusNo(const std::string& question) { return askYesNo(question); }
    // The colour dialog, preset to `colour` (0x00BBGGRR); true on OK with the
    // choice in `colour`. A prompter without a dialog answers Cancel.
    virtual bool chooseColour(int& colour)
    {
        static_cast<void>(colour);
        return false;
    }
};

// Answers from a script, in order; with the script used up, every question
// gets `fallback`. Remembers everything it was shown.
class ScriptedPrompter : public Prompter {
public:
    explicit ScriptedPrompter(bool fallback = false) : m_fallback(fallback) {}

    void queueAnswer(bool yes) { m_answers.push_back(yes); }
    // The colour dialog's next answer: a colour for OK, none for Cancel.
    void queueColour(std::optional<int> colour) { m_colours.push_back(colour); }
    void message(const std::string& text) override { messages.push_back(text); }
    bool askYesNo(const std::string& question) override;
    bool askYesNoFocusNo(const std::string& question) override;
    bool chooseColour(int& colour) override;

    std::vector<std::string> messages;
    std::vector<std::string> questions;
    // The questions that were asked with the focus on No.
    std::vector<std::string> focusNoQuestions;
    // The colours the colour dialog was preset to.
    std::vector<int> colourPresets;

private:
    std::deque<bool> m_answers;
    std::deque<std::optional<int>> m_colours;
    bool m_fallback;
};

// The prompter in force; a ScriptedPrompter answering No until one is set.
Prompter& CurrentPrompter();
// Installs `prompter` (not owned); nullptr restores the default.
void SetCurrentPrompter(Prompter* prompter);
