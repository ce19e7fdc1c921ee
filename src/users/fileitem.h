#pragma once

#include "users/dataitem.h"

#include <string>

// A data item that carries one file: its name (the stored property
// "Filename") and its contents, kept in memory and stored in "FileData".
class TFileItem : public TDataItem {
public:
    std::string ClassName() const override { return "TFileItem"; }

    const std::string& Filename() const { return m_filename; }
    void SetFilename(const std::string& name) { m_filename = name; }
    const std::string& Contents() const { return m_contents; }
    void SetContents(const std::string& bytes) { m_contents = bytes; }

    void Clear() override;

protected:
    void writeNamedProperties(ByteStream& out) const override;
    void writeBinaryProperties(ByteStream& out, int depth) const override;
    bool readProperty(const std::string& name, ByteStream& in, int depth) override;

private:
    void readFileData(ByteStream& block);
    std::string writeFileData() const;

    std::string m_filename;
    std::string m_contents;
};
