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

Prompter& CurrentPrompter()
{
    static ScriptedPrompter silentNo(false);
    return installed ? *installed : silentNo;
}

void SetCurrentPrompter(Prompter* prompter)
{
    installed = prompter;
}
