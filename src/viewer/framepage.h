#pragma once

#include "viewer/pagemarkup.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QTextBrowser>

class PageObjectHandler;
class QPrinter;
class TFrameViewer;

// The viewer of one frame (or of a whole plain document): shows one page,
// asks the owner for its text and pictures, keeps real form controls over
// their places, and remembers one step back.
class TFramePage : public QTextBrowser {
    Q_OBJECT

public:
    static constexpr int DefaultMargin = 8;

    TFramePage(TFrameViewer& viewer, const QString& frameName, QWidget* parent = nullptr);

    const QString& FrameName() const { return m_frameName; }
    // The document name shown now (without "#anchor").
    const QString& Source() const { return m_source; }

    // Asks the owner for `source` ("name", "name#anchor" or "#anchor") and shows it.
    // With `remember`, the page shown before becomes the one step back.
    void LoadSource(const QString& source, bool remember);
    // Shows a text already in hand under the name `source`.
    void ShowText(const QString& html, const QString& source);
    bool CanGoBack() const { return !m_previous.isEmpty(); }
    // Loads the page shown before the last remembered load, asking the owner again.
    bool GoBack();

    void SetMargins(int width, int height);
    void SetDefBackground(const QColor& colour);
    // The target of links without one (a page's <base target>).
    const QString& BaseTarget() const { return m_markup.baseTarget; }

    // Prints pages `fromPage`..`toPage` (0: to the end) of the page; false when nothing could be printed.
    bool Print(QPrinter* printer, int fromPage = 1, int toPage = 0);

    // The real controls of the page, in page order.
    QList<QWidget*> Controls() const;
    // Where a picture of the page stands in viewport coordinates; empty when it is not laid out.
    QRect PictureRect(int index);
    int PictureCount() const { return int(m_markup.pictures.size()); }

protected:
    QVariant loadResource(int type, const QUrl& name) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    QPoint documentOffset() const;
    void applyPageColours();
    void buildControls();
    void clearControls();
    void placeControls();
    void moveControls();
    void schedulePlacing();
    void reportImageClick(const QMouseEvent& event);
    void onAnchorClicked(const QUrl& url);
    void onHighlighted(const QUrl& url);
    const LinkSpec* linkOf(const QUrl& url) const;
    QString linkTarget(const LinkSpec& link) const;

    TFrameViewer& m_viewer;
    QString m_frameName;
    QString m_source;
    QString m_previous;
    QColor m_defBackground = Qt::white;
    int m_marginWidth = DefaultMargin;
    int m_marginHeight = DefaultMargin;
    int m_serial = 0;
    PageMarkup m_markup;
    PageObjectHandler* m_objects;
    QList<QPointer<QWidget>> m_controls;
    QList<QRectF> m_controlRects; // document coordinates
    bool m_placingDue = false;
};
