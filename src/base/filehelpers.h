#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Reads a whole file. False and an empty text when it is missing or unreadable.
bool ReadFileToString(const std::string& path, std::string& text);

// Writes a whole file: to a temporary file beside it, then renamed over the
// old one, so a failure (a full disk, an unwritable folder, a directory in
// the file's place) leaves the old file as it was and gives false. Refused for an
// empty path or one holding "?", "*", or both "/" and "\".
bool WriteStringToFile(const std::string& text, const std::string& path);

// Names of the files (not directories) in `dir` matching one of the
// ";"-separated masks ("*.*" matches all), sorted; with the directory in
// front when `withPath`. A missing directory gives an empty list.
void ListFiles(const std::string& dir, const std::string& masks, bool withPath,
               std::vector<std::string>& result);

bool DirectoryExists(const std::string& path);
bool FileExists(const std::string& path);

// Lines the file helpers add on failure ("Cannot write string to file ...").
std::string FileHelperErrors();
void ClearFileHelperErrors();
