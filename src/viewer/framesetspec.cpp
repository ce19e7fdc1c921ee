/*
 * Turns a document's leading <frameset> markup into a tree of FrameSetSpec and FrameSpec values,
 * and divides a frameset's pixels among its frames. Parse walks the tags with HtmlTag::FindNext,
 * first through head tags only and then through the frameset body with a stack of open framesets,
 * filling each entry with readFrameSetTag or readFrameTag. Split later turns the stored size
 * strings, read one at a time by parseSize, into whole pixel sizes.
 */
#include "framesetspec.h"

#include "viewer/htmltag.h"

#include <algorithm>
#include <cmath>

namespace {

enum class SizeKind { Pixels, Percent, Star };

struct SizeEntry {
    SizeKind kind = SizeKind::Star;
    double value = 1;
};

// Reads one size as written: "2*" is weight 2 and a bare "*" weight 1; "150%" is held at 100; "-5"
// gives 0 pixels; text that is no number at all counts as "*" with weight 1.
SizeEntry parseSize(const QString& text)
{
    const QString t = text.trimmed();
    SizeEntry entry;
    bool ok = false;
    if (t.endsWith(u'*')) {
        const double weight = t.chopped(1).toDouble(&ok);
        entry.value = ok && weight > 0 ? weight : 1;
    } else if (t.endsWith(u'%')) {
        const double percent = t.chopped(1).toDouble(&ok);
        entry = {SizeKind::Percent, ok ? std::clamp(percent, 0.0, 100.0) : 0};
    } else {
        const double pixels = t.toDouble(&ok);
        entry = ok ? SizeEntry{SizeKind::Pixels, std::max(0.0, pixels)} : SizeEntry{};
    }
    return entry;
}

void readFrameSetTag(const HtmlTag& tag, FrameSetSpec& set)
{
    const bool hasRows = tag.Has(QStringLiteral("rows"));
    const bool hasCols = tag.Has(QStringLiteral("cols"));
    // Without either attribute the frameset is read as columns; with both, cols wins and rows is
    // ignored.
    set.columns = hasCols || !hasRows;
    const QString sizes = tag.Value(set.columns ? QStringLiteral("cols") : QStringLiteral("rows"));
    set.sizes = sizes.split(u',', Qt::SkipEmptyParts);
    const QString frameBorder = tag.Value(QStringLiteral("frameborder")).trimmed().toLower();
    if (frameBorder == QLatin1String("0") || frameBorder == QLatin1String("no"))
        set.border = 0;
    // frameborder="0" or "no" only zeroes the starting value; a border attribute, then
    // framespacing, replaces it when present, each held to 0..100.
    set.border = std::clamp(tag.IntValue(QStringLiteral("border"), set.border), 0, 100);
    set.border = std::clamp(tag.IntValue(QStringLiteral("framespacing"), set.border), 0, 100);
}

FrameSpec readFrameTag(const HtmlTag& tag)
{
    FrameSpec frame;
    frame.name = tag.Value(QStringLiteral("name"));
    frame.source = tag.Value(QStringLiteral("src"));
    frame.marginWidth = std::clamp(tag.IntValue(QStringLiteral("marginwidth"), -1), -1, 1000);
    frame.marginHeight = std::clamp(tag.IntValue(QStringLiteral("marginheight"), -1), -1, 1000);
    frame.scrolling = tag.Value(QStringLiteral("scrolling")).trimmed().toLower() != QLatin1String("no");
    return frame;
}

bool onlySpaceBetween(const QString& html, qsizetype from, qsizetype to)
{
    for (qsizetype i = from; i < to; ++i)
        if (!html[i].isSpace())
            return false;
    return true;
}

} // namespace

std::optional<FrameSetSpec> FrameSetSpec::Parse(const QString& html)
{
    // Tags that may stand in front of a frameset without making the page plain.
    static const QStringList head = {
        QStringLiteral("html"), QStringLiteral("head"),     QStringLiteral("title"),
        QStringLiteral("meta"), QStringLiteral("!doctype"), QStringLiteral("base"),
        QStringLiteral("link"), QStringLiteral("style"),    QStringLiteral("script")};
    HtmlTag tag;
    qsizetype at = 0;
    bool inTitle = false;
    while (HtmlTag::FindNext(html, at, tag)) {
        // Text outside a head element, such as a heading before the first tag, makes the page
        // plain; text inside title, style or script is allowed.
        if (!inTitle && !onlySpaceBetween(html, at, tag.start))
            return std::nullopt;
        at = tag.end;
        if (tag.name == QLatin1String("frameset") && !tag.closing)
            break;
        if (!head.contains(tag.name))
            return std::nullopt;
        // The text of these head elements is no page content.
        if (tag.name == QLatin1String("title") || tag.name == QLatin1String("style") ||
            tag.name == QLatin1String("script"))
            inTitle = !tag.closing;
    }
    // The loop also ends when tags run out, leaving the last tag read in tag; only an opening
    // frameset may stand there.
    if (tag.name != QLatin1String("frameset") || tag.closing)
        return std::nullopt;

    // A stack of open framesets; the outermost is the result.
    QList<std::shared_ptr<FrameSetSpec>> open;
    auto root = std::make_shared<FrameSetSpec>();
    readFrameSetTag(tag, *root);
    open.append(root);
    bool inNoFrames = false;
    // Reading stops once the outermost </frameset> empties the stack; an unclosed frameset runs to
    // the end of the text.
    while (!open.isEmpty() && HtmlTag::FindNext(html, at, tag)) {
        at = tag.end;
        if (tag.name == QLatin1String("noframes")) {
            inNoFrames = !tag.closing;
            continue;
        }
        // Frames inside <noframes> are passed over.
        if (inNoFrames)
            continue;
        if (tag.name == QLatin1String("frameset")) {
            if (tag.closing) {
                open.removeLast();
                continue;
            }
            auto nested = std::make_shared<FrameSetSpec>();
            readFrameSetTag(tag, *nested);
            // A nested frameset takes one place in its parent's list like a frame, so Split counts
            // it as one entry.
            FrameSpec holder;
            holder.nested = nested;
            open.last()->frames.append(holder);
            open.append(nested);
        } else if (tag.name == QLatin1String("frame") && !tag.closing) {
            open.last()->frames.append(readFrameTag(tag));
        }
    }
    return *root;
}

QList<int> FrameSetSpec::Split(const QStringList& sizes, int count, int total, int border)
{
    QList<int> result(std::max(count, 0), 0);
    if (count <= 0)
        return result;
    // Borders come off first: total 500, 4 frames and border 2 leave 494 pixels to share.
    const double space = std::max(0, total - border * (count - 1));
    QList<SizeEntry> entries;
    for (int i = 0; i < count; ++i)
        entries.append(i < sizes.size() ? parseSize(sizes[i]) : SizeEntry{});

    QList<double> share(count, 0);
    double fixed = 0;
    double stars = 0;
    for (int i = 0; i < count; ++i) {
        if (entries[i].kind == SizeKind::Pixels)
            share[i] = entries[i].value;
        else if (entries[i].kind == SizeKind::Percent)
            share[i] = space * entries[i].value / 100.0;
        else
            stars += entries[i].value;
        if (entries[i].kind != SizeKind::Star)
            fixed += share[i];
    }
    // Star weights share what pixels and percentages leave, never less than zero. Worked: sizes
    // 100, 20%, *, 2* over 494 give 100 and 98.8, leaving 295.2 split as 98.4 and 196.8.
    if (stars > 0) {
        const double rest = std::max(0.0, space - fixed);
        for (int i = 0; i < count; ++i)
            if (entries[i].kind == SizeKind::Star)
                share[i] = rest * entries[i].value / stars;
    }
    // Fixed and percent sizes that overflow (or, without "*", fall short) are scaled to fit.
    double sum = 0;
    for (double s : share)
        sum += s;
    // Sizes 300, 300 over 498 sum to 600 and scale down to 249 each; sizes 100, 100 without a star
    // scale up to 249 each as well.
    if (sum > space || (stars == 0 && sum > 0)) {
        for (double& s : share)
            s = s * space / sum;
    }
    // Rounded so the frames fill the space exactly: the last frame takes the remainder.
    int used = 0;
    for (int i = 0; i < count; ++i) {
        // In the worked example the rounded values are 100, 99 and 98, and the last frame takes
        // 494 - 297 = 197.
        result[i] = i + 1 < count ? int(std::floor(share[i] + 0.5)) : std::max(0, int(space) - used);
        result[i] = std::max(0, std::min(result[i], int(space) - used));
        used += result[i];
    }
    return result;
}
