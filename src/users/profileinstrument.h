#pragma once

class GuitarModel;
class TUser;

// Sets `model` to the instrument the profile was last used with: its kind
// (a bass wins over the mandolin and the custom instrument, the mandolin
// over the custom one), bass string count, tuning and look options.
void ApplyProfileInstrument(const TUser& user, GuitarModel& model);
