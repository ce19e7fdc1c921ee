#pragma once

#include <string>

// Where the built-in synthesizer finds its General MIDI SoundFont when the
// user names none.
inline constexpr const char* DefaultSoundFontPath = "/usr/share/sounds/sf2/default-GM.sf2";

// True when `path` is a readable file with the outline of a SoundFont 2 file:
// a RIFF form "sfbk" whose chunks fit the file, with its INFO, sdta and pdta
// lists.
bool LooksLikeSoundFont(const std::string& path);

// The SoundFont to load: the .sf2 named by $QUILLON_SOUNDFONT when it is one,
// else the system default; empty when neither is usable.
std::string SoundFontPath();
// The same choice from explicit candidates (tests).
std::string ChooseSoundFont(const std::string& userChoice, const std::string& fallback);
