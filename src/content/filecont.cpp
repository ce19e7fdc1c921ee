/*
 * Packs and unpacks the bytes of one collection entry and keeps its stored name in step with its
 * flags. SetName scrambles the name only when the owning collection asks for it. Pack and Unpack
 * move data between plain bytes and a bzip2 stream, and record or honour the sizes.
 */
#include "content/filecont.h"

#include "content/bzip2stream.h"
#include "content/filecoll.h"

#include <algorithm>

namespace {

constexpr char NameScrambleMask = 0x0F;

} // namespace

std::string TFileCont::MessName(const std::string& name)
{
    // XOR with a fixed mask is its own inverse, so this one function both scrambles and
    // unscrambles; PlainName relies on that.
    std::string out = name;
    for (char& c : out)
        c = static_cast<char>(c ^ NameScrambleMask);
    return out;
}

void TFileCont::SetName(const std::string& plainName)
{
    // The flag bit is set or cleared together with the name, so PlainName undoes exactly what was
    // stored; an entry without an owner is never scrambled.
    const bool scramble = m_owner && m_owner->MessName();
    Flags = scramble ? (Flags | FlagScrambled) : (Flags & ~FlagScrambled);
    m_name = scramble ? MessName(plainName) : plainName;
}

std::string TFileCont::PlainName() const
{
    return IsScrambled() ? MessName(m_name) : m_name;
}

bool TFileCont::Unpack(std::string& out) const
{
    // Uncompressed data is appended as stored, without the size limit below.
    if (!IsCompressed()) {
        out += Data;
        return true;
    }
    // The recorded size bounds the output: a damaged stream cannot grow
    // beyond what the file was.
    const size_t limit = static_cast<size_t>(std::clamp<std::int32_t>(OriginalSize, 0, MaxEntrySize));
    return Bzip2Unpack(Data, out, limit);
}

bool TFileCont::Pack(const std::string& bytes)
{
    Data.clear();
    // Only the scrambled bit survives, so the entry stays marked uncompressed, with empty data and
    // zero sizes, on every failing return below.
    Flags &= FlagScrambled;
    OriginalSize = 0;
    CompressedSize = 0;
    if (bytes.size() > static_cast<size_t>(MaxEntrySize))
        return false;
    std::optional<std::string> packed = Bzip2Pack(bytes);
    if (!packed)
        return false;
    Data = std::move(*packed);
    OriginalSize = static_cast<std::int32_t>(bytes.size());
    CompressedSize = static_cast<std::int32_t>(Data.size());
    Flags |= FlagCompressed;
    return true;
}
