/*
 * Holds named files in memory, each packed into a TFileCont, keeps them sorted by name after each
 * add, and moves the whole set to and from a little-endian binary blob. Lookups reduce the
 * requested name to its upper-case file-name part and compare it with each entry's plain name,
 * retrying after a "/" for page links. Adding packs the data first, then replaces a same-named
 * entry or appends a new one, asking the user before an overwrite. Reading a blob checks every
 * length against the bytes left and empties the collection on any damage, keeping a reason in
 * m_readError.
 */
#include "content/filecoll.h"

#include "base/errorlog.h"
#include "base/filehelpers.h"
#include "base/textutil.h"
#include "platform/prompter.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

namespace {

const char* const OverwriteQuestion = "\r\nA file with the same name is already stored. Overwrite?";

// Fixed part of a stored entry: magic, reserved, flags, two sizes, name
// length and data length.
constexpr size_t EntryHeaderBytes = 7 * 4;

// Cuts only spaces, unlike Trimmed in textutil, which also cuts tabs and line breaks.
std::string trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    const size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

std::string afterLast(const std::string& text, const char* separators)
{
    const size_t at = text.find_last_of(separators);
    return at == std::string::npos ? text : text.substr(at + 1);
}

// The name as the lookup compares it: the file-name part of a Windows path
// (after the last "\" or ":"), upper case, no surrounding blanks.
std::string reducedName(const std::string& name)
{
    return trimmed(UpperCase(afterLast(name, "\\:")));
}

// The name a file from disk is stored under.
std::string storedFileName(const std::string& path)
{
    // Also splits on "/", so a disk path in either slash style is stored under its bare file name:
    // "pics/Nut.bmp" becomes "NUT.BMP".
    return trimmed(UpperCase(afterLast(path, "/\\:")));
}

void putInt(std::string& out, std::int32_t value)
{
    // Writes the least significant byte first, so 258 becomes the bytes 02 01 00 00; a negative
    // value keeps its two's-complement bits.
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>((bits >> shift) & 0xFF);
}

void putBytes(std::string& out, const std::string& bytes)
{
    // Writes a 4-byte length and then the bytes, the form readBytes takes back; WriteBlob checks
    // with fitsStoredForm that the length fits first.
    putInt(out, static_cast<std::int32_t>(bytes.size()));
    out += bytes;
}

// Reads the stored form front to back; every read checks what is left, so a
// length field never makes it allocate more than the blob holds.
class BlobReader {
public:
    explicit BlobReader(std::string_view blob) : m_blob(blob) {}

    size_t remaining() const { return m_blob.size() - m_at; }

    bool readInt(std::int32_t& value)
    {
        if (remaining() < 4)
            return false;
        // Rebuilds the value least significant byte first, matching putInt; with fewer than 4
        // bytes left it fails without advancing.
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(m_blob[m_at + static_cast<size_t>(i)])) << (8 * i);
        m_at += 4;
        value = static_cast<std::int32_t>(bits);
        return true;
    }

    bool readBytes(std::string& bytes)
    {
        std::int32_t length = 0;
        // A negative length, or one running past the end, fails before anything is copied or
        // allocated.
        if (!readInt(length) || length < 0 || static_cast<size_t>(length) > remaining())
            return false;
        bytes.assign(m_blob.substr(m_at, static_cast<size_t>(length)));
        m_at += static_cast<size_t>(length);
        return true;
    }

private:
    std::string_view m_blob;
    size_t m_at = 0;
};

bool fitsStoredForm(const TFileCont& entry)
{
    // Lengths are written as int32, so a longer name or data could not be read back.
    constexpr auto maxField = static_cast<size_t>(std::numeric_limits<std::int32_t>::max());
    return entry.StoredName().size() <= maxField && entry.Data.size() <= maxField;
}

} // namespace

TFileCont* TFileColl::Entry(int index) const
{
    // Out of range, including -1 from IndexOf, gives nullptr, so Entry(IndexOf(name)) is nullptr
    // for an unknown name.
    if (index < 0 || index >= Count())
        return nullptr;
    return m_entries[static_cast<size_t>(index)].get();
}

std::string TFileColl::NameOf(int index) const
{
    const TFileCont* entry = Entry(index);
    return entry ? entry->PlainName() : std::string();
}

int TFileColl::findReduced(const std::string& reduced) const
{
    for (int i = 0; i < Count(); ++i) {
        // The plain name is upper-cased again here, so entries read from a blob match in any case.
        if (UpperCase(NameOf(i)) == reduced)
            return i;
    }
    return -1;
}

int TFileColl::IndexOf(const std::string& name) const
{
    const std::string reduced = reducedName(name);
    const int index = findReduced(reduced);
    // Page links use "/" ("images/kbd.bmp"): retry with what follows the last one.
    if (index < 0 && reduced.find('/') != std::string::npos)
        return findReduced(trimmed(afterLast(reduced, "/")));
    return index;
}

bool TFileColl::LoadToStream(const std::string& name, std::string& stream) const
{
    const TFileCont* entry = Entry(IndexOf(name));
    // An unknown name clears stream; a failed unpack is logged and returns false without clearing
    // it.
    if (!entry) {
        stream.clear();
        return false;
    }
    if (!entry->Unpack(stream)) {
        LogError(0, "FileColl.Unpack " + entry->PlainName());
        return false;
    }
    return true;
}

std::string TFileColl::LoadToString(const std::string& name) const
{
    std::string text;
    // Both failures give an empty string, the same as an entry whose content is empty.
    if (!LoadToStream(name, text))
        return {};
    return text;
}

bool TFileColl::SaveToFile(const std::string& name, const std::string& path) const
{
    std::string bytes;
    // Nothing is written when the name is unknown or cannot be unpacked.
    return LoadToStream(name, bytes) && WriteStringToFile(bytes, path);
}

bool TFileColl::AddFile(const std::string& path)
{
    if (!FileExists(path))
        return false;
    std::string bytes;
    if (!ReadFileToString(path, bytes)) {
        LogError(0, "FileColl.AddFile " + path);
        return false;
    }
    return AddData(storedFileName(path), bytes, path);
}

bool TFileColl::AddData(const std::string& plainName, const std::string& bytes, const std::string& source)
{
    // Upper-cased and trimmed, so "a.txt " and "A.TXT" name the same entry.
    const std::string name = trimmed(UpperCase(plainName));
    TFileCont* entry = Entry(IndexOf(name));
    if (entry) {
        // OnDuplicate, when set, receives the existing entry's index before the user is asked. A
        // "no" leaves the collection as it was and returns false.
        if (OnDuplicate)
            OnDuplicate(IndexOf(name));
        if (!CurrentPrompter().askYesNo(source + OverwriteQuestion))
            return false;
    }
    auto fresh = std::make_unique<TFileCont>(this);
    // Packing into a fresh entry first means a failed pack leaves any existing entry untouched.
    if (!fresh->Pack(bytes)) {
        LogError(0, "FileColl.Pack " + name);
        return false;
    }
    fresh->SetName(name);
    // The existing object takes the new contents and keeps its address.
    if (entry) {
        *entry = std::move(*fresh);
    } else {
        entry = fresh.get();
        m_entries.push_back(std::move(fresh));
    }
    // The stable sort on plain names moves only the unique_ptrs, so entry, and m_lastAdded set
    // from it, still point to the right object.
    sortByName();
    m_lastAdded = entry;
    return true;
}

void TFileColl::sortByName()
{
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [](const std::unique_ptr<TFileCont>& a, const std::unique_ptr<TFileCont>& b) {
                         return a->PlainName() < b->PlainName();
                     });
}

void TFileColl::Clear()
{
    m_entries.clear();
    m_lastAdded = nullptr;
}

std::string TFileColl::WriteBlob()
{
    try {
        // Layout: the entry count, then for each entry seven int32 fields (magic, 0, flags,
        // original size, compressed size, name length, data length), with the name bytes after the
        // name length and the data after the data length. An empty collection still gives the
        // 4-byte count.
        std::string blob;
        putInt(blob, Count());
        for (const auto& entry : m_entries) {
            // Refreshes each entry's stored name from its plain name before writing it.
            entry->SetName(entry->PlainName());
            if (!fitsStoredForm(*entry))
                throw std::length_error("entry too large");
            putInt(blob, EntryMagic);
            putInt(blob, 0);
            putInt(blob, entry->Flags);
            putInt(blob, entry->OriginalSize);
            putInt(blob, entry->CompressedSize);
            putBytes(blob, entry->StoredName());
            putBytes(blob, entry->Data);
        }
        return blob;
    } catch (const std::exception&) {
        LogError(0, "FileColl.WriteBlob");
        Clear();
        return {};
    }
}

bool TFileColl::ReadBlob(std::string_view blob)
{
    Clear();
    m_readError.clear();
    BlobReader reader(blob);
    // Worked bound: a 100-byte blob leaves 96 bytes after the count, so it can hold at most 96 /
    // 28 = 3 entries.
    std::int32_t count = 0;
    // Each entry takes at least its fixed header, which bounds a sane count.
    if (!reader.readInt(count) || count < 0 ||
        static_cast<size_t>(count) > reader.remaining() / EntryHeaderBytes) {
        return refuseBlob(count, "FileColl.ReadBlob count", "the entry count is damaged");
    }
    for (std::int32_t i = 0; i < count; ++i) {
        auto entry = std::make_unique<TFileCont>(this);
        std::int32_t magic = 0;
        std::int32_t reserved = 0;
        std::string name;
        // Any short read, wrong magic or bad length ends the whole read; the reserved field is
        // read but its value is not checked.
        const bool ok = reader.readInt(magic) && magic == EntryMagic && reader.readInt(reserved) &&
                        reader.readInt(entry->Flags) && reader.readInt(entry->OriginalSize) &&
                        reader.readInt(entry->CompressedSize) && reader.readBytes(name) &&
                        reader.readBytes(entry->Data);
        if (!ok)
            return refuseBlob(i, "FileColl.ReadBlob entry", "entry " + std::to_string(i + 1) + " is damaged");
        // The name is attached first so the refusal message can include it.
        if (entry->OriginalSize < 0 || entry->OriginalSize > TFileCont::MaxEntrySize) {
            entry->SetStoredName(std::move(name));
            return refuseBlob(i, "FileColl.ReadBlob size",
                              "entry " + std::to_string(i + 1) + " (" + entry->PlainName() + ") declares " +
                                  std::to_string(entry->OriginalSize) + " bytes; an entry holds at most " +
                                  std::to_string(TFileCont::MaxEntrySize));
        }
        entry->SetStoredName(std::move(name));
        // Entries keep the blob's order; no sort is done here.
        m_entries.push_back(std::move(entry));
    }
    return true;
}

bool TFileColl::refuseBlob(int code, const std::string& label, const std::string& reason)
{
    // Every failed read ends here: code (the entry index, or the count) is logged, the entries
    // read so far are dropped, and reason is kept in m_readError.
    LogError(code, label);
    Clear();
    m_readError = reason;
    return false;
}

bool TFileColl::LoadFromBlobFile(const std::string& path)
{
    std::string blob;
    if (!ReadFileToString(path, blob)) {
        // An unreadable file empties the collection without going through refuseBlob.
        Clear();
        return false;
    }
    return ReadBlob(blob);
}

bool TFileColl::SaveToBlobFile(const std::string& path)
{
    const std::string blob = WriteBlob();
    // On success WriteBlob always returns at least the 4-byte count, so an empty blob here means
    // it failed.
    return !blob.empty() && WriteStringToFile(blob, path);
}
