#pragma once

#include <string>

class TFileColl;

// The collections the program carries inside its executable.
enum class EmbeddedCollection { Files, Pages, Woods, Splash };

// The stored blob of a collection; empty when the program was built without it.
std::string EmbeddedBlob(EmbeddedCollection which);

// Fills `collection` from the embedded blob (pages keep their names
// scrambled). False, with the collection empty, when the blob is missing or damaged.
bool LoadEmbeddedCollection(EmbeddedCollection which, TFileColl& collection);

// "file", "htm", "fbd", "splash" as used on the command line; false for other names.
bool EmbeddedCollectionByName(const std::string& name, EmbeddedCollection& which);

// A picture embedded as a program resource (glyph sheets, staff glyphs,
// the nut, the spin arrows), by its file name; empty when missing.
std::string EmbeddedPicture(const std::string& fileName);
