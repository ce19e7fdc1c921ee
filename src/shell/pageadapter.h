#pragma once

#include "pages/pagecontext.h"
#include "shell/navigation.h"
#include "viewer/viewerowner.h"

#include <QByteArray>
#include <QImage>

#include <memory>
#include <string>

class TFileColl;
class TPageEngine;
class TfmVtrMain;

// The main window's answers to the page viewer and the page engine: pages
// and pictures by name, link and control clicks, the state the page macros
// read, and navigation between pages.
class TPageAdapter : public ViewerOwner, public PageContext {
public:
    explicit TPageAdapter(TfmVtrMain& window);
    ~TPageAdapter() override;

    // The engine reads the stored pages and pictures from these collections.
    void UseCollections(TFileColl* files, TFileColl* pages);

    TNavigation& Navigation() { return m_nav; }
    void ReloadFrameset();
    void ShowBlankPage();
    void DoBack();
    void UpdateBackButton();
    std::string LoadPageText(const std::string& name);
    // Loads a top-level document into the viewer.
    void LoadTopDocument(const std::string& name);
    // Frees the buffers a closed window no longer needs.
    void ReleaseBuffers();

    // ViewerOwner
    std::optional<QByteArray> StreamRequest(const QString& source) override;
    std::optional<QByteArray> ImageRequest(const QString& source) override;
    void HotSpotTargetClick(const QString& target, const QString& link, bool& handled) override;
    void HotSpotTargetCovered(const QString& target, const QString& link) override;
    void ObjectClick(const ObjectClickInfo& click) override;
    void ImageClick(const ImageClickInfo& click) override;
    void MouseMove(const QPoint& position) override;
    void KeyDown(int& key, Qt::KeyboardModifiers modifiers) override;
    void Processing(bool busy) override;

    // PageContext
    std::string CurrentPage() const override { return m_nav.CurrentPage; }
    void SetCurrentPage(const std::string& name) override { m_nav.CurrentPage = name; }
    int PageCounter() const override { return m_pageCounter; }
    void SetPageCounter(int value) override { m_pageCounter = value; }
    bool ControlBarVisible() const override;
    const GuitarModel& Instrument() const override;
    const TUser* User() const override;
    const TUser* RootUser() const override;
    std::vector<std::string> MidiDeviceNames() const override;
    int OpenMidiDevice() const override;
    std::string MidiFailureText() const override;
    std::vector<std::string> WoodNames() const override;
    int WoodIndex() const override;
    std::string QuestionText() const override;
    std::string DrillPageText() const override;
    bool RenderStaff(QImage& picture) override;
    QImage ShortcutPicture() const override;
    void Beep() override;
    std::string JournalPath() const override;
    std::string JournalUser() const override;
    void FlushJournal() override;

private:
    TfmVtrMain& m_window;
    TNavigation m_nav;
    int m_pageCounter = 0;
    QByteArray m_workStream;
    std::unique_ptr<TPageEngine> m_engine;
};
