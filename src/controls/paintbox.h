#pragma once

#include <QWidget>

#include <functional>

class QPainter;

// A plain drawing surface whose owner paints it (the fretboard's dot and
// fret-number strips).
class TPaintBox : public QWidget {
    Q_OBJECT

public:
    explicit TPaintBox(QWidget* parent = nullptr) : QWidget(parent) {}

    std::function<void(TPaintBox* sender, QPainter& canvas)> OnPaint;

protected:
    void paintEvent(QPaintEvent* event) override;
};
