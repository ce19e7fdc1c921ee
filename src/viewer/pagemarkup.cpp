/*
 * Rewrites a page's HTML before the text browser sees it and records what the page handles itself.
 * Rewriter::Run copies the text between tags unchanged and passes each tag to rewrite, which swaps
 * pictures, links with an href, selects and button inputs for keys made of scheme, serial and
 * index, storing their details in the PageMarkup list at that index. The *Index functions turn a
 * key back into its index, accepting only keys with the same serial. Font sizes become point sizes
 * and body colours are kept.
 */
#include "pagemarkup.h"

#include "viewer/htmltag.h"

#include <algorithm>
#include <cctype>

namespace {

const QString PictureScheme = QStringLiteral("qv-img:");
const QString LinkScheme = QStringLiteral("qv-link:");
const QString ControlScheme = QStringLiteral("qv-ctl:");

// PictureKey(3, 0), for instance, gives "qv-img:3.0".
QString makeKey(const QString& scheme, int serial, int index)
{
    return scheme + QString::number(serial) + u'.' + QString::number(index);
}

int keyIndex(const QString& key, const QString& scheme, int serial)
{
    // The key must carry the expected serial as well as the scheme: "qv-img:3.0" gives 0 for
    // serial 3 but -1 for serial 4, and "qv-img:3.x" gives -1.
    if (!key.startsWith(scheme))
        return -1;
    const QStringList parts = key.mid(scheme.size()).split(u'.');
    bool serialOk = false;
    bool indexOk = false;
    if (parts.size() != 2 || parts[0].toInt(&serialOk) != serial || !serialOk)
        return -1;
    const int index = parts[1].toInt(&indexOk);
    return indexOk && index >= 0 ? index : -1;
}

bool isBareHexColour(const QString& value)
{
    if (value.size() != 6)
        return false;
    return std::all_of(value.begin(), value.end(), [](QChar c) { return isxdigit(c.toLatin1()) != 0; });
}

void normaliseColours(HtmlTag& tag)
{
    static const QStringList colourAttributes = {QStringLiteral("bgcolor"),    QStringLiteral("color"),
                                                 QStringLiteral("text"),       QStringLiteral("link"),
                                                 QStringLiteral("vlink"),      QStringLiteral("alink"),
                                                 QStringLiteral("bordercolor")};
    for (auto& a : tag.attributes) {
        const QString value = a.second.trimmed();
        // A six-digit hex value written without '#', such as bgcolor=ff0000, gets one; values
        // already starting with '#' and colour names are left alone.
        if (colourAttributes.contains(a.first.toLower()) && isBareHexColour(value))
            a.second = u'#' + value;
    }
}

// A dimension in pixels; percentages and junk count as "not given".
int pixelValue(const HtmlTag& tag, const QString& attribute)
{
    const QString value = tag.Value(attribute).trimmed();
    bool ok = false;
    const int pixels = value.toInt(&ok);
    // "50%" and "-3" give -1, and anything above 10000 is held at 10000.
    return ok && pixels >= 0 ? std::min(pixels, 10000) : -1;
}

QString plainText(const QString& html)
{
    QString text;
    qsizetype at = 0;
    HtmlTag tag;
    while (HtmlTag::FindNext(html, at, tag)) {
        text += html.mid(at, tag.start - at);
        at = tag.end;
    }
    text += html.mid(at);
    // Tags are dropped, entities decoded and white space collapsed: "<b>Red</b>   &amp; blue"
    // becomes "Red & blue".
    return DecodeHtmlEntities(text).simplified();
}

class Rewriter {
public:
    Rewriter(const QString& html, int serial, double pointSize)
        : m_in(html), m_serial(serial), m_pointSize(pointSize)
    {
    }

    PageMarkup Run()
    {
        qsizetype at = 0;
        HtmlTag tag;
        // Each rewrite returns where copying resumes, which lies past the whole select when its
        // options are consumed.
        while (HtmlTag::FindNext(m_in, at, tag)) {
            m_out.html += m_in.mid(at, tag.start - at);
            at = rewrite(tag);
        }
        m_out.html += m_in.mid(at);
        return m_out;
    }

private:
    // Writes the tag's replacement; returns where copying resumes.
    qsizetype rewrite(HtmlTag& tag)
    {
        // Colours are normalised on every tag before any branch, so rewritten pictures, links and
        // fonts carry the '#' too.
        normaliseColours(tag);
        if (!tag.closing) {
            if (tag.name == QLatin1String("img"))
                return writePicture(tag);
            if (tag.name == QLatin1String("a") && tag.Has(QStringLiteral("href")))
                return writeLink(tag);
            if (tag.name == QLatin1String("select"))
                return writeSelect(tag);
            if (tag.name == QLatin1String("input"))
                return writeInput(tag);
            if (tag.name == QLatin1String("font") && tag.Has(QStringLiteral("size")))
                return writeFont(tag);
            // body and base are read but not replaced: they fall through and are written back out
            // like any other tag.
            if (tag.name == QLatin1String("body"))
                readBody(tag);
            if (tag.name == QLatin1String("base"))
                m_out.baseTarget = tag.Value(QStringLiteral("target"));
        }
        m_out.html += tag.ToHtml();
        return tag.end;
    }

    qsizetype writePicture(HtmlTag& tag)
    {
        PictureSpec picture;
        picture.source = tag.Value(QStringLiteral("src")).trimmed();
        picture.width = pixelValue(tag, QStringLiteral("width"));
        picture.height = pixelValue(tag, QStringLiteral("height"));
        picture.border = std::clamp(tag.IntValue(QStringLiteral("border"), 0), 0, 50);
        picture.transparent = tag.Has(QStringLiteral("transp")) || tag.Has(QStringLiteral("trans_p"));
        // The picture's own attributes are removed so the browser sees only the key; width and
        // height stay -1 when absent or given in percent.
        for (const char* name : {"src", "width", "height", "border", "transp", "trans_p"})
            tag.Remove(QLatin1String(name));
        // The key is made from the list size before the append, so the first picture gets index 0
        // and each key matches its list position.
        tag.Set(QStringLiteral("src"), PageMarkup::PictureKey(m_serial, int(m_out.pictures.size())));
        m_out.pictures.append(picture);
        m_out.html += tag.ToHtml();
        return tag.end;
    }

    qsizetype writeLink(HtmlTag& tag)
    {
        LinkSpec link{tag.Value(QStringLiteral("href")).trimmed(),
                      tag.Value(QStringLiteral("target")).trimmed()};
        // The target leaves the tag and is kept only in the LinkSpec.
        tag.Remove(QStringLiteral("target"));
        tag.Set(QStringLiteral("href"), PageMarkup::LinkKey(m_serial, int(m_out.links.size())));
        m_out.links.append(link);
        m_out.html += tag.ToHtml();
        return tag.end;
    }

    void writePlaceholder(const ControlSpec& control)
    {
        // The control stands in the text as an inline picture under its control key, at its list
        // index.
        m_out.html += QLatin1String("<img src=\"") +
                      PageMarkup::ControlKey(m_serial, int(m_out.controls.size())) +
                      QLatin1String("\" align=\"middle\">");
        m_out.controls.append(control);
    }

    qsizetype writeSelect(const HtmlTag& tag)
    {
        ControlSpec control;
        control.kind = ControlSpec::Select;
        control.name = tag.Value(QStringLiteral("name"));
        control.onclick = tag.Value(QStringLiteral("onclick"));
        qsizetype at = tag.end;
        HtmlTag inner;
        qsizetype textStart = -1;
        auto closeOption = [&](qsizetype upTo) {
            // An option's text runs from its tag to the next option or select tag, with inner tags
            // stripped by plainText; a closing </option> ends it too.
            if (textStart >= 0)
                control.optionTexts.last() = plainText(m_in.mid(textStart, upTo - textStart));
            textStart = -1;
        };
        while (HtmlTag::FindNext(m_in, at, inner)) {
            at = inner.end;
            // Any select tag, opening or closing, ends the list, and none of the option markup
            // reaches the output.
            if (inner.name == QLatin1String("select")) {
                closeOption(inner.start);
                break;
            }
            if (inner.name != QLatin1String("option"))
                continue;
            closeOption(inner.start);
            if (inner.closing)
                continue;
            control.optionTexts.append(QString());
            control.optionValues.append(
                inner.Has(QStringLiteral("value")) ? inner.Value(QStringLiteral("value")) : QString());
            if (inner.Has(QStringLiteral("selected")))
                control.selected = int(control.optionTexts.size()) - 1;
            textStart = inner.end;
        }
        // The tags ran out without a select tag, so the last option's text runs to the end of the
        // input.
        if (inner.name != QLatin1String("select")) {
            closeOption(m_in.size());
            at = m_in.size(); // an unclosed select swallows the rest, as browsers do
        }
        // An option written without a value attribute takes its text as its value.
        for (int i = 0; i < control.optionValues.size(); ++i)
            if (control.optionValues[i].isNull())
                control.optionValues[i] = control.optionTexts[i];
        writePlaceholder(control);
        return at;
    }

    qsizetype writeInput(const HtmlTag& tag)
    {
        const QString type = tag.Value(QStringLiteral("type")).trimmed().toLower();
        // Only button, submit and reset inputs become placeholders; every other input, such as a
        // text field, is dropped, since its tag is skipped without being written.
        if (type == QLatin1String("button") || type == QLatin1String("submit") ||
            type == QLatin1String("reset")) {
            ControlSpec control;
            control.kind = ControlSpec::Button;
            control.name = tag.Value(QStringLiteral("name"));
            control.onclick = tag.Value(QStringLiteral("onclick"));
            control.caption = tag.Value(QStringLiteral("value"));
            writePlaceholder(control);
        }
        return tag.end;
    }

    qsizetype writeFont(HtmlTag& tag)
    {
        // Size "+1" with an 11-point default gives 14 × 11 / 12 ≈ 12.83, written as
        // "font-size:12.8pt;" ahead of any existing style.
        const double points = PageMarkup::FontPointSize(tag.Value(QStringLiteral("size")), m_pointSize);
        tag.Remove(QStringLiteral("size"));
        tag.Set(QStringLiteral("style"), QStringLiteral("font-size:%1pt;").arg(points, 0, 'f', 1) +
                                             tag.Value(QStringLiteral("style")));
        m_out.html += tag.ToHtml();
        return tag.end;
    }

    void readBody(const HtmlTag& tag)
    {
        // Read after normaliseColours, so bare hex values already carry '#'; an absent attribute
        // gives an empty string.
        m_out.bgColor = tag.Value(QStringLiteral("bgcolor")).trimmed();
        m_out.textColor = tag.Value(QStringLiteral("text")).trimmed();
        m_out.linkColor = tag.Value(QStringLiteral("link")).trimmed();
    }

    // Refers to the caller's text, which must outlive the Rewriter; Prepare uses it only within
    // one call.
    const QString& m_in;
    int m_serial;
    double m_pointSize;
    PageMarkup m_out;
};

} // namespace

PageMarkup PageMarkup::Prepare(const QString& html, int serial, double defaultPointSize)
{
    return Rewriter(html, serial, defaultPointSize).Run();
}

QString PageMarkup::PictureKey(int serial, int index)
{
    return makeKey(PictureScheme, serial, index);
}

QString PageMarkup::LinkKey(int serial, int index)
{
    return makeKey(LinkScheme, serial, index);
}

QString PageMarkup::ControlKey(int serial, int index)
{
    return makeKey(ControlScheme, serial, index);
}

int PageMarkup::PictureIndex(const QString& key, int serial)
{
    return keyIndex(key, PictureScheme, serial);
}

int PageMarkup::LinkIndex(const QString& key, int serial)
{
    return keyIndex(key, LinkScheme, serial);
}

int PageMarkup::ControlIndex(const QString& key, int serial)
{
    return keyIndex(key, ControlScheme, serial);
}

double PageMarkup::FontPointSize(const QString& size, double defaultPointSize)
{
    // The classic browser scale for sizes 1..7 at a 12-point default.
    static const double scale[] = {8, 10, 12, 14, 18, 24, 36};
    const QString text = size.trimmed();
    bool ok = false;
    int value = text.toInt(&ok);
    // Relative sizes count from 3, so "+1" is 4 and "-1" is 2; text that is no number counts as 3,
    // and results are held to 1..7, so "+9" is 7.
    if (!ok)
        value = 3;
    else if (text.startsWith(u'+') || text.startsWith(u'-'))
        value += 3;
    value = std::clamp(value, 1, 7);
    // Size 5 gives 18 points at a 12-point default and 16.5 points at 11.
    return scale[value - 1] * defaultPointSize / 12.0;
}
