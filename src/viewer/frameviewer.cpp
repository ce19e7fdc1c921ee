#include "frameviewer.h"

#include "viewer/framepage.h"
#include "viewer/framesetpanel.h"

#include <QPrinter>

namespace {

// A frame whose source is itself a frameset nests it, but never deeper than
// this: a frameset naming itself must not recurse without end.
constexpr int MaxFrameSetDepth = 4;

// Answers nothing and ignores every report, so the viewer never needs to ask
// whether it has an owner.
class SilentOwner : public ViewerOwner {
public:
    std::optional<QByteArray> StreamRequest(const QString&) override { return std::nullopt; }
    std::optional<QByteArray> ImageRequest(const QString&) override { return std::nullopt; }
};

SilentOwner& silentOwner()
{
    static SilentOwner owner;
    return owner;
}

bool isTopTarget(const QString& target)
{
    return target.compare(QLatin1String("_top"), Qt::CaseInsensitive) == 0 ||
           target.compare(QLatin1String("_parent"), Qt::CaseInsensitive) == 0;
}

} // namespace

TFrameViewer::TFrameViewer(QWidget* parent) : QWidget(parent), m_owner(&silentOwner())
{
    // No style hint: with one, Qt falls back to a generic family instead of the
    // metric-compatible stand-in the system names for a missing Arial.
    m_defFont = QFont(QStringLiteral("Arial"));
    m_defFont.setPointSize(11);
    setMouseTracking(true);
}

TFrameViewer::~TFrameViewer() = default;

void TFrameViewer::SetOwner(ViewerOwner* owner)
{
    m_owner = owner ? owner : &silentOwner();
}

void TFrameViewer::LoadFromDocument(const QString& name)
{
    ViewerOwner& owner = Owner();
    owner.Processing(true);
    const std::optional<QByteArray> bytes = owner.StreamRequest(name);
    const QString text = bytes ? QString::fromLatin1(*bytes) : QString();
    m_currentFile = name;
    m_pages.clear();
    m_lastNavigated = nullptr;
    if (const std::optional<FrameSetSpec> frameSet = FrameSetSpec::Parse(text)) {
        replaceRoot(buildFrameSet(*frameSet, 0));
    } else {
        TFramePage* page = makePage(QString());
        replaceRoot(page);
        page->ShowText(text, name);
    }
    owner.Processing(false);
}

TFramePage* TFrameViewer::FrameByName(const QString& name) const
{
    if (name.isEmpty())
        return nullptr;
    for (const auto& page : m_pages)
        if (page && page->FrameName().compare(name, Qt::CaseInsensitive) == 0)
            return page;
    return nullptr;
}

TFramePage* TFrameViewer::MainPage() const
{
    return m_pages.size() == 1 && m_pages[0] && m_root == m_pages[0] ? m_pages[0].data() : nullptr;
}

QList<TFramePage*> TFrameViewer::Pages() const
{
    QList<TFramePage*> pages;
    for (const auto& page : m_pages)
        if (page)
            pages.append(page);
    return pages;
}

bool TFrameViewer::GoBack()
{
    return CanGoBack() && m_lastNavigated->GoBack();
}

bool TFrameViewer::CanGoBack() const
{
    return m_lastNavigated && m_lastNavigated->CanGoBack();
}

void TFrameViewer::SetDefBackground(const QColor& colour)
{
    m_defBackground = colour;
    for (TFramePage* page : Pages())
        page->SetDefBackground(colour);
}

bool TFrameViewer::PrintFrame(const QString& frameName, QPrinter* printer, int fromPage, int toPage)
{
    TFramePage* page = frameName.isEmpty() ? MainPage() : FrameByName(frameName);
    return page && page->Print(printer, fromPage, toPage);
}

void TFrameViewer::FollowLink(TFramePage* from, const QString& target, const QString& href)
{
    bool handled = false;
    Owner().HotSpotTargetClick(target, href, handled);
    // The owner may have loaded something else meanwhile; the old page is gone then.
    if (handled || !m_pages.contains(from))
        return;
    if (href.startsWith(u'#')) {
        from->scrollToAnchor(href.mid(1));
        return;
    }
    if (isTopTarget(target)) {
        LoadFromDocument(href);
        return;
    }
    TFramePage* destination = FrameByName(target);
    if (!destination)
        destination = from;
    destination->LoadSource(href, true);
    m_lastNavigated = destination;
}

void TFrameViewer::resizeEvent(QResizeEvent*)
{
    if (m_root)
        m_root->setGeometry(rect());
}

QWidget* TFrameViewer::buildFrameSet(const FrameSetSpec& desc, int depth)
{
    auto* panel = new FrameSetPanel(desc);
    for (const FrameSpec& frame : desc.frames) {
        QWidget* widget = nullptr;
        if (frame.nested && depth < MaxFrameSetDepth)
            widget = buildFrameSet(*frame.nested, depth + 1);
        else
            buildFrame(frame, depth, widget);
        panel->AddFrame(widget);
    }
    return panel;
}

TFramePage* TFrameViewer::buildFrame(const FrameSpec& frame, int depth, QWidget*& widget)
{
    const qsizetype hash = frame.source.indexOf(u'#');
    const QString name = hash < 0 ? frame.source : frame.source.left(hash);
    const std::optional<QByteArray> bytes = Owner().StreamRequest(name);
    const QString text = bytes ? QString::fromLatin1(*bytes) : QString();
    if (depth < MaxFrameSetDepth) {
        if (const std::optional<FrameSetSpec> nested = FrameSetSpec::Parse(text)) {
            widget = buildFrameSet(*nested, depth + 1);
            return nullptr;
        }
    }
    TFramePage* page = makePage(frame.name);
    page->SetMargins(frame.marginWidth, frame.marginHeight);
    if (!frame.scrolling) {
        page->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        page->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    page->ShowText(text, name);
    if (hash >= 0)
        page->scrollToAnchor(frame.source.mid(hash + 1));
    widget = page;
    return page;
}

TFramePage* TFrameViewer::makePage(const QString& frameName)
{
    auto* page = new TFramePage(*this, frameName);
    page->SetDefBackground(m_defBackground);
    m_pages.append(page);
    return page;
}

void TFrameViewer::replaceRoot(QWidget* root)
{
    if (m_root) {
        // Later: the link or control that caused this load is still handling its event.
        m_root->hide();
        m_root->deleteLater();
    }
    m_root = root;
    root->setParent(this);
    root->setGeometry(rect());
    root->show();
    // Keys typed at the viewer go to its last frame, which is where pages show content.
    setFocusProxy(m_pages.isEmpty() ? nullptr : m_pages.last().data());
}
