// quillon-tool render: draws a fretboard, a staff or a piano keyboard with
// the program's own widget code, offscreen, into a PNG file.
#include "page_tool_setup.h"
#include "toolcommand.h"

#include "base/textutil.h"
#include "content/embeddedcollections.h"
#include "content/filecoll.h"
#include "controls/pianokeyboard.h"
#include "instrument/fretboard.h"
#include "instrument/fretchoice.h"
#include "instrument/jpgimage.h"
#include "instrument/markcodes.h"
#include "instrument/noteglyph.h"
#include "instrument/notenames.h"
#include "instrument/woodlook.h"
#include "notation/singlestaff.h"
#include "notation/staffglyphs.h"

#include <QImage>
#include <QPainter>

#include <cstdio>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

// One help text covers all three controls; usageError prints it in full.
const char* const Usage =
    "render fretboard OUT.png [--instrument guitar|bass4|bass5|bass6|custom|mandolin]\n"
    "                 [--size WxH] [--frets 13|15|19|24] [--wood 0..11|none]\n"
    "                 [--area FROMSTRING-TOSTRING:FROMFRET-TOFRET] [--mark STRING:FRET:CODE]...\n"
    "                 [--notes NOTE,...] [--flat] [--names] [--headstock-right] [--first-string-down]\n"
    "                 [--fretless]                 draw a fretboard with marks and an area\n"
    "render staff OUT.png [--size WxH] [--clef treble|bass] [--notes NOTE,...] [--flat]\n"
    "                                             draw a staff with notes\n"
    "render keyboard OUT.png [--size WxH] [--range LOW-HIGH] [--flat] [--no-names] [--key NOTE]\n"
    "                                             draw the piano keyboard (--key shows it pressed)";

// Exit code 2 for a wrong command line, against 1 from fail for a failed write.
int usageError(const std::string& message)
{
    std::fprintf(stderr, "quillon-tool render: %s\nusage:\n%s\n", message.c_str(), Usage);
    return 2;
}

int fail(const std::string& message)
{
    std::fprintf(stderr, "quillon-tool render: %s\n", message.c_str());
    return 1;
}

// value is left untouched when the text does not parse.
bool parseInt(const std::string& text, int& value)
{
    const std::optional<int> parsed = ParseInt(text);
    if (parsed)
        value = *parsed;
    return parsed.has_value();
}

// "A-B" or "A:B" style pairs and ","-separated lists of integers.
bool parseList(const std::string& text, char separator, std::vector<int>& values)
{
    // Splits the text at every separator, and each piece must parse as an integer. For example,
    // "1-6" with '-' gives "1" and then "6", which is {1, 6}. Because the loop runs while start is
    // at most the size, a trailing separator still sends a final, empty piece to the parser.
    values.clear();
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = text.find(separator, start);
        int value = 0;
        if (!parseInt(text.substr(start, end == std::string::npos ? std::string::npos : end - start), value))
            return false;
        values.push_back(value);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return !values.empty();
}

// Only a lowercase 'x' separates the two numbers. "889x157" passes, while "10x10" parses but fails
// the 20-pixel minimum. width and height may already have been overwritten when false is returned.
bool parseSize(const std::string& text, int& width, int& height)
{
    const size_t x = text.find('x');
    if (x == std::string::npos || !parseInt(text.substr(0, x), width) || !parseInt(text.substr(x + 1), height))
        return false;
    return width >= 20 && height >= 20 && width <= 4000 && height <= 2000;
}

// Options: flags without a value and options with one; positional arguments apart.
struct Arguments {
    // Arguments without a leading "--", in the order given.
    std::vector<std::string> positional;
    // Each value of a valued option, in order; an option may repeat.
    std::map<std::string, std::vector<std::string>> values;
    // Flags that were present; reading an absent one with operator[] gives false.
    std::map<std::string, bool> flags;
};

// Any argument not starting with "--" is positional. A valued option takes the next argument even
// when that argument starts with "--". Callers read a repeated option's last value with back(),
// except --mark, where every value is used.
bool parseArguments(const std::vector<std::string>& args, const std::vector<std::string>& valued,
                    const std::vector<std::string>& flags, Arguments& out, std::string& error)
{
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.rfind("--", 0) != 0) {
            out.positional.push_back(arg);
            continue;
        }
        if (std::find(flags.begin(), flags.end(), arg) != flags.end()) {
            out.flags[arg] = true;
        } else if (std::find(valued.begin(), valued.end(), arg) != valued.end()) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            out.values[arg].push_back(args[++i]);
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    return true;
}

// Gives a null image when the picture is missing or cannot be decoded; callers test isNull.
QImage embeddedImage(const std::string& name)
{
    const std::string bytes = EmbeddedPicture(name);
    return QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()));
}

// On success, prints the path and pixel size to stdout.
bool savePng(const QImage& image, const std::string& path)
{
    if (image.isNull() || !image.save(QString::fromStdString(path), "PNG"))
        return false;
    std::printf("%s: %d x %d\n", path.c_str(), image.width(), image.height());
    return true;
}

bool selectInstrument(TVGuitar& board, const std::string& kind)
{
    if (!pagetool::knownKind(kind))
        return false;
    pagetool::setKind(board, kind);
    return true;
}

// The low byte is red, the next is green and the third is blue. For example, 0x00336699 gives red
// 0x99, green 0x66 and blue 0x33.
QColor colourOf(uint32_t bgr)
{
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

// A wood the program carries, drawn the way the window draws it.
bool applyWood(TVGuitar& board, int index)
{
    // The wood collection is loaded on each call, and the index is checked against its entry
    // count.
    TFileColl woods;
    if (!LoadEmbeddedCollection(EmbeddedCollection::Woods, woods) || index < 0 || index >= woods.Count())
        return false;
    const std::string jpeg = woods.LoadToString(woods.NameOf(index));
    TJpgImage holder;
    holder.SetPixelFormat(jf8Bit);
    if (!holder.LoadFromData(QByteArray(jpeg.data(), static_cast<qsizetype>(jpeg.size()))))
        return false;
    board.SetWoodPicture(holder.Picture());
    // The same index picks the string shadows and the fret and inlay colours that go with that
    // wood.
    const WoodLook look = WoodLookOf(index);
    board.SetFlag(GuitarModel::flStringShadows, look.stringShadows);
    board.SetFretColour(colourOf(look.fretColour));
    board.SetInlayDotColour(colourOf(look.inlayColour));
    return true;
}

// All settings and the area are applied before Render(), and the marks and notes only after it.
// The saved image is the board's screen plus two strips painted below it.
int renderFretboard(const std::vector<std::string>& args)
{
    Arguments a;
    std::string error;
    if (!parseArguments(args, {"--instrument", "--size", "--frets", "--wood", "--area", "--mark", "--notes"},
                        {"--flat", "--names", "--headstock-right", "--first-string-down", "--fretless"}, a, error))
        return usageError(error);
    if (a.positional.size() != 1)
        return usageError("render fretboard needs one output file");
    // These defaults also set the output width, and the base of the output height.
    int width = 889, height = 157;
    if (a.values.count("--size") && !parseSize(a.values["--size"].back(), width, height))
        return usageError("--size wants WxH, e.g. 889x157");

    TVGuitar board;
    board.resize(width, height);
    if (!selectInstrument(board, a.values.count("--instrument") ? a.values["--instrument"].back() : "guitar"))
        return usageError("--instrument is one of guitar, bass4, bass5, bass6, custom, mandolin");
    if (a.values.count("--frets")) {
        int frets = 0;
        if (!parseInt(a.values["--frets"].back(), frets) || !IsOfferedFretCount(frets))
            return usageError("--frets is 13, 15, 19 or 24");
        board.SetValue(GuitarModel::viFretMax, frets);
    }
    // Flags that are absent are explicitly switched off here rather than left at the board's
    // defaults.
    board.SetFlag(GuitarModel::flHeadstockRight, a.flags["--headstock-right"]);
    board.SetFlag(GuitarModel::flFirstStringDown, a.flags["--first-string-down"]);
    board.SetFretless(a.flags["--fretless"]);

    // Without --wood, wood index 1 is used; "none" leaves the board without a wood picture.
    const std::string wood = a.values.count("--wood") ? a.values["--wood"].back() : "1";
    if (wood != "none") {
        int index = -1;
        if (!parseInt(wood, index) || !applyWood(board, index))
            return usageError("--wood is 0..11 (a wood the program carries) or none");
    }
    const QImage nut = embeddedImage("NUT.BMP");
    if (!nut.isNull())
        board.SetNutPicture(nut);

    const QImage glyphs = embeddedImage("BIGNOTESET.BMP");
    const QImage outline = embeddedImage("OUTLINE2.BMP");
    if (!glyphs.isNull() && !outline.isNull()) {
        // Captures the two images by reference; they are locals of this function, and all painting
        // happens before it returns.
        board.OnPaintDot = [&glyphs, &outline](QPainter& canvas, int mark, int x, int y, TRect& used) {
            used = DrawNoteGlyph(canvas, mark, gnEnglish, x, y, glyphs, outline);
        };
    }

    // For example, "1-6:0-5" gives strings {1, 6} and frets {0, 5}, and then the area is switched
    // on.
    if (a.values.count("--area")) {
        std::vector<int> strings, frets;
        const std::string area = a.values["--area"].back();
        const size_t colon = area.find(':');
        if (colon == std::string::npos || !parseList(area.substr(0, colon), '-', strings) ||
            !parseList(area.substr(colon + 1), '-', frets) || strings.size() != 2 || frets.size() != 2)
            return usageError("--area wants FROMSTRING-TOSTRING:FROMFRET-TOFRET, e.g. 1-6:0-5");
        board.SetOption(GuitarModel::opFromString, strings[0]);
        board.SetOption(GuitarModel::opToString, strings[1]);
        board.SetOption(GuitarModel::opFromFret, frets[0]);
        board.SetOption(GuitarModel::opToFret, frets[1]);
        board.SetFlag(GuitarModel::flShowArea, true);
    }
    board.Render();

    // operator[] yields an empty list when no --mark is given. For "6:0:13", string 6 and fret 0
    // get mark code 13. Only the code's range, 0 to 255, is checked here.
    for (const std::string& mark : a.values["--mark"]) {
        std::vector<int> parts;
        if (!parseList(mark, ':', parts) || parts.size() != 3 || parts[2] < 0 || parts[2] > 255)
            return usageError("--mark wants STRING:FRET:CODE, e.g. 6:0:13");
        board.SetMarkAt(parts[0], parts[1], parts[2]);
    }
    if (a.values.count("--notes")) {
        std::vector<int> notes;
        if (!parseList(a.values["--notes"].back(), ',', notes))
            return usageError("--notes wants MIDI note numbers, e.g. 40,45,50");
        const bool flat = a.flags["--flat"];
        for (int note : notes) {
            if (note < 0 || note > 127)
                return usageError("notes are 0..127");
            // With --names, note 45 gives pitch class 9 and its dot mark, spelled with a sharp
            // unless --flat is given. Without --names, every note gets the question mark, and
            // --flat changes nothing.
            const int code = a.flags["--names"] ? NoteDotMark(note % 12, !flat) : mkQuestion;
            board.SetMarkOfNote(note, code);
        }
    }

    // The board with its side-dot strip and fret numbers below, as the window shows them.
    constexpr int dotStrip = 6, numberStrip = 14;
    // The default size gives 157 + 6 + 14 = 177 pixel rows.
    QImage out(width, height + dotStrip + numberStrip, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(0, 0, board.Screen());
    // Moves the origin below the board for the dots, then down by the dot strip for the fret
    // numbers.
    p.translate(0, height);
    board.PaintSideDots(p, width, dotStrip);
    p.translate(0, dotStrip);
    board.PaintFretNumbers(p);
    p.end();
    return savePng(out, a.positional[0]) ? 0 : fail("cannot write " + a.positional[0]);
}

// The staff keeps its own glyphs unless the resource set loaded its whole-note picture.
int renderStaff(const std::vector<std::string>& args)
{
    Arguments a;
    std::string error;
    if (!parseArguments(args, {"--size", "--clef", "--notes"}, {"--flat"}, a, error))
        return usageError(error);
    if (a.positional.size() != 1)
        return usageError("render staff needs one output file");
    int width = 130, height = 185;
    if (a.values.count("--size") && !parseSize(a.values["--size"].back(), width, height))
        return usageError("--size wants WxH, e.g. 130x185");
    TSingleStaff staff;
    staff.resize(width, height);
    const StaffGlyphs glyphs = LoadStaffGlyphs(QStringLiteral(":/pictures"));
    if (!glyphs.WholeNote.isNull())
        staff.SetGlyphs(glyphs);
    const std::string clef = a.values.count("--clef") ? a.values["--clef"].back() : "treble";
    if (clef != "treble" && clef != "bass")
        return usageError("--clef is treble or bass");
    // Anything other than the two names has already been rejected, so only the two clefs reach
    // this point.
    staff.SetStaffType(clef == "bass" ? stBass : stTreble);
    if (a.values.count("--notes")) {
        std::vector<int> notes;
        if (!parseList(a.values["--notes"].back(), ',', notes))
            return usageError("--notes wants MIDI note numbers, e.g. 60,64,67");
        for (int note : notes) {
            if (note < 0 || note > 127)
                return usageError("notes are 0..127");
            // --flat applies to every note given.
            staff.AddNote(note, a.flags["--flat"]);
        }
    }
    return savePng(staff.Picture(), a.positional[0]) ? 0 : fail("cannot write " + a.positional[0]);
}

int renderKeyboard(const std::vector<std::string>& args)
{
    Arguments a;
    std::string error;
    if (!parseArguments(args, {"--size", "--range", "--key"}, {"--flat", "--no-names"}, a, error))
        return usageError(error);
    if (a.positional.size() != 1)
        return usageError("render keyboard needs one output file");
    int width = 353, height = 99;
    if (a.values.count("--size") && !parseSize(a.values["--size"].back(), width, height))
        return usageError("--size wants WxH, e.g. 353x99");
    TVKeyboard keyboard;
    keyboard.resize(width, height);
    if (a.values.count("--range")) {
        std::vector<int> range;
        // For example, "60-71" passes, while "71-60" and "60-60" fail because low must be below
        // high.
        if (!parseList(a.values["--range"].back(), '-', range) || range.size() != 2 || range[0] < 0 ||
            range[1] > 127 || range[0] >= range[1])
            return usageError("--range wants LOW-HIGH note numbers, e.g. 60-71");
        keyboard.SetKeyHigh(range[1]);
        keyboard.SetKeyLow(range[0]);
    }
    keyboard.SetShowNoteName(!a.flags["--no-names"]);
    keyboard.SetNoteNameSharp(!a.flags["--flat"]);
    if (a.values.count("--key")) {
        int key = 0;
        // Checked against the keyboard's current range, which is either the default or the one
        // --range just set.
        if (!parseInt(a.values["--key"].back(), key) || key < keyboard.KeyLow() || key > keyboard.KeyHigh())
            return usageError("--key must be a note of the keyboard's range");
        // Pressing is shown by turning hover on and placing the pointer at the key's centre, 3
        // pixels above its bottom. A white key uses its face rectangle and a black key its key
        // rectangle. For example, Left 100, width 20 and Bottom 90 give the point (110, 87).
        keyboard.SetHover(true);
        if (const PianoKey* pressed = keyboard.Layout().find(key)) {
            const TRect area = pressed->isWhite ? pressed->faceRect : pressed->keyRect;
            keyboard.PointerAt(area.Left + area.width() / 2, area.Bottom - 3);
        }
    }
    return savePng(keyboard.Picture(), a.positional[0]) ? 0 : fail("cannot write " + a.positional[0]);
}

// The first argument picks the control, and the rest go to its renderer unchanged.
int render(const std::vector<std::string>& args)
{
    if (args.empty())
        return usageError("render needs fretboard, staff or keyboard");
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (args[0] == "fretboard")
        return renderFretboard(rest);
    if (args[0] == "staff")
        return renderStaff(rest);
    if (args[0] == "keyboard")
        return renderKeyboard(rest);
    return usageError("unknown control " + args[0]);
}

// Registered while static objects are initialised, under the name "render".
ToolCommand renderCommand("render", Usage, render);

}  // namespace
