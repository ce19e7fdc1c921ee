/*
 * Holds every value a page asks for in public fields that the PageContext overrides return or set
 * directly, so a caller fills the fields and hands the object to page code. The instrument is kept
 * by pointer, so it must outlive this state or be replaced through SetInstrument. Beep only counts
 * its calls in beeps, and RenderStaff copies the stored staff picture out.
 */
#pragma once

#include "pages/pagecontext.h"

#include <QImage>

#include <string>
#include <vector>

// A PageContext made of plain values.
class PageState : public PageContext {
public:
    explicit PageState(const GuitarModel& instrument) : m_instrument(&instrument) {}

    std::string currentPage;
    int pageCounter = 0;
    bool controlBarVisible = false;
    const TUser* user = nullptr;
    const TUser* rootUser = nullptr;
    std::vector<std::string> midiDevices;
    int openMidiDevice = -1;
    std::vector<std::string> woods;
    int woodIndex = 0;
    std::string questionText;
    std::string drillPageText;
    QImage staff; // null: the staff cannot be drawn
    QImage shortcutPicture;
    int beeps = 0;

    void SetInstrument(const GuitarModel& instrument) { m_instrument = &instrument; }

    std::string CurrentPage() const override { return currentPage; }
    void SetCurrentPage(const std::string& name) override { currentPage = name; }
    int PageCounter() const override { return pageCounter; }
    void SetPageCounter(int value) override { pageCounter = value; }
    bool ControlBarVisible() const override { return controlBarVisible; }
    const GuitarModel& Instrument() const override { return *m_instrument; }
    const TUser* User() const override { return user; }
    // With no root user set, the current user stands in as root; both may be null.
    const TUser* RootUser() const override { return rootUser ? rootUser : user; }
    std::vector<std::string> MidiDeviceNames() const override { return midiDevices; }
    int OpenMidiDevice() const override { return openMidiDevice; }
    std::vector<std::string> WoodNames() const override { return woods; }
    int WoodIndex() const override { return woodIndex; }
    std::string QuestionText() const override { return questionText; }
    std::string DrillPageText() const override { return drillPageText; }
    bool RenderStaff(QImage& picture) override;
    QImage ShortcutPicture() const override { return shortcutPicture; }
    void Beep() override { ++beeps; }

private:
    // Never null: it is set from a reference, both in the constructor and in SetInstrument.
    const GuitarModel* m_instrument;
};
