#pragma once

#include "viewer/framesetspec.h"

#include <QList>
#include <QWidget>

// Lays out the frames of one frameset side by side (columns) or one above
// the other (rows), the border showing as a gap in the panel colour.
class FrameSetPanel : public QWidget {
    Q_OBJECT

public:
    FrameSetPanel(const FrameSetSpec& desc, QWidget* parent = nullptr);

    // Frames are added in the frameset's order.
    void AddFrame(QWidget* frame);
    void LayoutFrames();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    FrameSetSpec m_spec;
    QList<QWidget*> m_frames;
};
