#pragma once

#include <deque>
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
};

// Answers from a script, in order; with the script used up, every question
// gets `fallback`. Remembers everything it was shown.
class ScriptedPrompter : public Prompter {
public:
    explicit ScriptedPrompter(bool fallback = false) : m_fallback(fallback) {}

    void queueAnswer(bool yes) { m_answers.push_back(yes); }
    void message(const std::string& text) override { messages.push_back(text); }
    bool askYesNo(const std::string& question) override;

    std::vector<std::string> messages;
    std::vector<std::string> questions;

private:
    std::deque<bool> m_answers;
    bool m_fallback;
};

// The prompter in force; a ScriptedPrompter answering No until one is set.
Prompter& CurrentPrompter();
// Installs `prompter` (not owned); nullptr restores the default.
void SetCurrentPrompter(Prompter* prompter);
