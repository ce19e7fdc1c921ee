#pragma once

#include "platform/prompter.h"

// Message boxes and Yes/No questions as dialogs, titled with the
// application title.
class MessageBoxPrompter : public Prompter {
public:
    void message(const std::string& text) override;
    bool askYesNo(const std::string& question) override;
};
