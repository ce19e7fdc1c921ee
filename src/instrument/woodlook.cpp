/*
 * Decides a wood's look from its number alone: IsLightWood picks the fret and inlay colour pair,
 * and a separate test for wood 0 sets the shadow flag.
 */
#include "instrument/woodlook.h"

namespace {

constexpr int PlainMaple = 0;
constexpr int FirstPaleFigured = 6;
constexpr int LastPaleFigured = 10;

constexpr uint32_t FretOnLightWood = 0x808080;
constexpr uint32_t FretOnDarkWood = 0xC0C0C0;
constexpr uint32_t InlayOnLightWood = 0x000000;
constexpr uint32_t InlayOnDarkWood = 0xFFFFFF;

} // namespace

bool IsLightWood(int wood)
{
    return wood == PlainMaple || (wood >= FirstPaleFigured && wood <= LastPaleFigured);
}

WoodLook WoodLookOf(int wood)
{
    const bool light = IsLightWood(wood);
    return {wood == PlainMaple, light ? FretOnLightWood : FretOnDarkWood,
            light ? InlayOnLightWood : InlayOnDarkWood};
}
