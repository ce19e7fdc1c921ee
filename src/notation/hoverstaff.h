#pragma once

// The floating staff window: a small borderless window above all others that
// shows, on one staff, the note under the pointer while the user explores the
// fretboard. The user moves it by dragging the staff itself.
//
// How the main window uses it:
//     m_hover = new TfmHoverStaff(this);          // after the main window; restores its place
//     m_hover->SetWrittenPitchOffset(user.StaffOctaveOffset());
//     m_hover->setVisible(cbHoverStaff checked && no drill runs); m_hover->ShowCommand(0);
//     hover over the fretboard:  note < 0 ? ShowCommand(0) : ShowCommand(3, note, cbAcc on "SHARP")
//     instrument change:          ShowCommand(bass ? 1 : 2)
// Destroying it records its place in the settings file; the settings file
// must be written (SaveProgramSettings) after that.
//
// RestorePlace / SavePlace keep any window's place in the settings file under
// keys made from its objectName ("fmHoverStaff" here, "fmVtrMain" for the
// main window, which uses position and size).

#include <QWidget>

class TSingleStaff;

class TfmHoverStaff : public QWidget {
    Q_OBJECT
public:
    // `mainWindow` gets the keyboard focus back after a drag.
    explicit TfmHoverStaff(QWidget* mainWindow = nullptr);
    ~TfmHoverStaff() override;

    static constexpr QPoint DesignedPlace{659, 108};
    static constexpr QSize DesignedSize{278, 159};
    // A drag moves the window only when it would move more than this.
    static constexpr int DragThreshold = 4;

    QWidget* Panel1 = nullptr;
    TSingleStaff* SingleStaff1 = nullptr;

    // kind 0: clear the staff; 1: bass clef; 2: treble clef; 3: show `note`
    // alone, spelled with a sharp when `sharp`, else with a flat (a note
    // outside 0..127 just clears); other kinds do nothing.
    void ShowCommand(int kind, int note = 0, bool sharp = false);
    // False when no place was stored: the owner chooses one.
    bool PlaceRestored() const { return m_placeRestored; }

    // Added to every shown note: 12 where the staff is written an octave
    // above the sound (the usual case), 0 for sounding pitch.
    void SetWrittenPitchOffset(int semitones) { m_writtenPitchOffset = semitones; }
    int WrittenPitchOffset() const { return m_writtenPitchOffset; }

    bool Dragging() const { return m_dragging; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void dragTo(QPoint pointer);
    void endDrag();

    QWidget* m_mainWindow = nullptr;
    int m_writtenPitchOffset = 12;
    bool m_dragging = false;
    bool m_placeRestored = false;
    QPoint m_dragStart;
};

// Brings back the place saved under window.objectName(): with `withPosition`
// left and top, with `withSize` width, height and the maximised state; with
// `clampToScreen` the window is kept on its screen. False when none was saved.
bool RestorePlace(QWidget& window, bool clampToScreen, bool withPosition, bool withSize);
// Records the window's place in the program's settings file (in memory).
void SavePlace(const QWidget& window, bool withPosition, bool withSize);
