#pragma once

#include <cstdint>
#include <string>

// Builds item records byte by byte, so tests can make files the program
// itself would never write (damaged, hostile, or from older versions).
namespace recordbuilder {

inline std::string int32(int32_t value)
{
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF);
    return bytes;
}

inline std::string shortString(const std::string& text)
{
    return std::string(1, static_cast<char>(text.size())) + text;
}

inline std::string binaryProperty(const std::string& name, const std::string& block)
{
    return shortString(name) + '\x0A' + int32(static_cast<int32_t>(block.size())) + block;
}

inline const std::string& signature()
{
    static const std::string bytes("\x10\x02\xBA\xBA", 4);
    return bytes;
}

// A whole record: signature, class name, component header, the given
// properties, and the two list ends.
inline std::string record(const std::string& className, const std::string& properties)
{
    return signature() + int32(static_cast<int32_t>(className.size())) + className + "TPF0" +
           shortString(className) + shortString("") + properties + std::string(2, '\0');
}

} // namespace recordbuilder
