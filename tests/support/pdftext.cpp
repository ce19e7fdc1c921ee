/*
 * Pulls readable text out of a PDF by pattern matching rather than a full parser. readObjects
 * splits the bytes into numbered objects at each "N 0 obj" and inflates Flate streams. readFonts
 * follows each font resource entry to its ToUnicode stream and turns that into a code-to-text map
 * through readCMap. contentText then walks the text operators of a content stream, switching maps
 * at each Tf. PdfText runs these steps in that order and joins the text of content streams by
 * ascending object number, while PdfPageCount counts page dictionaries in the raw bytes.
 */
#include "support/pdftext.h"

#include <QHash>
#include <QRegularExpression>

namespace {

// One object's bytes: `dictionary` is everything before the word "stream", or the whole body when
// there is none, and `stream` is the data between the stream keywords.
struct PdfObject {
    QByteArray dictionary;
    QByteArray stream; // inflated when it was compressed
};

// Example: 100 compressed bytes give a guess of 100 * 8 + 1024 = 1824, framed as the four bytes 00
// 00 07 20 ahead of the data.
QByteArray inflate(const QByteArray& data)
{
    // qUncompress wants the expected size in front, big-endian; it grows past a low guess.
    const quint32 guess = quint32(data.size()) * 8 + 1024;
    QByteArray framed;
    // The shifts put the most significant byte first; char() keeps only the low 8 bits of each
    // shifted value.
    framed.append(char(guess >> 24)).append(char(guess >> 16)).append(char(guess >> 8)).append(char(guess));
    return qUncompress(framed + data);
}

QHash<int, PdfObject> readObjects(const QByteArray& pdf)
{
    QHash<int, PdfObject> objects;
    // Only generation-0 objects are found; capture 1 is the object number, and the body runs from
    // the end of the match to the next "endobj".
    static const QRegularExpression start(QStringLiteral("(\\d+) 0 obj"));
    // fromLatin1 maps each byte to exactly one QChar, so offsets found in `latin` are valid
    // offsets into `pdf`.
    const QString latin = QString::fromLatin1(pdf);
    auto it = start.globalMatch(latin);
    while (it.hasNext()) {
        const auto match = it.next();
        const qsizetype begin = match.capturedEnd();
        const qsizetype end = pdf.indexOf("endobj", begin);
        // A header with no later "endobj" ends the scan; objects already read are kept.
        if (end < 0)
            break;
        const QByteArray body = pdf.mid(begin, end - begin);
        PdfObject object;
        // The first "stream" in the body splits the dictionary from the data; a body without one
        // keeps all its text as the dictionary and an empty stream.
        const qsizetype streamAt = body.indexOf("stream");
        object.dictionary = streamAt < 0 ? body : body.left(streamAt);
        if (streamAt >= 0) {
            // Data begins after the six-letter keyword and its end of line, CR LF or LF; any other
            // byte right after the keyword is kept as data.
            qsizetype dataAt = streamAt + 6;
            if (body.mid(dataAt, 2) == "\r\n")
                dataAt += 2;
            else if (body[dataAt] == '\n')
                ++dataAt;
            const qsizetype dataEnd = body.indexOf("endstream", dataAt);
            const QByteArray data = body.mid(dataAt, dataEnd - dataAt);
            // Any dictionary that names /FlateDecode is inflated; other filters leave the bytes as
            // they are.
            object.stream = object.dictionary.contains("/FlateDecode") ? inflate(data) : data;
        }
        // QHash::insert replaces an earlier entry, so the last definition of a repeated object
        // number wins.
        objects.insert(match.captured(1).toInt(), object);
    }
    return objects;
}

using CMap = QHash<uint, QString>;

// Splits hex into four-digit codes, e.g. "00410042" gives 0x41 and 0x42; a trailing group of fewer
// than four digits is dropped.
QList<uint> hexCodes(const QByteArray& hex)
{
    QList<uint> codes;
    for (qsizetype i = 0; i + 4 <= hex.size(); i += 4)
        codes.append(hex.mid(i, 4).toUInt(nullptr, 16));
    return codes;
}

// Each four-digit code becomes one UTF-16 unit, so eight digits for a surrogate pair give both
// units; code 9 (tab) becomes a space.
QString unicodeOf(const QByteArray& hex)
{
    QString text;
    for (uint code : hexCodes(hex))
        text += code == 9 ? QChar(u' ') : QChar(char16_t(code));
    return text;
}

// The bfchar blocks are read after the bfrange blocks, so a bfchar entry replaces a range entry
// for the same code.
CMap readCMap(const QByteArray& text)
{
    CMap map;
    // Each line of a bfrange block: <first> <last> then [<u1> <u2> ...] or <u-first>.
    static const QRegularExpression rangeBlock(QStringLiteral("beginbfrange(.*?)endbfrange"),
                                               QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression range(
        QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>\\s*(?:\\[([^\\]]*)\\]|<([0-9A-Fa-f]+)>)"));
    static const QRegularExpression hexItem(QStringLiteral("<([0-9A-Fa-f]+)>"));
    const QString latin = QString::fromLatin1(text);
    for (auto block = rangeBlock.globalMatch(latin); block.hasNext();) {
        for (auto it = range.globalMatch(block.next().captured(1)); it.hasNext();) {
            const auto match = it.next();
            const uint first = match.captured(1).toUInt(nullptr, 16);
            const uint last = match.captured(2).toUInt(nullptr, 16);
            // Array form: consecutive codes from `first` take the listed strings in order; the
            // number of items, not `last`, decides how many codes are set.
            if (!match.captured(3).isEmpty()) {
                uint code = first;
                for (auto item = hexItem.globalMatch(match.captured(3)); item.hasNext(); ++code)
                    map.insert(code, unicodeOf(item.next().captured(1).toLatin1()));
                continue;
            }
            // Single-target form: each code gets target plus its offset, e.g. <0003> <0005> <0041>
            // maps 3, 4, 5 to A, B, C; the value is padded to four digits so hexCodes reads it as
            // one code, and the 0x10000 cap also ends the loop when `last` is the largest uint.
            const uint target = match.captured(4).toUInt(nullptr, 16);
            for (uint code = first; code <= last && code - first < 0x10000; ++code)
                map.insert(code,
                           unicodeOf(QByteArray::number(target + code - first, 16).rightJustified(4, '0')));
        }
    }
    static const QRegularExpression charBlock(QStringLiteral("beginbfchar(.*?)endbfchar"),
                                              QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression pair(QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>"));
    for (auto block = charBlock.globalMatch(latin); block.hasNext();)
        for (auto it = pair.globalMatch(block.next().captured(1)); it.hasNext();) {
            const auto match = it.next();
            map.insert(match.captured(1).toUInt(nullptr, 16), unicodeOf(match.captured(2).toLatin1()));
        }
    return map;
}

// Font resource name ("F7") to the glyph map of that font.
QHash<QString, CMap> readFonts(const QHash<int, PdfObject>& objects)
{
    QHash<QString, CMap> fonts;
    // Every inline /Font << ... >> dictionary in any object counts; a font name found in several
    // of them keeps the map read last, in hash order.
    static const QRegularExpression fontDict(QStringLiteral("/Font\\s*<<([^>]*)>>"));
    static const QRegularExpression entry(QStringLiteral("/(\\w+)\\s+(\\d+)\\s+0\\s+R"));
    static const QRegularExpression toUnicode(QStringLiteral("/ToUnicode\\s+(\\d+)\\s+0\\s+R"));
    for (const PdfObject& object : objects) {
        for (auto dict = fontDict.globalMatch(QString::fromLatin1(object.dictionary)); dict.hasNext();) {
            for (auto it = entry.globalMatch(dict.next().captured(1)); it.hasNext();) {
                const auto match = it.next();
                // value() gives an empty object for a missing number, so a dangling reference
                // yields no ToUnicode match and no map.
                const QString font = QString::fromLatin1(objects.value(match.captured(2).toInt()).dictionary);
                const auto map = toUnicode.match(font);
                if (map.hasMatch())
                    fonts.insert(match.captured(1), readCMap(objects.value(map.captured(1).toInt()).stream));
            }
        }
    }
    return fonts;
}

// Walks the stream's operators in order: Tf selects the font's map, Tj and TJ decode hex-string
// glyph codes through it, and ET ends a text object with a newline. Codes missing from the map,
// and text before any Tf, come out as "?". Only hex strings are matched, so kerning numbers inside
// TJ arrays are passed over.
QString contentText(const QByteArray& content, const QHash<QString, CMap>& fonts)
{
    QString text;
    static const QRegularExpression token(
        QStringLiteral("/(\\w+)\\s+[\\d.]+\\s+Tf|<([0-9A-Fa-f]*)>\\s*Tj|\\[([^\\]]*)\\]\\s*TJ|\\bET\\b"));
    static const QRegularExpression hexItem(QStringLiteral("<([0-9A-Fa-f]+)>"));
    CMap current;
    auto decode = [&](const QString& hex) {
        for (uint code : hexCodes(hex.toLatin1()))
            text += current.value(code, QStringLiteral("?"));
    };
    for (auto it = token.globalMatch(QString::fromLatin1(content)); it.hasNext();) {
        const auto match = it.next();
        // An unknown font name selects an empty map, so every glyph of that font becomes "?".
        if (!match.captured(1).isEmpty())
            current = fonts.value(match.captured(1));
        else if (match.capturedLength(2) > 0)
            decode(match.captured(2));
        else if (!match.captured(3).isEmpty())
            for (auto item = hexItem.globalMatch(match.captured(3)); item.hasNext();)
                decode(item.next().captured(1));
        else if (match.captured(0) == QLatin1String("ET"))
            text += u'\n';
    }
    return text;
}

} // namespace

// Object numbers are sorted so the text follows object order, not hash order. A stream counts as
// page content when it holds "BT" and its dictionary names no /Subtype, which passes over streams
// such as image XObjects.
QString PdfText(const QByteArray& pdf)
{
    const QHash<int, PdfObject> objects = readObjects(pdf);
    const QHash<QString, CMap> fonts = readFonts(objects);
    QString text;
    QList<int> numbers = objects.keys();
    std::sort(numbers.begin(), numbers.end());
    for (int number : numbers) {
        const PdfObject& object = objects[number];
        if (object.stream.contains("BT") && !object.dictionary.contains("/Subtype"))
            text += contentText(object.stream, fonts);
    }
    return text;
}

int PdfPageCount(const QByteArray& pdf)
{
    // Searches the raw bytes; the lookahead rejects "/Pages" and longer names such as
    // "/PageLabel", so two page objects under one page tree give 2.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
    return int(QString::fromLatin1(pdf).count(page));
}
