/*
 * Turns command-line options into everything a page engine needs outside the program's window.
 * parseOptions fills an Options; Session::Open then loads an optional profile, sets the
 * instrument's kind and fret count, loads pages from a folder or the embedded collection, fills a
 * PageState with woods, MIDI device names and display flags, and finally builds the TPageEngine
 * over that state and both collections. A Session installs its ConsolePrompter as the current
 * prompter and removes it when destroyed. Open must succeed before Engine() is called, since
 * Engine dereferences the engine pointer.
 */
#pragma once

// What the "page" and "image" commands share: the options naming a profile
// and an instrument, and a page engine set up from them over the program's
// own collections.

#include "base/filehelpers.h"
#include "base/useroptions.h"
#include "content/embeddedcollections.h"
#include "content/filecoll.h"
#include "instrument/fretchoice.h"
#include "instrument/guitarmodel.h"
#include "notation/singlestaff.h"
#include "pages/pageengine.h"
#include "pages/pagestate.h"
#include "platform/prompter.h"
#include "sound/mididevice.h"
#include "users/profileinstrument.h"
#include "users/user.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace pagetool {

// An inline variable, so every file including the header shares one definition; commands append it
// to their own usage line.
inline const char* const OptionsUsage =
    "    [--profile USER.DAT] [--instrument guitar|bass4|bass5|bass6|custom|mandolin]\n"
    "    [--frets 13|15|19|24] [--page-counter N] [--control-bar] [--pages DIR]";

// Messages the loaders would show in a box go to stderr; questions are answered No.
class ConsolePrompter : public Prompter {
public:
    void message(const std::string& text) override
    {
        std::fprintf(stderr, "quillon-tool: %s\n", text.c_str());
    }
    bool askYesNo(const std::string&) override { return false; }
};

// The instruments the commands' --instrument option names.
inline bool knownKind(const std::string& kind)
{
    // The same six kinds OptionsUsage lists.
    static const char* const kinds[] = {"guitar", "bass4", "bass5", "bass6", "custom", "mandolin"};
    for (const char* each : kinds) {
        if (kind == each)
            return true;
    }
    return false;
}

// Empty strings and zero numbers mean "not given"; positional keeps the non-option words in order.
struct Options {
    std::vector<std::string> positional;
    std::string profile;
    std::string instrument;
    int frets = 0;
    int pageCounter = 0;
    bool controlBar = false;
    std::string pagesDir;
};

inline bool parseInt(const std::string& text, int& value)
{
    char* end = nullptr;
    // Only non-negative decimal integers up to 1000000000 pass; value is unchanged on failure.
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || parsed < 0 || parsed > 1000000000L)
        return false;
    value = static_cast<int>(parsed);
    return true;
}

// False (with a message) for an unknown option or a bad value.
inline bool parseOptions(const std::vector<std::string>& args, Options& options)
{
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--control-bar") {
            options.controlBar = true;
        } else if ((arg == "--profile" || arg == "--instrument" || arg == "--pages") && hasValue) {
            (arg == "--profile"      ? options.profile
             : arg == "--instrument" ? options.instrument
                                     : options.pagesDir) = args[++i];
        } else if (arg == "--frets" && hasValue) {
            // A number that parses but is not an offered count, such as 20, fails here too.
            if (!parseInt(args[++i], options.frets) || !IsOfferedFretCount(options.frets)) {
                std::fprintf(stderr, "quillon-tool: --frets takes 13, 15, 19 or 24\n");
                return false;
            }
        } else if (arg == "--page-counter" && hasValue) {
            if (!parseInt(args[++i], options.pageCounter)) {
                std::fprintf(stderr, "quillon-tool: --page-counter takes a number\n");
                return false;
            }
        } else if (arg.rfind("--", 0) == 0) {
            std::fprintf(stderr, "quillon-tool: unknown option or missing value: %s\n", arg.c_str());
            return false;
        } else {
            options.positional.push_back(arg);
        }
    }
    // Checked after all words are read; an empty instrument keeps the profile's.
    if (options.instrument.empty() || knownKind(options.instrument))
        return true;
    std::fprintf(stderr, "quillon-tool: unknown instrument \"%s\"\n", options.instrument.c_str());
    return false;
}

// The instrument an --instrument option names, whatever the model showed before.
inline void setKind(GuitarModel& model, const std::string& kind)
{
    // All three are cleared first, so a profile's bass or mandolin setting does not carry into
    // another kind.
    model.SetMandolin(false);
    model.SetFlag(GuitarModel::flCustom, false);
    model.SetFlag(GuitarModel::flBass, false);
    if (kind.rfind("bass", 0) == 0) {
        // The digit after "bass": "bass5" gives 5 strings; knownKind ensures the digit exists.
        model.SetOption(GuitarModel::opBassStrings, kind[4] - '0');
        model.SetFlag(GuitarModel::flBass, true);
    } else if (kind == "custom") {
        model.SetFlag(GuitarModel::flCustom, true);
    } else if (kind == "mandolin") {
        model.SetMandolin(true);
    }
}

inline bool loadPagesDir(const std::string& dir, TFileColl& pages)
{
    // Cleared first, so only this folder's pages remain.
    pages.Clear();
    pages.SetMessName(true);
    const QDir folder(QString::fromStdString(dir));
    const QStringList files =
        folder.entryList({QStringLiteral("*.htm"), QStringLiteral("*.txt")}, QDir::Files);
    for (const QString& file : files) {
        QFile page(folder.filePath(file));
        if (!page.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = page.readAll();
        pages.AddData(file.toStdString(), std::string(bytes.constData(), static_cast<size_t>(bytes.size())),
                      folder.filePath(file).toStdString());
    }
    return pages.Count() > 0;
}

// Everything a page engine works with, made from the options.
class Session {
public:
    bool Open(const Options& options)
    {
        // Installed first, so messages raised while the profile loads reach stderr.
        SetCurrentPrompter(&m_prompter);
        if (!options.profile.empty()) {
            m_user = std::make_unique<TUser>();
            if (!FileExists(options.profile) || !m_user->LoadProfile(options.profile)) {
                std::fprintf(stderr, "quillon-tool: cannot read the profile %s\n", options.profile.c_str());
                return false;
            }
            m_user->SetFretboard(&m_instrument);
        }
        // The profile's instrument and look; --instrument names another kind.
        if (m_user)
            ApplyProfileInstrument(*m_user, m_instrument);
        if (!options.instrument.empty())
            setKind(m_instrument, options.instrument);
        // --frets wins, then the profile's fret choice, else fcFrets19, turned into a count by
        // FretCountOfChoice.
        m_instrument.SetValue(
            GuitarModel::viFretMax,
            options.frets
                ? options.frets
                : FretCountOfChoice(m_user ? m_user->GetIntSetting(UserOptions::iFretChoice) : fcFrets19));

        if (!options.pagesDir.empty()) {
            if (!loadPagesDir(options.pagesDir, m_htmColl)) {
                std::fprintf(stderr, "quillon-tool: no pages in %s\n", options.pagesDir.c_str());
                return false;
            }
        } else if (!LoadEmbeddedCollection(EmbeddedCollection::Pages, m_htmColl)) {
            std::fprintf(stderr, "quillon-tool: this build carries no pages; name a folder with --pages\n");
            return false;
        }
        // Failures of the Files and Woods loads are ignored; without woods the list stays empty.
        LoadEmbeddedCollection(EmbeddedCollection::Files, m_fileColl);
        TFileColl woods;
        if (LoadEmbeddedCollection(EmbeddedCollection::Woods, woods)) {
            for (int i = 0; i < woods.Count(); ++i)
                m_state.woods.push_back(woods.NameOf(i));
        }
        if (m_user)
            m_state.woodIndex =
                woods.Count() > 0 ? m_user->GetIntSetting(UserOptions::iWood) % woods.Count() : 0;

        TMidiDevice& midi = TheMidiDevice();
        for (int i = 0; i < midi.Count(); ++i)
            m_state.midiDevices.push_back(midi.DeviceName(i));
        // Without a profile the open device index is 0.
        m_state.openMidiDevice = m_user ? m_user->GetIntSetting(UserOptions::iMidiDevice) : 0;

        m_state.user = m_user.get();
        m_state.pageCounter = options.pageCounter;
        m_state.controlBarVisible = options.controlBar;
        // Drawn after the kind is settled, so a bass gets a bass staff.
        m_state.staff = staffPicture();
        // The engine keeps the state and pointers to the two collections; m_engine is declared
        // last, so it is destroyed before them.
        m_engine = std::make_unique<TPageEngine>(m_state, &m_fileColl, &m_htmColl);
        return true;
    }

    // Removes the prompter, since m_prompter dies with the session.
    ~Session() { SetCurrentPrompter(nullptr); }

    PageState& State() { return m_state; }
    TPageEngine& Engine() { return *m_engine; }

private:
    QImage staffPicture() const
    {
        TSingleStaff staff;
        staff.resize(320, 100);
        staff.SetStaffType(m_instrument.IsBass() ? stBass : stTreble);
        QImage picture;
        staff.RenderTo(picture);
        return picture;
    }

    ConsolePrompter m_prompter;
    GuitarModel m_instrument;
    std::unique_ptr<TUser> m_user;
    // Built from m_instrument, which is declared earlier and so is already constructed.
    PageState m_state{m_instrument};
    TFileColl m_htmColl;
    TFileColl m_fileColl;
    std::unique_ptr<TPageEngine> m_engine;
};

} // namespace pagetool
