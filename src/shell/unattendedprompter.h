#pragma once

#include "platform/prompter.h"

// Stands in for the message boxes once the system has asked the program to
// end: nobody is there to answer, and an open box would keep the program
// from ending. Messages go to the error log; every question is answered No,
// the answer that changes nothing, and every colour dialog is cancelled.
class UnattendedPrompter : public Prompter {
public:
    void message(const std::string& text) override;
    bool askYesNo(const std::string& question) override;
    bool chooseColour(int& colour) override;
};
