#pragma once

#include "users/item.h"
#include "users/vardata.h"

#include <string>
#include <vector>

// An item with an ordered list of named values, stored in the binary
// property "DataX".
class TDataItem : public TItem {
public:
    std::string ClassName() const override { return "TDataItem"; }

    // A get returns the default when no value of that name and type exists.
    int GetInt(const std::string& name, int defaultValue) const;
    bool GetBool(const std::string& name, bool defaultValue) const;
    std::string GetString(const std::string& name, const std::string& defaultValue) const;
    // A set changes the first value of that name and type, or appends one.
    void SetInt(const std::string& name, int value);
    void SetBool(const std::string& name, bool value);
    void SetString(const std::string& name, const std::string& value);
    // A raw block (type 4 or 5).
    void SetData(const std::string& name, const std::string& bytes, uint8_t type = TVarData::vtData);

    // The first value matching the name (see TVarData::Matches) and type; none when absent.
    const TVarData* GetVarData(const std::string& name, uint8_t type) const;
    int ValueCount() const { return static_cast<int>(m_values.size()); }
    const TVarData* Value(int index) const;
    void FreeVarData();

    void Clear() override;

protected:
    void writeBinaryProperties(ByteStream& out, int depth) const override;
    bool readProperty(const std::string& name, ByteStream& in, int depth) override;

private:
    TVarData& valueForSet(const std::string& name, uint8_t type);
    void readVarData(ByteStream& block);
    std::string writeVarData() const;

    std::vector<TVarData> m_values;
};
