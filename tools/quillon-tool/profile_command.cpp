// quillon-tool profile: look into a user file (USER.DAT) and change one of
// its values from the command line.
#include "toolcommand.h"

#include "base/errorlog.h"
#include "base/filehelpers.h"
#include "platform/prompter.h"
#include "users/dataitem.h"
#include "users/item.h"
#include "users/user.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace {

// Printed under every usage error and registered with the command as its help text; the NAME
// examples follow the patterns that typeForNewValue accepts.
const char* const Usage = "profile dump USER.DAT                        print the profile as JSON\n"
                          "profile set USER.DAT NAME VALUE              change one named value (~i2, ~b18, "
                          "~s1, MDetime...) and save";

// Messages the loaders would show in a box go to stderr.
class ConsolePrompter : public Prompter {
public:
    // The loaders report through the current prompter, and here each message becomes one stderr
    // line with the tool's prefix.
    void message(const std::string& text) override
    {
        std::fprintf(stderr, "quillon-tool: %s\n", text.c_str());
    }
    // Every question a loader or saver asks gets "no" at once, so the tool never waits for input.
    bool askYesNo(const std::string&) override { return false; }
};

// Each byte becomes one character, so profile bytes above 127 reach the JSON unchanged instead of
// being decoded as UTF-8.
QString latin1(const std::string& text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// Two lowercase hex digits per byte, so a 3-byte value becomes a 6-character string.
QString hex(const std::string& bytes)
{
    return QString::fromLatin1(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())).toHex());
}

// Integers and flags both store their number under "int", and strings store Latin-1 text. Any
// other type is labelled "data" plus its number, for example type 7 gives "data7", with its bytes
// in hex.
QJsonObject valueJson(const TVarData& value)
{
    QJsonObject json;
    json[QStringLiteral("name")] = latin1(value.Name());
    switch (value.Type()) {
    case TVarData::vtInteger:
        json[QStringLiteral("type")] = QStringLiteral("int");
        json[QStringLiteral("int")] = value.IntValue();
        break;
    case TVarData::vtFlag:
        json[QStringLiteral("type")] = QStringLiteral("flag");
        json[QStringLiteral("int")] = value.IntValue();
        break;
    case TVarData::vtString:
        json[QStringLiteral("type")] = QStringLiteral("string");
        json[QStringLiteral("string")] = latin1(value.Bytes());
        break;
    default:
        json[QStringLiteral("type")] = QStringLiteral("data%1").arg(value.Type());
        json[QStringLiteral("hex")] = hex(value.Bytes());
        break;
    }
    return json;
}

// Each word is widened to qint64 so that values above INT_MAX, such as 4294967295, stay positive
// in the JSON.
QJsonArray wordsJson(const std::vector<uint32_t>& words)
{
    QJsonArray array;
    for (uint32_t word : words)
        array.append(static_cast<qint64>(word));
    return array;
}

// Builds the item and its whole subtree recursively. "name" appears only when it is non-empty and
// "tag" only when it is non-zero, but "children" is always present, even as an empty array. An
// item can be both a TDataItem and a TUser, and then it gets both "values" and "maps".
QJsonObject itemJson(const TItem& item)
{
    QJsonObject json;
    json[QStringLiteral("class")] = latin1(item.ClassName());
    if (!item.Name.empty())
        json[QStringLiteral("name")] = latin1(item.Name);
    if (item.Tag != 0)
        json[QStringLiteral("tag")] = item.Tag;
    if (const auto* data = dynamic_cast<const TDataItem*>(&item)) {
        QJsonArray values;
        for (int i = 0; i < data->ValueCount(); ++i)
            values.append(valueJson(*data->Value(i)));
        json[QStringLiteral("values")] = values;
    }
    if (const auto* user = dynamic_cast<const TUser*>(&item)) {
        QJsonObject maps;
        maps[QStringLiteral("bass")] = wordsJson(user->MapWords(MapFamily::Bass));
        maps[QStringLiteral("guitar")] = wordsJson(user->MapWords(MapFamily::Guitar));
        maps[QStringLiteral("custom")] = wordsJson(user->MapWords(MapFamily::Custom));
        json[QStringLiteral("maps")] = maps;
    }
    QJsonArray children;
    for (int i = 0; i < item.Count(); ++i)
        children.append(itemJson(*item.GetItem(i)));
    json[QStringLiteral("children")] = children;
    return json;
}

// Exit code 1 means the command line was right but the work failed; usageError uses 2.
int fail(const std::string& text)
{
    std::fprintf(stderr, "quillon-tool profile: %s\n", text.c_str());
    return 1;
}

int usageError(const std::string& text)
{
    std::fprintf(stderr, "quillon-tool profile: %s\nusage:\n%s\n", text.c_str(), Usage);
    return 2;
}

// Returns null after it has already printed the reason, so callers only need to return 1.
std::unique_ptr<TItem> loadProfile(const std::string& path)
{
    if (!FileExists(path)) {
        std::fprintf(stderr, "quillon-tool profile: no such file \"%s\"\n", path.c_str());
        return nullptr;
    }
    std::unique_ptr<TItem> item = TItem::CreateFromFile(path);
    if (!item) {
        // Whatever the error log collected is printed before the one-line summary.
        if (ErrorLogLineCount() > 0)
            std::fprintf(stderr, "%s\n", ErrorLogText().c_str());
        fail("cannot read a profile from \"" + path + "\"");
    }
    return item;
}

int dump(const std::string& path)
{
    std::unique_ptr<TItem> item = loadProfile(path);
    if (!item)
        return 1;
    const QByteArray json = QJsonDocument(itemJson(*item)).toJson(QJsonDocument::Indented);
    std::fwrite(json.constData(), 1, static_cast<size_t>(json.size()), stdout);
    return 0;
}

// Base 0 lets strtoll read decimal, hex with 0x and octal with a leading 0, so "0x1F" gives 31 and
// "010" gives 8. errno is cleared first because strtoll only sets it on overflow. Trailing
// characters and values outside the int range are rejected.
bool parseInt(const std::string& text, int& value)
{
    if (text.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    const long long parsed = std::strtoll(text.c_str(), &end, 0);
    if (errno != 0 || *end != '\0' || parsed < INT_MIN || parsed > INT_MAX)
        return false;
    value = static_cast<int>(parsed);
    return true;
}

// The type a new value gets from its name: "~i"/"~b"/"~s" + number, or the two plain integers.
int typeForNewValue(const std::string& upperName)
{
    // Expects a name that is already upper-case. "~I2" gives an integer and "~B18" a flag. "~I" is
    // too short and "~IX" has a non-digit, so both give 0, meaning unknown.
    if (upperName == "MDETIME" || upperName == "MDETUNE")
        return TVarData::vtInteger;
    if (upperName.size() < 3 || upperName[0] != '~')
        return 0;
    for (size_t i = 2; i < upperName.size(); ++i) {
        if (upperName[i] < '0' || upperName[i] > '9')
            return 0;
    }
    switch (upperName[1]) {
    case 'I':
        return TVarData::vtInteger;
    case 'B':
        return TVarData::vtFlag;
    case 'S':
        return TVarData::vtString;
    default:
        return 0;
    }
}

// The first stored value whose name matches exactly decides the type. 0 means absent, the same
// code typeForNewValue uses for an unknown name.
int existingType(const TDataItem& data, const std::string& upperName)
{
    for (int i = 0; i < data.ValueCount(); ++i) {
        if (data.Value(i)->Name() == upperName)
            return data.Value(i)->Type();
    }
    return 0;
}

// Loads the file, sets one value by its type, then writes back to the same path.
int set(const std::string& path, const std::string& name, const std::string& text)
{
    std::unique_ptr<TItem> item = loadProfile(path);
    if (!item)
        return 1;
    auto* data = dynamic_cast<TDataItem*>(item.get());
    if (!data)
        return fail("the file holds a " + item->ClassName() + ", which keeps no values");

    // Names are upper-cased first, so "~i2" and "~I2" refer to the same value.
    const std::string upperName = UpperCase(name);
    // An existing value's type wins over what its name looks like, so a raw-data value always
    // reaches the default branch.
    int type = existingType(*data, upperName);
    if (type == 0)
        type = typeForNewValue(upperName);
    int number = 0;
    switch (type) {
    case TVarData::vtInteger:
        if (!parseInt(text, number))
            return fail("\"" + text + "\" is not an integer");
        data->SetInt(upperName, number);
        break;
    case TVarData::vtFlag:
        // Only these four exact spellings are accepted; "TRUE" or "yes" fail.
        if (text == "1" || text == "true")
            data->SetBool(upperName, true);
        else if (text == "0" || text == "false")
            data->SetBool(upperName, false);
        else
            return fail("a flag takes 0, 1, true or false, not \"" + text + "\"");
        break;
    case TVarData::vtString:
        data->SetString(upperName, text);
        break;
    case 0:
        return fail("no value named \"" + name + "\"; new values are named ~i, ~b or ~s and a number");
    default:
        return fail("\"" + name + "\" holds raw data, which cannot be set from text");
    }

    // A TUser is written through SaveProfile, and any other data item through SaveToFile.
    auto* user = dynamic_cast<TUser*>(item.get());
    const bool saved = user ? user->SaveProfile(path) : item->SaveToFile(path);
    if (!saved)
        return fail("cannot save \"" + path + "\"");
    return 0;
}

// Exit codes are 0 for success, 1 for a failed load or save, and 2 for a wrong command line.
int profileCommand(const std::vector<std::string>& args)
{
    ConsolePrompter console;
    // The prompter lives on this stack frame, so every branch falls through to the reset below
    // before returning.
    SetCurrentPrompter(&console);
    int result = 0;
    if (args.empty())
        result = usageError("missing subcommand");
    else if (args[0] == "dump")
        result = args.size() == 2 ? dump(args[1]) : usageError("dump needs exactly one profile file");
    else if (args[0] == "set")
        result = args.size() == 4 ? set(args[1], args[2], args[3])
                                  : usageError("set needs a profile file, a value name and a value");
    else
        result = usageError("unknown subcommand \"" + args[0] + "\"");
    SetCurrentPrompter(nullptr);
    return result;
}

// Registered while static objects are initialised, with the same help text that usage errors
// print.
const ToolCommand profile("profile", Usage, profileCommand);

} // namespace
