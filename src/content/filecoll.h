#pragma once

#include "content/filecont.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A set of named files kept bzip2-compressed, stored as one binary blob
// (the "FileBlob" property of the window that owns it). The program's pages
// and pictures come from collections; wood pictures are added at run time.
// Names are found without regard to case, path or surrounding blanks.
class TFileColl {
public:
    static constexpr std::int32_t EntryMagic = 0x00CA0C59;

    TFileColl() = default;
    TFileColl(const TFileColl&) = delete;
    TFileColl& operator=(const TFileColl&) = delete;

    // Whether names are stored scrambled; takes effect for each entry when it
    // is named and for all of them when the blob is written.
    bool MessName() const { return m_messName; }
    void SetMessName(bool on) { m_messName = on; }

    int Count() const { return static_cast<int>(m_entries.size()); }
    // Nullptr outside 0..Count-1.
    TFileCont* Entry(int index) const;
    // The plain name; empty outside 0..Count-1.
    std::string NameOf(int index) const;
    int IndexOf(const std::string& name) const;
    bool Exists(const std::string& name) const { return IndexOf(name) >= 0; }

    // Appends the unpacked file to `stream`. An unknown name clears the
    // stream; damaged data leaves it as it was. False in both cases.
    bool LoadToStream(const std::string& name, std::string& stream) const;
    // The unpacked file; empty when unknown or damaged.
    std::string LoadToString(const std::string& name) const;
    // Writes the unpacked file to `path`; false when unknown, damaged or not written.
    bool SaveToFile(const std::string& name, const std::string& path) const;

    // Stores a file from disk under its upper-cased file name. A name that is
    // already stored is replaced only when the user answers Yes to the
    // overwrite question. True when the file was stored.
    bool AddFile(const std::string& path);
    // Stores `bytes` under `plainName` as AddFile does; `source` is shown in the question.
    bool AddData(const std::string& plainName, const std::string& bytes, const std::string& source);
    // The entry stored by the last AddFile/AddData, or nullptr.
    TFileCont* LastAdded() const { return m_lastAdded; }
    // Called with the entry's index before asking to overwrite it (the main
    // window shows that entry meanwhile).
    std::function<void(int)> OnDuplicate;

    void Clear();

    // The blob is stored only for a collection holding at least one entry.
    bool HasBlob() const { return !m_entries.empty(); }
    // The stored form: count, then per entry magic, 0, flags, original size,
    // compressed size, name length, name, data length, data (32-bit LE).
    // Empty (and the collection cleared) when it cannot be written.
    std::string WriteBlob();
    // Replaces the content with a stored blob. Damaged data, or an entry that
    // declares more than TFileCont::MaxEntrySize bytes, leaves the collection
    // empty, logs the problem and gives false.
    bool ReadBlob(std::string_view blob);
    // Why the last ReadBlob refused its blob, in words; empty after a good read.
    const std::string& ReadError() const { return m_readError; }

    bool LoadFromBlobFile(const std::string& path);
    bool SaveToBlobFile(const std::string& path);

private:
    int findReduced(const std::string& reduced) const;
    bool refuseBlob(int code, const std::string& label, const std::string& reason);
    void sortByName();

    std::vector<std::unique_ptr<TFileCont>> m_entries;
    TFileCont* m_lastAdded = nullptr;
    bool m_messName = false;
    std::string m_readError;
};
