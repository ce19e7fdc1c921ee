#pragma once

#include "users/bytestream.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A storable object that owns an ordered list of child items. An item saves
// itself with all its children as one record (signature, class name, then
// the item in the component format), and a record recreates an item of the
// class named in front of it.
class TItem {
public:
    static constexpr uint32_t Signature = 0xBABA0210;
    // Records nest no deeper than this; deeper input is refused as damaged.
    static constexpr int MaxDepth = 64;

    TItem() = default;
    virtual ~TItem() = default;
    TItem(const TItem&) = delete;
    TItem& operator=(const TItem&) = delete;

    virtual std::string ClassName() const { return "TItem"; }

    std::unique_ptr<TItem> NewOfSameClass() const;
    // None (and the message "Error creating class " + name) when no item class has that name.
    static std::unique_ptr<TItem> CreateByClassName(const std::string& className);
    // None when the file is missing or does not hold a record of a known class.
    static std::unique_ptr<TItem> CreateFromFile(const std::string& path);
    static std::unique_ptr<TItem> CreateFromStream(ByteStream& in);
    // The class named by the record at the stream's position, or empty; the position stays.
    static std::string PeekClassName(ByteStream& in);

    // Frees the children; subclasses also drop their own content.
    virtual void Clear();
    // Replaces this item's content with the record at the stream's position.
    // False (and an empty item) when there is no record there or it is damaged.
    bool LoadFromStream(ByteStream& in);
    bool SaveToStream(ByteStream& out) const;
    bool LoadFromFile(const std::string& path);
    // The record is built in memory first and then written whole.
    bool SaveToFile(const std::string& path);
    // Copies an item of the same class through a stream.
    bool Assign(const TItem& source);

    int Count() const { return static_cast<int>(m_items.size()); }
    // The child at `index`, or none outside the list.
    TItem* GetItem(int index) const;
    TItem* AddItem(std::unique_ptr<TItem> item);
    void FreeItems();

    void FixLinks(bool recursive);
    TItem* Parent() const { return m_parent; }
    TItem* Previous() const { return m_previous; }
    TItem* Next() const { return m_next; }
    bool Circular = false;

    // The component's own name and tag, stored in front of its content.
    std::string Name;
    int Tag = 0;
    // The file this item was last loaded from or saved to.
    const std::string& ItemFile() const { return m_itemFile; }

protected:
    // The stored properties, named ones first, then the binary blocks of
    // content; subclasses call the base first.
    virtual void writeNamedProperties(ByteStream& out) const;
    virtual void writeBinaryProperties(ByteStream& out, int depth) const;
    // Reads one property whose name was just read; false for a name this class does not know.
    virtual bool readProperty(const std::string& name, ByteStream& in, int depth);

private:
    void readRecord(ByteStream& in, int depth);
    void writeRecord(ByteStream& out, int depth) const;
    void readComponent(ByteStream& in, int depth);
    void readItemTree(ByteStream& block, int depth);
    std::string writeItemTree(int depth) const;

    std::vector<std::unique_ptr<TItem>> m_items;
    TItem* m_parent = nullptr;
    TItem* m_previous = nullptr;
    TItem* m_next = nullptr;
    std::string m_itemFile;
};
