#pragma once

#include "platform/prompter.h"

// Message boxes, Yes/No questions and the colour dialog, titled with the
// application title.
class MessageBoxPrompter : public Prompter {
public:
    void message(const std::string& text) override;
    bool askYesNo(const std::string& question) override;
    bool askYesNoFocusNo(const std::string& question) override;
    bool chooseColour(int& colour) override;
};
