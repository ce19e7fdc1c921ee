#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>

class QPainter;

// A panel that can fill itself with a cosine-eased two-colour gradient.
class TGPanel : public QWidget {
    Q_OBJECT
public:
    enum Bevel { bvNone = 0, bvLowered = 1, bvRaised = 2 };

    explicit TGPanel(QWidget* parent = nullptr);

    bool Gradient() const { return m_gradient; }
    void SetGradient(bool on);
    // Bands run left to right when set, top to bottom otherwise.
    bool HorizGrad() const { return m_horizGrad; }
    void SetHorizGrad(bool on);
    QColor Color1() const { return m_color1; }
    void SetColor1(const QColor& c);
    QColor Color2() const { return m_color2; }
    void SetColor2(const QColor& c);
    QColor Color() const { return m_color; }
    void SetColor(const QColor& c);
    QString Caption() const { return m_caption; }
    void SetCaption(const QString& text);

    int BevelInner() const { return m_bevelInner; }
    void SetBevelInner(int bevel);
    int BevelOuter() const { return m_bevelOuter; }
    void SetBevelOuter(int bevel);
    int BevelWidth() const { return m_bevelWidth; }
    void SetBevelWidth(int width);
    int BorderWidth() const { return m_borderWidth; }
    void SetBorderWidth(int width);

    // The area inside the bevels and the border, which the gradient fills.
    QRect InnerRect() const;

    // Runs after the panel has painted itself.
    std::function<void(TGPanel* sender, QPainter& painter)> OnDraw;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintBevel(QPainter& p, QRect& r, int bevel);
    void paintGradient(QPainter& p);

    bool m_gradient = false;
    bool m_horizGrad = false;
    QColor m_color1 = Qt::white;
    QColor m_color2 = Qt::black;
    QColor m_color;
    QString m_caption;
    int m_bevelInner = bvNone;
    int m_bevelOuter = bvRaised;
    int m_bevelWidth = 1;
    int m_borderWidth = 0;
};
