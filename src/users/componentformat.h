#pragma once

#include "users/bytestream.h"

#include <string>

// The pieces of the class library's binary component format that items use:
// short strings with a one-byte length, properties as a name followed by a
// type byte and data, zero bytes ending lists.
class ComponentFormat {
public:
    enum ValueType : uint8_t {
        vaNull = 0,
        vaList = 1,
        vaInt8 = 2,
        vaInt16 = 3,
        vaInt32 = 4,
        vaExtended = 5,
        vaString = 6,
        vaIdent = 7,
        vaFalse = 8,
        vaTrue = 9,
        vaBinary = 10,
        vaSet = 11,
        vaLString = 12,
        vaNil = 13,
        vaCollection = 14,
        vaSingle = 15,
        vaCurrency = 16,
        vaDate = 17,
        vaWString = 18,
        vaInt64 = 19,
        vaUTF8String = 20
    };

    static constexpr const char* Header = "TPF0";

    // One length byte, then the characters; longer texts are refused.
    static void WriteShortString(ByteStream& out, const std::string& text);
    static std::string ReadShortString(ByteStream& in);

    static void WriteIntegerProperty(ByteStream& out, const std::string& name, int value);
    static void WriteStringProperty(ByteStream& out, const std::string& name, const std::string& value);
    static void WriteBinaryProperty(ByteStream& out, const std::string& name, const std::string& block);
    static void WriteListEnd(ByteStream& out);

    // Reading a property's value once its name has been read.
    static int ReadIntegerValue(ByteStream& in);
    static std::string ReadStringValue(ByteStream& in);
    static std::string ReadBinaryValue(ByteStream& in);
    // Steps over a value of a property the reader does not know.
    static void SkipValue(ByteStream& in);
};
