/*
 * Shows one frame's HTML page in a QTextBrowser. LoadSource fetches the page bytes from the
 * viewer's owner, and ShowText prepares them with PageMarkup under a new serial, then applies page
 * colours and builds combo boxes and push buttons as widgets of the viewport. The page layout
 * leaves placeholder images for the widgets. PageObjectHandler reports where those placeholders
 * were laid out, and the widgets are moved over them on every layout change, resize and scroll.
 * loadResource answers every image request by its key. Link clicks, hovering, picture clicks, key
 * presses and mouse moves are passed to the viewer or its owner.
 */
#include "framepage.h"

#include "viewer/frameviewer.h"
#include "viewer/pageobjecthandler.h"
#include "viewer/pagepicture.h"

#include <QAbstractTextDocumentLayout>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QTextFrame>
#include <QTimer>

#include <cmath>

namespace {

// Every load gets keys of its own, so no picture of an earlier page is reused.
int nextSerial()
{
    // Shared by every page; the first load gets 1.
    static int serial = 0;
    return ++serial;
}

QColor pageColour(const QString& text, const QColor& fallback)
{
    const QColor colour = QColor::fromString(text);
    // An empty text, or one Qt cannot parse as a colour, gives the fallback.
    return text.isEmpty() || !colour.isValid() ? fallback : colour;
}

QImage transparentBlock(const QSize& size)
{
    // expandedTo(1,1) keeps a control of zero size from giving a null image.
    QImage block(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    block.fill(Qt::transparent);
    return block;
}

} // namespace

TFramePage::TFramePage(TFrameViewer& viewer, const QString& frameName, QWidget* parent)
    : QTextBrowser(parent), m_viewer(viewer), m_frameName(frameName), m_objects(new PageObjectHandler(this))
{
    setFrameShape(QFrame::NoFrame);
    // The browser never follows links itself; anchorClicked goes to onAnchorClicked, which routes
    // each link through the viewer.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    setContextMenuPolicy(Qt::NoContextMenu);
    setUndoRedoEnabled(false);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QTextBrowser::anchorClicked, this, &TFramePage::onAnchorClicked);
    connect(this, qOverload<const QUrl&>(&QTextBrowser::highlighted), this, &TFramePage::onHighlighted);
}

void TFramePage::LoadSource(const QString& source, bool remember)
{
    const qsizetype hash = source.indexOf(u'#');
    const QString name = hash < 0 ? source : source.left(hash);
    const QString anchor = hash < 0 ? QString() : source.mid(hash + 1);
    // "page.htm#top" loads page.htm and then scrolls to "top", while "#top" only scrolls this
    // page, without loading it or changing the history.
    if (name.isEmpty() && hash >= 0) {
        scrollToAnchor(anchor);
        return;
    }
    ViewerOwner& owner = m_viewer.Owner();
    owner.Processing(true);
    const std::optional<QByteArray> bytes = owner.StreamRequest(name);
    // The history holds one step: only the page just left is kept, and only when a page was shown
    // before.
    if (remember && !m_source.isEmpty())
        m_previous = m_source;
    // A source the owner cannot supply shows an empty page, but the name is still recorded as the
    // source. Bytes are decoded as Latin-1.
    ShowText(bytes ? QString::fromLatin1(*bytes) : QString(), name);
    if (!anchor.isEmpty())
        scrollToAnchor(anchor);
    owner.Processing(false);
}

bool TFramePage::GoBack()
{
    if (m_previous.isEmpty())
        return false;
    // The entry is copied and cleared before the load, which itself does not remember. After going
    // back, a second GoBack therefore returns false.
    const QString previous = m_previous;
    m_previous.clear();
    LoadSource(previous, false);
    return true;
}

void TFramePage::ShowText(const QString& html, const QString& source)
{
    // The order matters. Old widgets go first. The serial has to exist before Prepare uses it in
    // resource keys. The colours read the new markup. The controls are built before setHtml, so
    // that loadResource can find the controls' sizes for their placeholders while the page is laid
    // out.
    clearControls();
    m_source = source;
    m_serial = nextSerial();
    document()->setDefaultFont(m_viewer.DefFont());
    document()->setDefaultStyleSheet(
        QStringLiteral("pre, tt, code, kbd, samp { font-family: \"%1\", monospace; }")
            .arg(m_viewer.DefFixedFamily()));
    m_markup = PageMarkup::Prepare(html, m_serial, m_viewer.DefFont().pointSizeF());
    applyPageColours();
    buildControls();
    setHtml(m_markup.html);
    // Reapplies the stored margins to the root frame of the document that setHtml has just filled.
    SetMargins(m_marginWidth, m_marginHeight);
    QAbstractTextDocumentLayout* layout = document()->documentLayout();
    // Registered again after each load. UniqueConnection keeps repeated loads from stacking up
    // connections to documentSizeChanged.
    layout->registerHandler(QTextFormat::ImageObject, m_objects);
    connect(layout, &QAbstractTextDocumentLayout::documentSizeChanged, this, &TFramePage::schedulePlacing,
            Qt::UniqueConnection);
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    placeControls();
}

void TFramePage::SetMargins(int width, int height)
{
    // A negative value selects DefaultMargin. Example: SetMargins(-1, 4) gives margins of
    // DefaultMargin across and 4 down. The values are stored so that the next ShowText applies
    // them again.
    m_marginWidth = width < 0 ? DefaultMargin : width;
    m_marginHeight = height < 0 ? DefaultMargin : height;
    QTextFrame* root = document()->rootFrame();
    QTextFrameFormat format = root->frameFormat();
    format.setLeftMargin(m_marginWidth);
    format.setRightMargin(m_marginWidth);
    format.setTopMargin(m_marginHeight);
    format.setBottomMargin(m_marginHeight);
    root->setFrameFormat(format);
}

void TFramePage::SetDefBackground(const QColor& colour)
{
    m_defBackground = colour;
    applyPageColours();
}

void TFramePage::applyPageColours()
{
    QPalette colours = palette();
    // The page's own colours win. When it has none, the background falls back to the default
    // background, the text to black and the links to blue.
    const QColor background = pageColour(m_markup.bgColor, m_defBackground);
    colours.setColor(QPalette::Base, background);
    colours.setColor(QPalette::Window, background);
    colours.setColor(QPalette::Text, pageColour(m_markup.textColor, Qt::black));
    colours.setColor(QPalette::Link, pageColour(m_markup.linkColor, Qt::blue));
    setPalette(colours);
    // The viewport gets the palette too, as it is the widget that paints the page.
    viewport()->setPalette(colours);
}

bool TFramePage::Print(QPrinter* printer, int fromPage, int toPage)
{
    if (!printer || !printer->isValid())
        return false;
    // Paper gets a picture of each control in its place; the screen keeps the real ones.
    for (int i = 0; i < m_controls.size(); ++i) {
        if (m_controls[i])
            document()->addResource(QTextDocument::ImageResource, QUrl(PageMarkup::ControlKey(m_serial, i)),
                                    m_controls[i]->grab().toImage());
    }
    // The first page is raised to at least 1 and the last page to at least 0.
    printer->setFromTo(std::max(1, fromPage), std::max(0, toPage));
    document()->print(printer);
    // After printing, the placeholders go back to transparent blocks, so the live widgets show
    // through on screen again.
    for (int i = 0; i < m_controls.size(); ++i) {
        if (m_controls[i])
            document()->addResource(QTextDocument::ImageResource, QUrl(PageMarkup::ControlKey(m_serial, i)),
                                    transparentBlock(m_controls[i]->size()));
    }
    return true;
}

QList<QWidget*> TFramePage::Controls() const
{
    QList<QWidget*> controls;
    // An entry whose widget has been destroyed comes back as null.
    for (const auto& control : m_controls)
        controls.append(control.data());
    return controls;
}

// Returns an empty rectangle for an index out of range. Otherwise it returns the picture's inner
// area, without its border, in viewport coordinates, after Probe has refreshed the positions.
QRect TFramePage::PictureRect(int index)
{
    if (index < 0 || index >= m_markup.pictures.size())
        return {};
    m_objects->Probe(document());
    const QRectF rect = m_objects->RectOf(PageMarkup::PictureKey(m_serial, index));
    const int border = m_markup.pictures[index].border;
    return rect.toRect().adjusted(border, border, -border, -border).translated(-documentOffset());
}

QVariant TFramePage::loadResource(int type, const QUrl& name)
{
    // Always an answer: a null one would let the document read a file of that name.
    if (type != QTextDocument::ImageResource)
        return QVariant(QString());
    const QString key = name.toString();
    // Every key includes the serial, so a key from an earlier load matches neither a picture nor a
    // control.
    const int picture = PageMarkup::PictureIndex(key, m_serial);
    if (picture >= 0 && picture < m_markup.pictures.size()) {
        const PictureSpec& desc = m_markup.pictures[picture];
        return PagePicture::Compose(m_viewer.Owner().ImageRequest(desc.source), desc);
    }
    const int control = PageMarkup::ControlIndex(key, m_serial);
    if (control >= 0 && control < m_controls.size() && m_controls[control])
        return transparentBlock(m_controls[control]->size());
    // Any other image key, a stale one included, gets the missing-picture mark.
    return PagePicture::MissingMark(PagePicture::MarkSize, PagePicture::MarkSize);
}

void TFramePage::keyPressEvent(QKeyEvent* event)
{
    int key = event->key();
    m_viewer.Owner().KeyDown(key, event->modifiers());
    // When the key code is 0 after the owner has seen it, the event is consumed without the
    // browser's own handling.
    if (key == 0) {
        event->accept();
        return;
    }
    QTextBrowser::keyPressEvent(event);
}

void TFramePage::mousePressEvent(QMouseEvent* event)
{
    // The owner's handling of an image click may destroy this page, so the base handling runs only
    // while the page still exists.
    const QPointer<TFramePage> alive(this);
    reportImageClick(*event);
    if (alive)
        QTextBrowser::mousePressEvent(event);
}

void TFramePage::mouseMoveEvent(QMouseEvent* event)
{
    // The position is given to the owner in the viewer's coordinates, not the viewport's.
    m_viewer.Owner().MouseMove(viewport()->mapTo(&m_viewer, event->position().toPoint()));
    QTextBrowser::mouseMoveEvent(event);
}

void TFramePage::resizeEvent(QResizeEvent* event)
{
    QTextBrowser::resizeEvent(event);
    // The layout can change with the width, so the placeholder positions are read again.
    placeControls();
}

void TFramePage::scrollContentsBy(int dx, int dy)
{
    QTextBrowser::scrollContentsBy(dx, dy);
    // Scrolling leaves the document rectangles unchanged, so the widgets only need to move by the
    // new offset.
    moveControls();
}

QPoint TFramePage::documentOffset() const
{
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void TFramePage::reportImageClick(const QMouseEvent& event)
{
    if (m_markup.pictures.isEmpty())
        return;
    m_objects->Probe(document());
    // Viewport position plus scroll offset gives a document position, the space RectOf uses.
    const QPointF at = event.position() + documentOffset();
    for (int i = 0; i < m_markup.pictures.size(); ++i) {
        const PictureSpec& desc = m_markup.pictures[i];
        const QRectF rect = m_objects->RectOf(PageMarkup::PictureKey(m_serial, i));
        const QRectF inner = rect.adjusted(desc.border, desc.border, -desc.border, -desc.border);
        if (!inner.contains(at))
            continue;
        ImageClickInfo click;
        click.source = desc.source;
        click.button = event.button();
        // Only Shift, Control and Alt are passed on.
        click.modifiers = event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        // Coordinates are counted from the inner top-left corner and rounded down. Example: at.x
        // 105.7 with inner.left 100 gives x 5. The first picture that contains the point is the
        // only one reported.
        click.x = int(std::floor(at.x() - inner.left()));
        click.y = int(std::floor(at.y() - inner.top()));
        m_viewer.Owner().ImageClick(click);
        return;
    }
}

void TFramePage::buildControls()
{
    for (int i = 0; i < m_markup.controls.size(); ++i) {
        const ControlSpec& desc = m_markup.controls[i];
        QWidget* widget = nullptr;
        if (desc.kind == ControlSpec::Select) {
            auto* box = new QComboBox(viewport());
            for (int item = 0; item < desc.optionTexts.size(); ++item)
                box->addItem(desc.optionTexts[item], desc.optionValues[item]);
            box->setCurrentIndex(desc.selected);
            // The lambda copies desc, so the report does not depend on m_markup, which the next
            // load replaces. A list reports the chosen index and its value; a button reports -1
            // and its caption.
            connect(box, &QComboBox::activated, this, [this, box, desc](int index) {
                m_viewer.Owner().ObjectClick(
                    {box, desc.name, index, box->itemData(index).toString(), desc.onclick});
            });
            widget = box;
        } else {
            auto* button = new QPushButton(desc.caption, viewport());
            button->setAutoDefault(false);
            connect(button, &QPushButton::clicked, this, [this, button, desc] {
                m_viewer.Owner().ObjectClick({button, desc.name, -1, desc.caption, desc.onclick});
            });
            widget = button;
        }
        widget->setObjectName(desc.name);
        widget->setFocusPolicy(Qt::ClickFocus);
        widget->resize(widget->sizeHint());
        // Each widget stays hidden until placeControls finds a non-empty rectangle for it.
        // m_controlRects is kept parallel to m_controls, one entry per control.
        widget->hide();
        m_controls.append(widget);
        m_controlRects.append(QRectF());
    }
}

void TFramePage::clearControls()
{
    // deleteLater: the control being clicked may be the one that caused this load.
    for (const auto& control : m_controls) {
        if (control) {
            control->hide();
            control->deleteLater();
        }
    }
    m_controls.clear();
    m_controlRects.clear();
}

void TFramePage::schedulePlacing()
{
    // Several size changes in a row lead to one placement, done on the next turn of the event loop
    // once the layout has settled.
    if (m_placingDue)
        return;
    m_placingDue = true;
    QTimer::singleShot(0, this, [this] {
        m_placingDue = false;
        placeControls();
    });
}

void TFramePage::placeControls()
{
    if (m_controls.isEmpty())
        return;
    m_objects->Probe(document());
    for (int i = 0; i < m_controls.size(); ++i)
        m_controlRects[i] = m_objects->RectOf(PageMarkup::ControlKey(m_serial, i));
    moveControls();
}

void TFramePage::moveControls()
{
    const QPoint offset = documentOffset();
    for (int i = 0; i < m_controls.size(); ++i) {
        QWidget* control = m_controls[i];
        if (!control)
            continue;
        const QRectF& rect = m_controlRects[i];
        // A placeholder with no laid-out area hides its control instead of leaving it at a stale
        // position.
        if (rect.isEmpty()) {
            control->hide();
            continue;
        }
        // The document position is rounded to whole pixels, then shifted by the scroll offset.
        control->move(QPoint(int(std::lround(rect.left())), int(std::lround(rect.top()))) - offset);
        control->show();
    }
}

const LinkSpec* TFramePage::linkOf(const QUrl& url) const
{
    const int index = PageMarkup::LinkIndex(url.toString(), m_serial);
    // A link is found only by an index whose serial matches the current load; any other URL gives
    // null, and the click or hover is ignored.
    return index >= 0 && index < m_markup.links.size() ? &m_markup.links[index] : nullptr;
}

QString TFramePage::linkTarget(const LinkSpec& link) const
{
    if (!link.target.isEmpty())
        return link.target;
    // The link's own target is used first, then the page's base target, then this frame.
    return m_markup.baseTarget.isEmpty() ? m_frameName : m_markup.baseTarget;
}

void TFramePage::onAnchorClicked(const QUrl& url)
{
    if (const LinkSpec* link = linkOf(url)) {
        const LinkSpec copy = *link; // following the link replaces this page's links
        m_viewer.FollowLink(this, linkTarget(copy), copy.href);
    }
}

void TFramePage::onHighlighted(const QUrl& url)
{
    if (const LinkSpec* link = linkOf(url))
        m_viewer.Owner().HotSpotTargetCovered(linkTarget(*link), link->href);
}
