#pragma once

#include <QList>
#include <QPair>
#include <QString>

// One tag of a page as the viewer's pre-processing sees it: where it stands in
// the text, its lower-case name and its attributes in their written order.
// Names and values are kept as written; attribute names are compared without
// regard to case.
class HtmlTag {
public:
    // Finds the next tag at or after `from`, skipping comments; false at the end.
    static bool FindNext(const QString& text, qsizetype from, HtmlTag& tag);

    QString name; // lower case, without "/"
    bool closing = false;
    qsizetype start = 0; // index of '<'
    qsizetype end = 0;   // index just past '>'
    QList<QPair<QString, QString>> attributes;

    bool Has(const QString& attribute) const;
    QString Value(const QString& attribute) const;
    // The attribute as a whole number; `fallback` when absent or not a number.
    int IntValue(const QString& attribute, int fallback) const;
    void Remove(const QString& attribute);
    void Set(const QString& attribute, const QString& value);
    // The tag written back out, values double-quoted.
    QString ToHtml() const;
};

// Replaces the character entities pages use (&amp; &lt; &gt; &quot; &nbsp; &#N;).
QString DecodeHtmlEntities(const QString& text);
