/*
 * Helpers and a fixture shared by the page tests. The free functions load the page sources from
 * the source tree into a file collection, switch a GuitarModel to one of its kinds, and read BMP
 * bytes back as pixels. PageFixture builds an engine over a state that points at a fixed profile,
 * instrument, device list and wood list. Its expand() runs text through the engine's macros, so
 * each test can compare output against literal HTML. The built-in keyboard layout is forced for
 * each test and released afterwards.
 */
#pragma once

#include "content/filecoll.h"
#include "instrument/guitarmodel.h"
#include "pages/pageengine.h"
#include "pages/pagestate.h"
#include "platform/keyboardlayout.h"
#include "users/user.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>

#include <memory>
#include <string>
#include <vector>

namespace pagetest {

inline const char* const PagesDir = QUILLON_SOURCE_DIR "/src/content/data/pages";

// Returns an empty string when the file cannot be opened, so a missing page source is added as
// empty text instead of failing the load.
inline std::string fileText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// Lists only regular files ending in .htm in the pages folder. It returns bare file names, which
// the loader uses both as the key and as the path suffix.
inline std::vector<std::string> storedPageNames()
{
    std::vector<std::string> names;
    const QStringList files =
        QDir(QString::fromLatin1(PagesDir)).entryList({QStringLiteral("*.htm")}, QDir::Files);
    for (const QString& file : files)
        names.push_back(file.toStdString());
    return names;
}

// The page collection as the program keeps it (names scrambled), built from the page sources.
inline void loadStoredPages(TFileColl& pages)
{
    // Set before the loop so that it is in force for every page added below.
    pages.SetMessName(true);
    for (const std::string& name : storedPageNames())
        pages.AddData(name, fileText(QString::fromLatin1(PagesDir) + "/" + QString::fromStdString(name)),
                      name);
}

// Only the flags named in each case are touched. Switching back to kGuitar leaves any custom or
// mandolin setting in place, so callers that try several kinds use a fresh model each time.
inline void setKind(GuitarModel& model, GuitarModel::Kind kind)
{
    switch (kind) {
    case GuitarModel::kGuitar:
        model.SetFlag(GuitarModel::flBass, false);
        break;
    case GuitarModel::kBass4:
    case GuitarModel::kBass5:
    case GuitarModel::kBass6:
        // The string count comes from the enum value. Since kGuitar is option 0 in the pickers,
        // kBass5 is 2, and 2 + 3 gives 5 strings.
        model.SetOption(GuitarModel::opBassStrings, static_cast<int>(kind) + 3);
        model.SetFlag(GuitarModel::flBass, true);
        break;
    case GuitarModel::kCustom:
        model.SetFlag(GuitarModel::flBass, false);
        model.SetFlag(GuitarModel::flCustom, true);
        break;
    case GuitarModel::kMandolin:
        model.SetFlag(GuitarModel::flBass, false);
        model.SetMandolin(true);
        break;
    }
}

// A picture read back by Qt's own BMP reader.
inline QImage decodeBmp(const std::string& bytes)
{
    // Returns a null QImage when the bytes are not a readable BMP.
    return QImage::fromData(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), "BMP");
}

// Packs red into the low byte, green into the middle and blue into the third byte, dropping alpha.
// The result can be compared with colours kept as 0x00BBGGRR, such as the profile's cell colours.
inline uint32_t pixelBgr(const QImage& image, int x, int y)
{
    const QRgb rgb = image.pixel(x, y);
    return static_cast<uint32_t>(qRed(rgb)) | static_cast<uint32_t>(qGreen(rgb)) << 8 |
           static_cast<uint32_t>(qBlue(rgb)) << 16;
}

// An engine over the stored pages, a guitar, a fresh profile and a picture collection.
class PageFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Character-producing output must not depend on the machine's layout; TearDown turns this
        // back off.
        KeyboardLayout::UseBuiltInLayout(true);
        user.SetFretboard(&instrument);
        state.user = &user;
        // The angle brackets in the second name check that the device picker escapes HTML.
        state.midiDevices = {"Built-in synthesizer", "Port <1>"};
        state.openMidiDevice = 0;
        // The leading numbers are dropped in the wood picker, and index 1 makes ROSEWOOD the
        // selected entry.
        state.woods = {"10 MAPLE", "20 ROSEWOOD", "61 FLAMED MAPLE I"};
        state.woodIndex = 1;
        loadStoredPages(htmColl);
        fileColl.AddData("LOGO1.JPG", "not really a jpeg", "test");
    }
    void TearDown() override { KeyboardLayout::UseBuiltInLayout(false); }

    std::string expand(const std::string& text)
    {
        std::string out = text;
        ExpandPageMacros(out, [this](const std::string& command, const std::vector<std::string>& params) {
            return engine.Macros().Expand(command, params);
        });
        return out;
    }

    // Declaration order is initialisation order: state binds to instrument and user, and the
    // engine binds to state. Reordering these members would hand an unbuilt object to its user.
    GuitarModel instrument;
    TUser user;
    PageState state{instrument};
    TFileColl htmColl;
    TFileColl fileColl;
    TPageEngine engine{state, &fileColl, &htmColl};
};

} // namespace pagetest
