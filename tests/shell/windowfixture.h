#pragma once

// The main window opened offscreen with a capture MIDI device, a scripted
// prompter and a fresh program directory, for the window-level tests.
#include "base/errorlog.h"
#include "base/settingsfile.h"
#include "platform/programdir.h"
#include "platform/prompter.h"
#include "shell/mainwindow.h"
#include "shell/modaldialog.h"
#include "sound/capturemidi.h"
#include "sound/mididevice.h"
#include "users/user.h"
#include "viewer/framepage.h"
#include "viewer/frameviewer.h"

#include <QCoreApplication>
#include <QDialog>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quillon::test {

// A component of the window, found by its object name as the pages find it.
template <class T> T* part(TfmVtrMain& window, const char* name)
{
    T* found = window.findChild<T*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"USER.DAT", "lcmap.dat", "quillon.init", "Keys.dat", "quillon.elg"})
            std::filesystem::remove(ProgramDir() + name);
        ResetProgramSettings();
        ResetErrorLog();
        SetCurrentPrompter(&prompter);
        // The program's dialogs are worked by the test, or closed at once.
        SetModalRunner([this](QDialog& dialog) {
            dialogsShown.push_back(dialog.objectName().toStdString());
            return onDialog ? onDialog(dialog) : static_cast<int>(QDialog::Rejected);
        });
        auto system = std::make_unique<CaptureSystem>();
        port = &system->add("Capture synth", modSoftwareSynth);
        device = std::make_unique<TMidiDevice>(std::move(system));
    }

    void TearDown() override
    {
        SetModalRunner({});
        SetCurrentPrompter(nullptr);
    }

    std::unique_ptr<TfmVtrMain> open(QSize screen = {1280, 800}, std::vector<std::string> arguments = {},
                                     MainWindowSetup setup = {})
    {
        setup.midiDevice = device.get();
        setup.screen = screen;
        setup.settleMs = 0;
        setup.arguments = std::move(arguments);
        auto window = std::make_unique<TfmVtrMain>(setup);
        window->show();
        settle();
        return window;
    }

    // Lets the posted start-up messages and zero-time timers run.
    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    static void closeAndFree(std::unique_ptr<TfmVtrMain>& window)
    {
        window->close();
        window.reset();
    }

    static std::string clientSource(TfmVtrMain& window)
    {
        TFramePage* client = part<TFrameViewer>(window, "FV")->FrameByName(QStringLiteral("client"));
        return client ? client->Source().toStdString() : std::string("<no client frame>");
    }

    static void follow(TfmVtrMain& window, const char* target, const char* link)
    {
        TFramePage* client = part<TFrameViewer>(window, "FV")->FrameByName(QStringLiteral("client"));
        ASSERT_NE(client, nullptr);
        part<TFrameViewer>(window, "FV")->FollowLink(client, QLatin1String(target), QLatin1String(link));
        settle();
    }

    // A second run: the profile file exists.
    std::unique_ptr<TfmVtrMain> openSecondRun()
    {
        auto first = open();
        closeAndFree(first);
        EXPECT_TRUE(std::filesystem::exists(TUser::DefaultProfilePath()));
        ResetProgramSettings();
        std::filesystem::remove(ProgramDir() + "quillon.init");
        return open();
    }

    ScriptedPrompter prompter{false};
    // The object names of the dialogs shown, and what works the next ones.
    std::vector<std::string> dialogsShown;
    std::function<int(QDialog&)> onDialog;
    CaptureOutput* port = nullptr;
    std::unique_ptr<TMidiDevice> device;
};

} // namespace quillon::test
