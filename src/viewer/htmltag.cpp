/*
 * Scans page text tag by tag without building a tree. FindNext locates each '<', skips comments
 * and stray '<', and hands the inside of the tag to parseAttributes, which fills the attribute
 * list through readValue. The accessors look attributes up by name without regard to case, ToHtml
 * writes a possibly changed tag back out, and DecodeHtmlEntities turns a handful of entities back
 * into characters.
 */
#include "htmltag.h"

namespace {

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u':' || c == u'!';
}

qsizetype skipSpace(const QString& text, qsizetype at)
{
    while (at < text.size() && text[at].isSpace())
        ++at;
    return at;
}

// Reads one attribute value (quoted or bare) starting at `at`.
QString readValue(const QString& text, qsizetype& at)
{
    // Quoted values end at the matching quote or, when it is missing, at the end of the text; bare
    // values end at white space or '>', so <a href=x.htm> gives "x.htm".
    if (at >= text.size())
        return {};
    const QChar quote = text[at];
    if (quote == u'"' || quote == u'\'') {
        const qsizetype close = text.indexOf(quote, at + 1);
        const qsizetype stop = close < 0 ? text.size() : close;
        QString value = text.mid(at + 1, stop - at - 1);
        at = close < 0 ? text.size() : close + 1;
        return value;
    }
    const qsizetype begin = at;
    while (at < text.size() && !text[at].isSpace() && text[at] != u'>')
        ++at;
    return text.mid(begin, at - begin);
}

// Parses the inside of a tag from `at` to its '>'; returns the index past '>'.
qsizetype parseAttributes(const QString& text, qsizetype at, HtmlTag& tag)
{
    while (true) {
        at = skipSpace(text, at);
        // A tag that never reaches '>' takes in the rest of the text.
        if (at >= text.size())
            return text.size();
        if (text[at] == u'>')
            return at + 1;
        // A '/' between attributes, as in <br/>, is passed over.
        if (text[at] == u'/') {
            ++at;
            continue;
        }
        const qsizetype nameStart = at;
        while (at < text.size() && !text[at].isSpace() && text[at] != u'>' && text[at] != u'=')
            ++at;
        const QString name = text.mid(nameStart, at - nameStart);
        at = skipSpace(text, at);
        QString value;
        // An attribute without '=', like selected, is stored with an empty value, so Has still
        // finds it.
        if (at < text.size() && text[at] == u'=') {
            at = skipSpace(text, at + 1);
            value = readValue(text, at);
        }
        if (!name.isEmpty())
            tag.attributes.append({name, value});
    }
}

} // namespace

bool HtmlTag::FindNext(const QString& text, qsizetype from, HtmlTag& tag)
{
    qsizetype at = from;
    while (true) {
        at = text.indexOf(u'<', at);
        // A '<' as the final character cannot start a tag.
        if (at < 0 || at + 1 >= text.size())
            return false;
        if (text.mid(at, 4) == QLatin1String("<!--")) {
            const qsizetype close = text.indexOf(QLatin1String("-->"), at + 4);
            // An unterminated comment hides everything after it.
            if (close < 0)
                return false;
            at = close + 3;
            continue;
        }
        qsizetype nameAt = at + 1;
        const bool closing = text[nameAt] == u'/';
        if (closing)
            ++nameAt;
        qsizetype nameEnd = nameAt;
        while (nameEnd < text.size() && isNameChar(text[nameEnd]))
            ++nameEnd;
        // The name must begin with a letter, so "a < b" or "<3" stays text and the search resumes
        // one character later.
        if (nameEnd == nameAt || !text[nameAt].isLetter()) {
            ++at; // a lone '<' in the text
            continue;
        }
        tag = HtmlTag();
        tag.name = text.mid(nameAt, nameEnd - nameAt).toLower();
        tag.closing = closing;
        tag.start = at;
        tag.end = parseAttributes(text, nameEnd, tag);
        return true;
    }
}

bool HtmlTag::Has(const QString& attribute) const
{
    for (const auto& a : attributes)
        if (a.first.compare(attribute, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString HtmlTag::Value(const QString& attribute) const
{
    // With duplicate attributes the first one written wins; Set likewise changes only the first,
    // while Remove drops every match.
    for (const auto& a : attributes)
        if (a.first.compare(attribute, Qt::CaseInsensitive) == 0)
            return a.second;
    return {};
}

int HtmlTag::IntValue(const QString& attribute, int fallback) const
{
    bool ok = false;
    // Trailing text makes the conversion fail, so "100px" gives the fallback.
    const int value = Value(attribute).trimmed().toInt(&ok);
    return ok ? value : fallback;
}

void HtmlTag::Remove(const QString& attribute)
{
    attributes.removeIf([&](const QPair<QString, QString>& a) {
        return a.first.compare(attribute, Qt::CaseInsensitive) == 0;
    });
}

void HtmlTag::Set(const QString& attribute, const QString& value)
{
    for (auto& a : attributes) {
        if (a.first.compare(attribute, Qt::CaseInsensitive) == 0) {
            a.second = value;
            return;
        }
    }
    attributes.append({attribute, value});
}

QString HtmlTag::ToHtml() const
{
    QString html = QLatin1String(closing ? "</" : "<") + name;
    for (const auto& a : attributes) {
        QString value = a.second;
        value.replace(u'"', QLatin1String("&quot;"));
        // Every attribute is written with a quoted value, so a bare selected comes back as
        // selected=""; only double quotes are escaped.
        html += u' ' + a.first + QLatin1String("=\"") + value + u'"';
    }
    return html + u'>';
}

QString DecodeHtmlEntities(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype semi = text[i] == u'&' ? text.indexOf(u';', i) : -1;
        // Only a ';' within eight characters of the '&' ends an entity, so a lone '&' in prose is
        // copied as it is.
        if (semi < 0 || semi - i > 8) {
            out += text[i];
            continue;
        }
        const QString entity = text.mid(i + 1, semi - i - 1).toLower();
        QChar decoded;
        if (entity == QLatin1String("amp"))
            decoded = u'&';
        else if (entity == QLatin1String("lt"))
            decoded = u'<';
        else if (entity == QLatin1String("gt"))
            decoded = u'>';
        else if (entity == QLatin1String("quot"))
            decoded = u'"';
        else if (entity == QLatin1String("nbsp"))
            decoded = QChar(0xA0);
        else if (entity.startsWith(u'#')) {
            bool ok = false;
            // Only decimal references are read; "&#x..." fails the number conversion and is kept
            // literally.
            const uint code = entity.mid(1).toUInt(&ok);
            if (ok && code > 0 && code < 0xFFFF)
                decoded = QChar(char16_t(code));
        }
        // Unknown names and out-of-range numbers leave the '&' in place, and decoding goes on with
        // the next character.
        if (decoded.isNull()) {
            out += text[i];
            continue;
        }
        out += decoded;
        i = semi;
    }
    return out;
}
