#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <optional>

// One entry of a frameset: either a named frame with its source or a nested
// frameset.
struct FrameSpec {
    QString name;
    QString source;
    int marginWidth = -1; // -1: the viewer's default margin
    int marginHeight = -1;
    bool scrolling = true;
    std::shared_ptr<struct FrameSetSpec> nested;
};

// A <frameset> document: its column or row sizes, the border between its
// frames and the frames themselves.
struct FrameSetSpec {
    static constexpr int DefaultBorder = 2;

    bool columns = true; // false: the sizes are rows
    QStringList sizes;   // as written: "185", "20%", "*", "2*"
    int border = DefaultBorder;
    QList<FrameSpec> frames;

    // The frameset of a document, or nothing when the document is a plain page
    // (a <body> or any text before the first <frameset> makes it plain).
    static std::optional<FrameSetSpec> Parse(const QString& html);

    // Splits `total` pixels among `count` frames separated by `border` pixels:
    // fixed sizes first, then percentages of the whole, then the rest shared by
    // the "*" weights. Too-large fixed sizes are scaled down to fit; frames
    // without a size entry count as "*". Never negative.
    static QList<int> Split(const QStringList& sizes, int count, int total, int border);
};
