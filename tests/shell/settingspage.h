#pragma once

// The main window with two capture MIDI ports, and the pickers of the page
// in its client frame worked as a user works them: the item chosen, the
// command queued with its combo box, then run at the next idle moment.
#include "shell/pageadapter.h"
#include "shell/windowfixture.h"
#include "timing/idlehook.h"
#include "viewer/framepage.h"
#include "viewer/frameviewer.h"

#include <QComboBox>

#include <string>

namespace quillon::test {

class SettingsPageTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        auto system = std::make_unique<CaptureSystem>();
        port = &system->add("Capture synth", modSoftwareSynth);
        second = &system->add("Second port", modMidiPort);
        device = std::make_unique<TMidiDevice>(std::move(system));
    }

    // The window of a second run, showing the user page with its settings.
    std::unique_ptr<TfmVtrMain> openSettings()
    {
        auto window = openSecondRun();
        follow(*window, "client", "_user.htm");
        return window;
    }

    // The client page's picker named `key`, or whose first item is `key`
    // (three pickers of the settings page share a name).
    static QComboBox* picker(TfmVtrMain& window, const QString& key)
    {
        TFramePage* client = part<TFrameViewer>(window, "FV")->FrameByName(QStringLiteral("client"));
        if (client == nullptr)
            return nullptr;
        for (QWidget* control : client->Controls()) {
            auto* list = qobject_cast<QComboBox*>(control);
            if (list && (list->objectName() == key || list->itemText(0) == key))
                return list;
        }
        return nullptr;
    }

    // The item a picker of the client page shows, -2 when the page has no such picker.
    static int shown(TfmVtrMain& window, const QString& key)
    {
        const QComboBox* list = picker(window, key);
        return list ? list->currentIndex() : -2;
    }

    // A user's choice on a picker: the page queues the picker's command.
    static void choose(QComboBox& list, int index)
    {
        list.setCurrentIndex(index);
        emit list.activated(index);
    }

    // The next idle moment: the queued command runs.
    static void runQueued()
    {
        RunApplicationIdle();
        settle();
    }

    CaptureOutput* second = nullptr;
};

} // namespace quillon::test
