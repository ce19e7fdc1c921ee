/*
 * Holds the process-wide prompter pointer and the scripted prompter's answers. Each scripted call
 * records what it was shown before it answers, so tests can check what was asked and in what
 * order.
 */
#include "platform/prompter.h"

namespace {

Prompter* installed = nullptr;

}  // namespace

bool ScriptedPrompter::askYesNo(const std::string& question)
{
    questions.push_back(question);
    if (m_answers.empty())
        return m_fallback;
    const bool answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

bool ScriptedPrompter::askYesNoFocusNo(const std::string& question)
{
    // The question lands in both lists, since askYesNo also records it in questions.
    focusNoQuestions.push_back(question);
    return askYesNo(question);
}

bool ScriptedPrompter::chooseColour(int& colour)
{
    colourPresets.push_back(colour);
    // With the script used up the dialog is cancelled.
    if (m_colours.empty())
        return false;
    const std::optional<int> answer = m_colours.front();
    m_colours.pop_front();
    if (answer)
        colour = *answer;
    return answer.has_value();
}

Prompter& CurrentPrompter()
{
    // Built on first use; answers every Yes/No question with No and cancels every colour dialog.
    static ScriptedPrompter silentNo(false);
    return installed ? *installed : silentNo;
}

void SetCurrentPrompter(Prompter* prompter)
{
    installed = prompter;
}
