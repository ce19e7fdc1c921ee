/*
 * Reads and writes items as nested records and keeps each item's children linked as a list. A
 * record holds the signature, the class name, and then the item in the component format: header,
 * class, Name, properties ended by an empty name, and an empty child list. Subclass content goes
 * in and out through the virtual writeNamedProperties, writeBinaryProperties and readProperty.
 * Children travel inside the binary "ItemCount0" property, each as a full record, and a depth
 * count bounds the nesting. Loading creates the class named in the record through ItemRegistry,
 * and FixLinks then sets parents and siblings.
 */
#include "users/item.h"

#include "base/errorlog.h"
#include "base/filehelpers.h"
#include "platform/prompter.h"
#include "users/componentformat.h"
#include "users/itemregistry.h"

#include <cstring>

namespace {

// Signature and class-name length: the least a child record takes.
constexpr size_t MinRecordSize = 8;

bool signatureAhead(const ByteStream& in)
{
    // A signature on its own is not a record, so at least one byte must follow it.
    if (in.remaining() <= 4)
        return false;
    // The four bytes are read through a separate stream, so `in` keeps its position.
    ByteStream peek(in.bytes().substr(in.position(), 4));
    return peek.readUInt32() == TItem::Signature;
}

} // namespace

std::unique_ptr<TItem> TItem::NewOfSameClass() const
{
    return CreateByClassName(ClassName());
}

std::unique_ptr<TItem> TItem::CreateByClassName(const std::string& className)
{
    std::unique_ptr<TItem> item = ItemRegistry::Create(className);
    // The message is shown here; callers only test for none.
    if (!item)
        CurrentPrompter().message("Error creating class " + className);
    return item;
}

std::unique_ptr<TItem> TItem::CreateFromFile(const std::string& path)
{
    if (!FileExists(path))
        return nullptr;
    std::string bytes;
    std::unique_ptr<TItem> item;
    if (ReadFileToString(path, bytes)) {
        ByteStream in(std::move(bytes));
        item = CreateFromStream(in);
    }
    // A failed file read and a bad record both end here with a single log entry.
    if (!item) {
        LogError(0, "TItem.CreateFromFile");
        return nullptr;
    }
    item->m_itemFile = path;
    return item;
}

std::unique_ptr<TItem> TItem::CreateFromStream(ByteStream& in)
{
    const std::string className = PeekClassName(in);
    if (className.empty())
        return nullptr;
    std::unique_ptr<TItem> item = CreateByClassName(className);
    if (!item)
        return nullptr;
    try {
        item->readRecord(in, 0);
    } catch (const std::exception&) {
        LogError(0, "TItem.CreateFromStream");
        return nullptr;
    }
    return item;
}

std::string TItem::PeekClassName(ByteStream& in)
{
    if (!signatureAhead(in))
        return {};
    const size_t start = in.position();
    std::string className;
    try {
        in.readUInt32();
        className = in.readBytes(in.readCount(1, "class name length"));
    } catch (const StreamError&) {
        className.clear();
    }
    // Seeking back makes this a peek: readRecord reads the same signature and name again.
    in.seek(start);
    return className;
}

void TItem::Clear()
{
    FreeItems();
}

bool TItem::LoadFromStream(ByteStream& in)
{
    // The item is cleared before the check, so even a stream with no record there leaves it empty.
    Clear();
    if (!signatureAhead(in))
        return false;
    try {
        readRecord(in, 0);
        return true;
    } catch (const std::exception&) {
        LogError(0, "TItem.LoadFromStream)");
        // A record read partway can leave some children or values behind; clearing again removes
        // them.
        Clear();
        return false;
    }
}

bool TItem::SaveToStream(ByteStream& out) const
{
    // Built apart first, so that a failure adds nothing to `out`.
    ByteStream record;
    try {
        writeRecord(record, 0);
    } catch (const std::exception&) {
        LogError(0, "TItem.SaveToStream");
        return false;
    }
    out.writeBytes(record.bytes());
    return true;
}

bool TItem::LoadFromFile(const std::string& path)
{
    if (!FileExists(path))
        return false;
    std::string bytes;
    bool loaded = ReadFileToString(path, bytes);
    if (loaded) {
        ByteStream in(std::move(bytes));
        loaded = LoadFromStream(in);
    } else {
        Clear();
    }
    if (!loaded) {
        LogError(0, "TItem.LoadFromFile");
        // A failed load also forgets the file name, in line with the emptied content.
        m_itemFile.clear();
        return false;
    }
    m_itemFile = path;
    return true;
}

bool TItem::SaveToFile(const std::string& path)
{
    ByteStream out;
    if (!SaveToStream(out) || !WriteStringToFile(out.bytes(), path)) {
        LogError(0, "SaveToFile");
        return false;
    }
    m_itemFile = path;
    return true;
}

bool TItem::Assign(const TItem& source)
{
    if (&source == this)
        return true;
    // The classes must match exactly, because the copy is read back through this item's own
    // readProperty overrides.
    if (source.ClassName() != ClassName()) {
        LogError(0, "assignto");
        return false;
    }
    ByteStream copy;
    if (!source.SaveToStream(copy))
        return false;
    // Reading starts again at the beginning of the record just written.
    copy.seek(0);
    return LoadFromStream(copy);
}

TItem* TItem::GetItem(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return m_items[static_cast<size_t>(index)].get();
}

TItem* TItem::AddItem(std::unique_ptr<TItem> item)
{
    if (!item)
        return nullptr;
    m_items.push_back(std::move(item));
    // Only the direct children are relinked; the new item's own children keep their links.
    FixLinks(false);
    return m_items.back().get();
}

void TItem::FreeItems()
{
    m_items.clear();
}

void TItem::FixLinks(bool recursive)
{
    const size_t count = m_items.size();
    // Each child gets this item as parent and its neighbours as previous and next. The ends are
    // null, or wrap round when Circular is set. For children A, B and C with Circular set, A's
    // previous is C and C's next is A, and a single child is its own previous and next.
    for (size_t i = 0; i < count; ++i) {
        TItem& child = *m_items[i];
        child.m_parent = this;
        if (i > 0)
            child.m_previous = m_items[i - 1].get();
        else
            child.m_previous = Circular ? m_items[count - 1].get() : nullptr;
        if (i + 1 < count)
            child.m_next = m_items[i + 1].get();
        else
            child.m_next = Circular ? m_items[0].get() : nullptr;
        if (recursive)
            child.FixLinks(true);
    }
}

void TItem::writeNamedProperties(ByteStream& out) const
{
    // The class library leaves out a tag of 0, its default.
    if (Tag != 0)
        ComponentFormat::WriteIntegerProperty(out, "Tag", Tag);
}

void TItem::writeBinaryProperties(ByteStream& out, int depth) const
{
    ComponentFormat::WriteBinaryProperty(out, "ItemCount0", writeItemTree(depth));
}

bool TItem::readProperty(const std::string& name, ByteStream& in, int depth)
{
    if (name == "Tag") {
        Tag = ComponentFormat::ReadIntegerValue(in);
        return true;
    }
    if (name == "ItemCount0") {
        ByteStream block(ComponentFormat::ReadBinaryValue(in));
        readItemTree(block, depth);
        return true;
    }
    return false;
}

void TItem::readRecord(ByteStream& in, int depth)
{
    // Depth is checked before any read, so a damaged file with very deep nesting fails with
    // StreamError instead of recursing further.
    if (depth > MaxDepth)
        throw StreamError("items nested too deeply");
    if (in.readUInt32() != Signature)
        throw StreamError("item record expected");
    // The name was already used to create this object, so here it is only skipped.
    in.readBytes(in.readCount(1, "class name length"));
    readComponent(in, depth);
    FixLinks(false);
}

void TItem::readComponent(ByteStream& in, int depth)
{
    if (in.readBytes(4) != ComponentFormat::Header)
        throw StreamError("component data expected");
    ComponentFormat::ReadShortString(in); // the class, already known from the record
    Name = ComponentFormat::ReadShortString(in);
    for (;;) {
        const std::string property = ComponentFormat::ReadShortString(in);
        if (property.empty())
            break;
        // Properties this class does not know are skipped by their value, so a record with extra
        // properties still loads.
        if (!readProperty(property, in, depth))
            ComponentFormat::SkipValue(in);
    }
    if (in.readByte() != 0)
        throw StreamError("items hold no child components");
}

void TItem::readItemTree(ByteStream& block, int depth)
{
    try {
        // The count is read together with MinRecordSize, the least bytes one child record takes.
        const size_t count = block.readCount(MinRecordSize, "item count");
        m_items.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            const std::string className = PeekClassName(block);
            if (className.empty())
                throw StreamError("child record expected");
            std::unique_ptr<TItem> child = CreateByClassName(className);
            if (!child)
                throw StreamError("unknown item class");
            child->readRecord(block, depth + 1);
            // A child is added only once its record has been read whole, and the FixLinks at the
            // end of readRecord links it.
            m_items.push_back(std::move(child));
        }
    } catch (const std::exception&) {
        LogError(0, "readItemTree");
        throw;
    }
}

std::string TItem::writeItemTree(int depth) const
{
    try {
        ByteStream tree;
        // The count goes first, as readItemTree reads it before the records.
        tree.writeInt32(static_cast<int32_t>(m_items.size()));
        for (const auto& child : m_items)
            child->writeRecord(tree, depth + 1);
        return tree.bytes();
    } catch (const std::exception&) {
        LogError(0, "WriteItemTree");
        throw;
    }
}

void TItem::writeRecord(ByteStream& out, int depth) const
{
    // Depth is also checked on write, so a tree built in memory deeper than MaxDepth is refused
    // instead of being saved as a file that could not be read back.
    if (depth > MaxDepth)
        throw StreamError("items nested too deeply");
    const std::string className = ClassName();
    out.writeUInt32(Signature);
    // The class name is stored twice: here for PeekClassName and CreateByClassName, and again
    // inside the component part.
    out.writeInt32(static_cast<int32_t>(className.size()));
    out.writeBytes(className);
    out.writeBytes(ComponentFormat::Header);
    ComponentFormat::WriteShortString(out, className);
    ComponentFormat::WriteShortString(out, Name);
    writeNamedProperties(out);
    writeBinaryProperties(out, depth);
    ComponentFormat::WriteListEnd(out); // properties
    ComponentFormat::WriteListEnd(out); // child components: items keep theirs in "ItemCount0"
}
