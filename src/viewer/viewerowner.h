#pragma once

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <Qt>

#include <optional>

class QWidget;

// A click on a picture of a page.
struct ImageClickInfo {
    QString source; // the src the page gave the picture
    Qt::MouseButton button = Qt::NoButton;
    Qt::KeyboardModifiers modifiers; // Shift, Ctrl, Alt
    int x = 0;                       // inside the picture, from its top-left pixel
    int y = 0;
};

// A pick in a page's select list or a press of a page's button.
struct ObjectClickInfo {
    QWidget* control = nullptr;
    QString name;
    int itemIndex = -1; // the chosen option of a select; -1 for a button
    QString value;      // the option's value, or the button's caption
    QString onclick;    // the command text the page wrote into onclick
};

// What the frame viewer asks of, and reports to, the program that owns it.
// The viewer reads no file: every document and picture comes from here.
class ViewerOwner {
public:
    virtual ~ViewerOwner() = default;

    // The text of a document (single-byte text); nothing when there is none.
    virtual std::optional<QByteArray> StreamRequest(const QString& source) = 0;
    // The bytes of a picture (BMP, JPEG, PNG, GIF); nothing shows the missing-picture mark.
    virtual std::optional<QByteArray> ImageRequest(const QString& source) = 0;

    // A link was clicked; set `handled` to keep the viewer from following it.
    // `target` is the frame the link loads into: its target, else the frame holding it.
    virtual void HotSpotTargetClick(const QString& target, const QString& link, bool& handled);
    // The pointer came over a link.
    virtual void HotSpotTargetCovered(const QString& target, const QString& link);
    virtual void ObjectClick(const ObjectClickInfo& click);
    virtual void ImageClick(const ImageClickInfo& click);
    // The pointer moved over the viewer (viewer coordinates).
    virtual void MouseMove(const QPoint& position);
    // A key went down in a page; set `key` to 0 to consume it.
    virtual void KeyDown(int& key, Qt::KeyboardModifiers modifiers);
    // Loading starts (true) and has finished (false).
    virtual void Processing(bool busy);
};
