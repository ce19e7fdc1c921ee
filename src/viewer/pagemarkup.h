#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A picture of the page as the page asked for it.
struct PictureSpec {
    QString source;
    int width = -1; // -1: the picture's own size
    int height = -1;
    int border = 0;
    bool transparent = false; // transp / trans_p: the lower-left pixel's colour is see-through
};

struct LinkSpec {
    QString href;
    QString target;
};

struct ControlSpec {
    enum Kind { Select, Button };
    Kind kind = Button;
    QString name;
    QString onclick;
    QString caption; // a button's value
    QStringList optionTexts;
    QStringList optionValues;
    int selected = 0;
};

// A page made ready for QTextDocument: every picture, link and form control is
// replaced by a key the viewer resolves itself, because the document would
// otherwise drop link targets, image options and form controls, and would
// turn link texts into URLs. `<font size>` is mapped onto point sizes that
// follow the default font, and bare hex colours get their '#'.
class PageMarkup {
public:
    // `serial` makes every key unique to one load, so nothing is answered from
    // a picture of an earlier page.
    static PageMarkup Prepare(const QString& html, int serial, double defaultPointSize);

    static QString PictureKey(int serial, int index);
    static QString LinkKey(int serial, int index);
    static QString ControlKey(int serial, int index);
    // The index encoded in a key of this load, or -1.
    static int PictureIndex(const QString& key, int serial);
    static int LinkIndex(const QString& key, int serial);
    static int ControlIndex(const QString& key, int serial);
    // Point size of an HTML font size ("1".."7", "+1", "-2") for a default size.
    static double FontPointSize(const QString& size, double defaultPointSize);

    QString html;
    QList<PictureSpec> pictures;
    QList<LinkSpec> links;
    QList<ControlSpec> controls;
    QString bgColor;
    QString textColor;
    QString linkColor;
    QString baseTarget;
};
