#pragma once

#include <cstdint>
#include <string>

class TFileColl;

// One stored file of a collection: its name as stored (upper case, XORed
// with 0x0F when scrambled), its sizes, flags and the stored bytes (a bzip2
// stream when compressed).
class TFileCont {
public:
    // The largest file an entry may hold. The program's biggest picture is
    // under 200 KB and a wood photo a few MB; a larger declared size is damage
    // (or a bomb: a few kilobytes of bzip2 can unpack to gigabytes).
    static constexpr std::int32_t MaxEntrySize = 16 * 1024 * 1024;
    static constexpr std::int32_t FlagCompressed = 0x100;
    static constexpr std::int32_t FlagScrambled = 0x200;

    explicit TFileCont(TFileColl* owner = nullptr) : m_owner(owner) {}

    TFileColl* Owner() const { return m_owner; }

    // Takes the plain name; scrambles it when the owning collection keeps
    // names scrambled (never without an owner).
    void SetName(const std::string& plainName);
    std::string PlainName() const;
    const std::string& StoredName() const { return m_name; }
    // As read from a stored collection, flags included.
    void SetStoredName(std::string stored) { m_name = std::move(stored); }

    std::int32_t OriginalSize = 0;
    std::int32_t CompressedSize = 0;
    std::int32_t Flags = 0;
    std::string Data;

    bool IsCompressed() const { return (Flags & FlagCompressed) != 0; }
    bool IsScrambled() const { return (Flags & FlagScrambled) != 0; }

    // Appends the unpacked file to `out`; false (and `out` as it was) when
    // the stored data is damaged.
    bool Unpack(std::string& out) const;
    // Clears the entry and stores `bytes` compressed; false when they cannot
    // be packed or are larger than MaxEntrySize (the entry is then empty).
    bool Pack(const std::string& bytes);

    static std::string MessName(const std::string& name);

private:
    TFileColl* m_owner;
    std::string m_name;
};
