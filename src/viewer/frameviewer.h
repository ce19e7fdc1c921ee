#pragma once

#include "viewer/framesetspec.h"
#include "viewer/viewerowner.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QWidget>

class QPrinter;
class TFramePage;

// The program's page viewer (the main window's FV): shows a plain document or
// a frameset of named frames, asks its owner for every document and picture
// by name and reports clicks, moves and keys to it.
class TFrameViewer : public QWidget {
    Q_OBJECT

public:
    explicit TFrameViewer(QWidget* parent = nullptr);
    ~TFrameViewer() override;

    // The owner must outlive the viewer or be unset first; nullptr: nobody answers.
    void SetOwner(ViewerOwner* owner);
    ViewerOwner& Owner() const { return *m_owner; }

    // Asks the owner for the document `name` and shows it: a frameset becomes
    // its frames (each asking for its own source), a plain page fills the viewer.
    void LoadFromDocument(const QString& name);
    const QString& CurrentFile() const { return m_currentFile; }

    // The frame's own viewer, by frame name (case-insensitive); nullptr when absent.
    TFramePage* FrameByName(const QString& name) const;
    // The page of a plain document; nullptr while a frameset is shown.
    TFramePage* MainPage() const;
    QList<TFramePage*> Pages() const;

    // One step back in the frame that last followed a link; false when there is none.
    bool GoBack();
    bool CanGoBack() const;

    void SetDefBackground(const QColor& colour);
    const QColor& DefBackground() const { return m_defBackground; }
    // Arial 11 (the system substitutes its nearest installed family).
    const QFont& DefFont() const { return m_defFont; }
    // The family used for <pre>, <tt>, <code>: Courier New (or the system's substitute).
    const QString& DefFixedFamily() const { return m_fixedFamily; }

    // Prints the named frame's page (or the plain page for an empty name).
    bool PrintFrame(const QString& frameName, QPrinter* printer, int fromPage = 1, int toPage = 0);

    // Called by the pages: a link was clicked in `from`.
    void FollowLink(TFramePage* from, const QString& target, const QString& href);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildFrameSet(const FrameSetSpec& desc, int depth);
    TFramePage* buildFrame(const FrameSpec& frame, int depth, QWidget*& widget);
    TFramePage* makePage(const QString& frameName);
    void replaceRoot(QWidget* root);

    ViewerOwner* m_owner;
    QWidget* m_root = nullptr;
    QList<QPointer<TFramePage>> m_pages;
    QPointer<TFramePage> m_lastNavigated;
    QString m_currentFile;
    QColor m_defBackground = Qt::white;
    QFont m_defFont;
    QString m_fixedFamily = QStringLiteral("Courier New");
};
