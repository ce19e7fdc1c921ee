/*
 * Places a frameset's frame widgets inside one panel, giving each the share FrameSetSpec::Split
 * computes from the panel's width (columns) or height (rows); the layout is redone on every added
 * frame and on every resize.
 */
#include "framesetpanel.h"

FrameSetPanel::FrameSetPanel(const FrameSetSpec& desc, QWidget* parent) : QWidget(parent), m_spec(desc)
{
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(colours);
}

void FrameSetPanel::AddFrame(QWidget* frame)
{
    frame->setParent(this);
    m_frames.append(frame);
    LayoutFrames();
    frame->show();
}

void FrameSetPanel::LayoutFrames()
{
    const int count = int(m_frames.size());
    const int total = m_spec.columns ? width() : height();
    const QList<int> sizes = FrameSetSpec::Split(m_spec.sizes, count, total, m_spec.border);
    int at = 0;
    for (int i = 0; i < count; ++i) {
        if (m_spec.columns)
            m_frames[i]->setGeometry(at, 0, sizes[i], height());
        else
            m_frames[i]->setGeometry(0, at, width(), sizes[i]);
        // Each frame starts one border width after the previous one ends, which leaves the grey
        // gap.
        at += sizes[i] + m_spec.border;
    }
}

void FrameSetPanel::resizeEvent(QResizeEvent*)
{
    LayoutFrames();
}
