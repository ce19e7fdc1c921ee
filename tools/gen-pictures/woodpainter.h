#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <cstdint>
#include <vector>

// How one species of fretboard wood looks. The grain runs along the picture
// (the length of the neck); figure runs across it.
struct WoodSpecies {
    enum class Figure { None, Flame, BirdsEye, Ribbon };

    QString name; // the wood collection's entry name, e.g. "10 MAPLE"
    uint32_t seed = 1;
    QColor early;                // the light wood between grain lines
    QColor late;                 // the grain lines
    QColor streak;               // mineral or colour streaks that wander along the grain
    double ringsPerPixel = 0.05; // grain line density across the board
    double grainContrast = 0.5;  // 0: no lines, 1: lines fully in `late`
    double grainSharpness = 2.0; // higher: thinner, crisper lines
    double waviness = 8.0;       // pixels the grain lines wander
    double streakAmount = 0.2;   // share of the board covered by streaks
    double fibre = 0.06;         // fine lengthwise fibre texture strength
    double poreDensity = 0.0;    // open pores per 1000 pixels
    double poreDarkness = 0.5;
    Figure figure = Figure::None;
    double figureStrength = 0.0; // brightness swing of the figure
    double figurePeriod = 40.0;  // flame: pixels from one curl to the next
    double eyeDensity = 0.0;     // bird's eyes per 10000 pixels
};

class WoodPainter {
public:
    WoodPainter(int width, int height) : m_width(width), m_height(height) {}

    QImage paint(const WoodSpecies& wood) const;

    // The twelve fretboard woods, in their collection order.
    static std::vector<WoodSpecies> fretboardWoods();

private:
    void stampEyes(const WoodSpecies& wood, std::vector<float>& warp, std::vector<float>& shade) const;
    void addPores(const WoodSpecies& wood, std::vector<float>& shade) const;

    int m_width;
    int m_height;
};
