#pragma once

#include <string>

// Element surgery on page texts, and the sections a stored page shows only
// in some situations. Tag names are matched without regard to case.

// Removes every element of that tag name, tags and content; the count removed.
int RemoveElements(std::string& text, const std::string& name);
// Replaces what lies between the tags of every such element; the count replaced.
int ReplaceElementContent(std::string& text, const std::string& name, const std::string& replacement);
// Removes every tag "<name ...>" and "<name>", keeping what lies between
// them; closing tags are stripped with the name "/name". Comments are never touched.
int StripTags(std::string& text, const std::string& name);

// What the section filter needs to know about the running program.
struct SectionState {
    std::string currentPage;
    bool bass = false;
    bool controlBarVisible = false;
};

// The tuning and user pages keep only the sections for the instrument in
// use; the marker elements of the edition are unwrapped or dropped; pages
// met again after the control bar appeared lose their first-time-only parts.
void FilterPageSections(std::string& text, const SectionState& state);

// The marker names of the edition filter.
inline constexpr const char* KeptMarkers[2] = {"edition", "release"};
inline constexpr const char* DroppedMarkers[2] = {"preview", "trial"};
