/*
 * Paints procedural wood textures at the painter's size from a WoodSpecies description. paint
 * first fills two per-pixel float layers: warp, a vertical offset into the ring pattern, and
 * shade, an additive change to lightness. stampEyes adds to both for bird's-eye figure, and
 * addPores scratches dark marks into shade. Each pixel then gets its position across noise-bent
 * growth rings, a colour mixed from early, late and streak colours, and a light multiplier built
 * from fibre, tone, specks, shade and any flame or ribbon figure. fretboardWoods lists the
 * species, each with its own seed.
 */
#include "woodpainter.h"

#include "noise.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double Pi = 3.14159265358979323846;

double clamp01(double v)
{
    return std::clamp(v, 0.0, 1.0);
}

// Hermite ramp: 0 at or below edge0, 1 at or above edge1, and smooth between; with edges 0 and 1,
// x = 0.5 gives 0.5. It divides by edge1 - edge0, so the two edges must differ.
double smoothstep(double edge0, double edge1, double x)
{
    const double t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0 - 2.0 * t);
}

struct Rgb {
    double r, g, b;
};

Rgb rgbOf(const QColor& c)
{
    return {double(c.red()), double(c.green()), double(c.blue())};
}

Rgb mix(const Rgb& a, const Rgb& b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

int channel(double v)
{
    return static_cast<int>(std::lround(std::clamp(v, 0.0, 255.0)));
}

// Independent noise fields for the different features of one wood.
struct WoodNoise {
    // Each field gets seed*31 plus 1 to 10, so wood 10 uses seeds 311 to 320. Distinct small seeds
    // differ by multiples of 31, so no two woods share a field seed.
    explicit WoodNoise(uint32_t seed)
        : bend(seed * 31 + 1), wander(seed * 31 + 2), density(seed * 31 + 3), ring(seed * 31 + 4),
          fibre(seed * 31 + 5), streak(seed * 31 + 6), tone(seed * 31 + 7), flame(seed * 31 + 8),
          flameStrength(seed * 31 + 9), speck(seed * 31 + 10)
    {
    }
    Noise bend, wander, density, ring, fibre, streak, tone, flame, flameStrength, speck;
};

} // namespace

void WoodPainter::stampEyes(const WoodSpecies& wood, std::vector<float>& warp,
                            std::vector<float>& shade) const
{
    Random random(wood.seed * 7919u + 17u);
    // eyeDensity counts eyes per 10,000 pixels; 7.0 on a 1000 x 100 picture gives 70 eyes.
    const int count = static_cast<int>(wood.eyeDensity * m_width * m_height / 10000.0);
    for (int i = 0; i < count; ++i) {
        const double ex = random.uniform(0, m_width);
        const double ey = random.uniform(0, m_height);
        const double radius = random.uniform(2.0, 3.6);
        // Grain lines swerve around each eye, some up and some down.
        const double swerve = (random.uniform() < 0.5 ? -1.0 : 1.0) * radius * random.uniform(1.0, 1.8);
        const double sigma = radius * 2.2;
        // A Gaussian falls to about 1% of its peak at three sigma, so reach bounds the loop. For
        // radius 3, sigma is 6.6 and reach is 20. The x range spans twice that to cover the 1.35
        // horizontal stretch.
        const int reach = static_cast<int>(sigma * 3.0) + 1;
        for (int y = std::max(0, int(ey) - reach); y < std::min(m_height, int(ey) + reach + 1); ++y) {
            for (int x = std::max(0, int(ex) - reach * 2); x < std::min(m_width, int(ex) + reach * 2 + 1);
                 ++x) {
                // Eyes are a little longer than high, like the real figure.
                const double dx = (x - ex) / 1.35;
                const double dy = y - ey;
                const double d2 = dx * dx + dy * dy;
                const double d = std::sqrt(d2);
                const size_t at = size_t(y) * m_width + x;
                // Shifting ring positions near the eye makes the ring lines bend around it when
                // paint reads warp.
                warp[at] += float(swerve * std::exp(-d2 / (2 * sigma * sigma)));
                // A small dark pit with a faint sheen around it.
                const double core = -0.26 * std::exp(-d2 / 3.2);
                // The sheen peaks in a ring at distance radius from the centre and fades to either
                // side.
                const double sheen = 0.04 * std::exp(-(d - radius) * (d - radius) / 3.0);
                shade[at] += float(core + sheen);
            }
        }
    }
}

void WoodPainter::addPores(const WoodSpecies& wood, std::vector<float>& shade) const
{
    Random random(wood.seed * 104729u + 5u);
    // poreDensity counts pores per 1,000 pixels.
    const int count = static_cast<int>(wood.poreDensity * m_width * m_height / 1000.0);
    for (int i = 0; i < count; ++i) {
        const double px = random.uniform(0, m_width);
        const int py = random.below(m_height);
        // Open pores show as short dark scratches along the grain.
        const double length = random.uniform(3.0, 18.0);
        const double depth = wood.poreDarkness * random.uniform(0.4, 1.0);
        const bool thick = random.uniform() < 0.3;
        for (int x = std::max(0, int(px)); x < std::min(m_width, int(px + length) + 1); ++x) {
            // The first x can sit left of px, giving a slightly negative t; the clamp holds its
            // depth at zero. The depth then follows half a sine wave, full at the scratch's
            // middle.
            const double t = (x - px) / length;
            const double profile = std::sin(Pi * clamp01(t));
            shade[size_t(py) * m_width + x] -= float(depth * profile);
            // Thick pores darken the row below at half depth, except on the bottom row.
            if (thick && py + 1 < m_height)
                shade[size_t(py + 1) * m_width + x] -= float(depth * profile * 0.5);
        }
    }
}

QImage WoodPainter::paint(const WoodSpecies& wood) const
{
    const WoodNoise noise(wood.seed);
    // Both layers are indexed row-major as y*width + x; the size_t cast keeps the product from
    // overflowing int.
    std::vector<float> warp(size_t(m_width) * m_height, 0.0f);
    std::vector<float> shade(size_t(m_width) * m_height, 0.0f);
    // Eyes must be stamped before the pixel loop because that loop reads warp.
    if (wood.figure == WoodSpecies::Figure::BirdsEye)
        stampEyes(wood, warp, shade);
    addPores(wood, shade);

    const Rgb early = rgbOf(wood.early);
    const Rgb late = rgbOf(wood.late);
    const Rgb streakColour = rgbOf(wood.streak);
    QImage image(m_width, m_height, QImage::Format_RGB32);
    for (int y = 0; y < m_height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < m_width; ++x) {
            const size_t at = size_t(y) * m_width + x;
            const double u = x;
            const double v = y;
            // Where this pixel lies across the growth rings.
            const double bend = noise.bend.fbm(u / 700.0, v / 260.0, 3) * wood.waviness * 3.0;
            const double wander = noise.wander.fbm(u / 160.0, v / 45.0, 3) * wood.waviness;
            const double spacing = 1.0 + 0.35 * noise.density.fbm(u / 900.0, v / 120.0, 2);
            // ringPos counts rings down the picture, and its fraction gives the place inside one
            // ring. With ringsPerPixel 0.035 and spacing 1, a ring comes about every 29 rows.
            const double ringPos = (v + bend + wander + warp[at]) * wood.ringsPerPixel * spacing;
            const double frac = ringPos - std::floor(ringPos);
            // The cosine gives 1 at a ring boundary and 0 halfway through. The power narrows the
            // late-colour line: at frac 0.25 the base is 0.5, and sharpness 6 cuts it to about
            // 0.016.
            double grain = std::pow(0.5 + 0.5 * std::cos(2.0 * Pi * frac), wood.grainSharpness);
            // Some rings are bolder than others.
            grain *= 0.45 + 0.55 * noise.ring.lattice(static_cast<int64_t>(std::floor(ringPos)), 3);

            Rgb colour = mix(early, late, clamp01(grain * wood.grainContrast));

            const double streakField = noise.streak.fbm(u / 520.0, v / 16.0, 4);
            // The streak weight ramps in over a 0.15 band of the field mapped to 0..1;
            // streakAmount 0.2 starts it at 0.6 and makes it full at 0.75. The mix below caps the
            // streak colour at 65%.
            const double streak = smoothstep(1.0 - 2.0 * wood.streakAmount, 1.15 - 2.0 * wood.streakAmount,
                                             streakField * 0.5 + 0.5);
            colour = mix(colour, streakColour, streak * 0.65);

            // light multiplies the colour; 1 leaves it unchanged, and shade can push it down or
            // up.
            double light = 1.0;
            light += wood.fibre * noise.fibre.fbm(u / 45.0, v / 1.3, 3);
            light += 0.07 * noise.tone.fbm(u / 420.0, v / 140.0, 2);
            light += 0.025 * (noise.speck.lattice(x, y) - 0.5);
            light += shade[at];

            if (wood.figure == WoodSpecies::Figure::Flame) {
                // Curl: bands across the grain that catch the light in turn;
                // their spacing, slant and strength wander like the real figure.
                const double phase = u / wood.figurePeriod + 1.6 * noise.flame.fbm(u / 520.0, v / 140.0, 3) +
                                     0.5 * noise.flame.fbm(u / 90.0 + 40.0, v / 60.0, 2) + 0.012 * v;
                const double wave = std::sin(2.0 * Pi * phase);
                // Raising |wave| to 0.8 broadens the lit and dark parts of each band while keeping
                // the sign.
                const double shaped = (wave < 0 ? -1.0 : 1.0) * std::pow(std::abs(wave), 0.8);
                const double strength =
                    smoothstep(-0.45, 0.35, noise.flameStrength.fbm(u / 300.0, v / 90.0, 3)) * 0.85 + 0.15;
                light += wood.figureStrength * shaped * strength;
            } else if (wood.figure == WoodSpecies::Figure::Ribbon) {
                // Quartersawn ribbon: broad lengthwise bands of changing sheen.
                const double wave = std::sin(2.0 * Pi * (v + bend * 0.6) / wood.figurePeriod);
                light += wood.figureStrength * wave;
            }
            // The same light factor scales all three channels, so it changes brightness without
            // shifting hue.
            line[x] = qRgb(channel(colour.r * light), channel(colour.g * light), channel(colour.b * light));
        }
    }
    return image;
}

std::vector<WoodSpecies> WoodPainter::fretboardWoods()
{
    using F = WoodSpecies::Figure;
    std::vector<WoodSpecies> woods;
    auto add = [&](WoodSpecies w) { woods.push_back(std::move(w)); };

    // The designated initialisers set name, seed and colours; every field not assigned below keeps
    // its WoodSpecies default.
    WoodSpecies maple{.name = "10 MAPLE",
                      .seed = 10,
                      .early = QColor(236, 214, 170),
                      .late = QColor(205, 168, 112),
                      .streak = QColor(222, 196, 150)};
    maple.ringsPerPixel = 0.035;
    maple.grainContrast = 0.55;
    maple.grainSharpness = 6.0;
    maple.waviness = 10.0;
    maple.streakAmount = 0.15;
    maple.fibre = 0.035;
    maple.poreDensity = 0.4;
    maple.poreDarkness = 0.08;
    add(maple);

    WoodSpecies rosewood{.name = "20 ROSEWOOD",
                         .seed = 20,
                         .early = QColor(96, 58, 40),
                         .late = QColor(42, 22, 18),
                         .streak = QColor(62, 36, 40)};
    rosewood.ringsPerPixel = 0.09;
    rosewood.grainContrast = 0.75;
    rosewood.grainSharpness = 1.6;
    rosewood.waviness = 6.0;
    rosewood.streakAmount = 0.22;
    rosewood.fibre = 0.09;
    // At 7 pores per 1,000 pixels, rosewood is the most porous of this list.
    rosewood.poreDensity = 7.0;
    rosewood.poreDarkness = 0.45;
    add(rosewood);

    WoodSpecies mahogany{.name = "30 MAHOGANY",
                         .seed = 30,
                         .early = QColor(138, 66, 38),
                         .late = QColor(94, 40, 22),
                         .streak = QColor(112, 48, 28)};
    mahogany.ringsPerPixel = 0.06;
    mahogany.grainContrast = 0.5;
    mahogany.grainSharpness = 2.5;
    mahogany.waviness = 5.0;
    mahogany.streakAmount = 0.2;
    mahogany.fibre = 0.07;
    mahogany.poreDensity = 5.0;
    mahogany.poreDarkness = 0.4;
    mahogany.figure = F::Ribbon;
    mahogany.figureStrength = 0.09;
    mahogany.figurePeriod = 46.0;
    add(mahogany);

    WoodSpecies ebony{.name = "40 EBONY",
                      .seed = 40,
                      .early = QColor(36, 31, 29),
                      .late = QColor(16, 13, 12),
                      .streak = QColor(58, 46, 38)};
    ebony.ringsPerPixel = 0.07;
    ebony.grainContrast = 0.6;
    ebony.grainSharpness = 3.0;
    ebony.waviness = 5.0;
    ebony.streakAmount = 0.12;
    ebony.fibre = 0.12;
    ebony.poreDensity = 3.0;
    ebony.poreDarkness = 0.35;
    add(ebony);

    WoodSpecies cedar{.name = "51 CEDAR",
                      .seed = 51,
                      .early = QColor(156, 92, 58),
                      .late = QColor(98, 50, 30),
                      .streak = QColor(130, 70, 52)};
    cedar.ringsPerPixel = 0.045;
    cedar.grainContrast = 0.8;
    cedar.grainSharpness = 4.0;
    cedar.waviness = 7.0;
    cedar.streakAmount = 0.25;
    cedar.fibre = 0.06;
    cedar.poreDensity = 1.5;
    cedar.poreDarkness = 0.25;
    add(cedar);

    WoodSpecies ton{.name = "52 TON",
                    .seed = 52,
                    .early = QColor(104, 76, 54),
                    .late = QColor(38, 26, 20),
                    .streak = QColor(80, 58, 40)};
    ton.ringsPerPixel = 0.11;
    ton.grainContrast = 0.85;
    ton.grainSharpness = 1.3;
    ton.waviness = 3.0;
    ton.streakAmount = 0.2;
    ton.fibre = 0.08;
    ton.poreDensity = 6.0;
    ton.poreDarkness = 0.5;
    add(ton);

    WoodSpecies flamed1{.name = "61 FLAMED MAPLE I",
                        .seed = 61,
                        .early = QColor(232, 202, 148),
                        .late = QColor(200, 156, 96),
                        .streak = QColor(220, 186, 132)};
    flamed1.ringsPerPixel = 0.03;
    flamed1.grainContrast = 0.45;
    flamed1.grainSharpness = 6.0;
    flamed1.waviness = 10.0;
    flamed1.streakAmount = 0.1;
    flamed1.fibre = 0.03;
    flamed1.poreDensity = 0.3;
    flamed1.poreDarkness = 0.08;
    // Flame figure uses figureStrength and figurePeriod in paint's curl branch; woods without a
    // figure skip both.
    flamed1.figure = F::Flame;
    flamed1.figureStrength = 0.1;
    flamed1.figurePeriod = 26.0;
    add(flamed1);

    WoodSpecies flamed2{.name = "62 FLAMED MAPLE II",
                        .seed = 62,
                        .early = QColor(222, 170, 96),
                        .late = QColor(176, 116, 52),
                        .streak = QColor(204, 150, 80)};
    flamed2.ringsPerPixel = 0.028;
    flamed2.grainContrast = 0.45;
    flamed2.grainSharpness = 5.0;
    flamed2.waviness = 12.0;
    flamed2.streakAmount = 0.12;
    flamed2.fibre = 0.03;
    flamed2.poreDensity = 0.3;
    flamed2.poreDarkness = 0.08;
    flamed2.figure = F::Flame;
    flamed2.figureStrength = 0.17;
    flamed2.figurePeriod = 48.0;
    add(flamed2);

    WoodSpecies birdseye{.name = "63 BIRDSEYE MAPLE",
                         .seed = 63,
                         .early = QColor(238, 218, 178),
                         .late = QColor(208, 174, 120),
                         .streak = QColor(226, 202, 160)};
    birdseye.ringsPerPixel = 0.035;
    birdseye.grainContrast = 0.5;
    birdseye.grainSharpness = 5.0;
    birdseye.waviness = 9.0;
    birdseye.streakAmount = 0.1;
    birdseye.fibre = 0.03;
    birdseye.poreDensity = 0.3;
    birdseye.poreDarkness = 0.08;
    birdseye.figure = F::BirdsEye;
    // Only birdseye sets eyeDensity, and stampEyes runs only for the BirdsEye figure.
    birdseye.eyeDensity = 7.0;
    add(birdseye);

    WoodSpecies honey{.name = "73 HONEY",
                      .seed = 73,
                      .early = QColor(214, 156, 78),
                      .late = QColor(170, 108, 42),
                      .streak = QColor(196, 132, 60)};
    honey.ringsPerPixel = 0.05;
    honey.grainContrast = 0.55;
    honey.grainSharpness = 3.0;
    honey.waviness = 8.0;
    honey.streakAmount = 0.2;
    honey.fibre = 0.05;
    honey.poreDensity = 1.5;
    honey.poreDarkness = 0.2;
    add(honey);

    WoodSpecies yew{.name = "74 YEW",
                    .seed = 74,
                    .early = QColor(212, 138, 74),
                    .late = QColor(146, 72, 34),
                    .streak = QColor(168, 90, 70)};
    yew.ringsPerPixel = 0.075;
    yew.grainContrast = 0.75;
    yew.grainSharpness = 3.5;
    yew.waviness = 14.0;
    yew.streakAmount = 0.2;
    yew.fibre = 0.05;
    yew.poreDensity = 0.8;
    yew.poreDarkness = 0.2;
    add(yew);

    WoodSpecies koa{.name = "75 KOA",
                    .seed = 75,
                    .early = QColor(160, 104, 44),
                    .late = QColor(96, 56, 20),
                    .streak = QColor(120, 70, 28)};
    koa.ringsPerPixel = 0.06;
    koa.grainContrast = 0.6;
    koa.grainSharpness = 2.2;
    koa.waviness = 9.0;
    koa.streakAmount = 0.3;
    koa.fibre = 0.06;
    koa.poreDensity = 3.0;
    koa.poreDarkness = 0.3;
    koa.figure = F::Flame;
    koa.figureStrength = 0.16;
    koa.figurePeriod = 34.0;
    add(koa);
    return woods;
}
