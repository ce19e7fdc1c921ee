/*
 * Moves the focus by a stored count at the next idle moment through a one-shot idle callback:
 * Nudge saves the callback in force and installs its own, onIdle calls the installed mover that
 * many times and passes the moment on to the saved callback, then unhook puts the saved callback
 * back.
 */
#include "timing/setfocus.h"

#include <QCoreApplication>

#include <exception>
#include <memory>

namespace {

std::function<void()>& focusMover()
{
    static std::function<void()> mover;
    return mover;
}

} // namespace

TSetFocus::~TSetFocus()
{
    unhook();
}

void TSetFocus::Nudge(int count)
{
    // Restores any earlier hook first, so a second Nudge before the idle moment saves the outer
    // callback rather than its own.
    unhook();
    m_count = count;
    m_saved = SetApplicationOnIdle([this](bool& done) { onIdle(done); });
    m_hooked = true;
}

void TSetFocus::onIdle(bool& done)
{
    if (m_count != 0) {
        // Taken once before the loop, so a mover that calls SetFocusMover does not swap the
        // function mid-loop.
        const std::function<void()> mover = focusMover();
        for (int i = 0; i < m_count && mover; ++i)
            mover();
        m_count = 0;
        try {
            if (m_saved)
                m_saved(done);
        } catch (const std::exception&) {
            m_count = 0;
        }
    }
    unhook();
}

void TSetFocus::unhook()
{
    if (!m_hooked)
        return;
    m_hooked = false;
    SetApplicationOnIdle(std::move(m_saved));
    m_saved = nullptr;
}

void SetFocusMover(std::function<void()> mover)
{
    focusMover() = std::move(mover);
}

TSetFocus& TheSetFocus()
{
    // The idle callback must outlive the instance, which unhooks at exit.
    static std::unique_ptr<TSetFocus> instance = [] {
        // Constructs the idle callback's static first, so static destruction at exit destroys it
        // after this instance.
        ApplicationOnIdle();
        return std::make_unique<TSetFocus>();
    }();
    return *instance;
}

void NudgeFocus(int count)
{
    if (!QCoreApplication::instance() || count == 0)
        return;
    TheSetFocus().Nudge(count);
}
