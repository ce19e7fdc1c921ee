#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// One complete bzip2 stream per stored file, at block size 100 k ("BZh1").
// Empty when the data is too large for the collection's 32-bit sizes or
// libbz2 fails.
std::optional<std::string> Bzip2Pack(std::string_view data);

// Unpacks the first bzip2 stream in `packed`, appending to `out` 65536 bytes
// at a time. Gives up (false, `out` as it was) on damaged or cut-off data
// and once more than `limit` bytes came out, so a damaged entry cannot
// swallow memory.
bool Bzip2Unpack(std::string_view packed, std::string& out, size_t limit);

inline constexpr size_t Bzip2ChunkSize = 65536;
