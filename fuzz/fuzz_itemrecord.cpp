// libFuzzer entry: arbitrary bytes as an item record (a user file).
#include "base/errorlog.h"
#include "platform/prompter.h"
#include "users/bytestream.h"
#include "users/item.h"
#include "users/user.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// Loaders may show "Error creating class ..."; nothing is kept between runs.
class SilentPrompter : public Prompter {
public:
    void message(const std::string&) override {}
    bool askYesNo(const std::string&) override { return false; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static SilentPrompter prompter;
    SetCurrentPrompter(&prompter);
    ResetErrorLog();

    const std::string bytes(reinterpret_cast<const char*>(data), size);

    // Into an existing user, as the program loads USER.DAT.
    ByteStream userStream(bytes);
    TUser user;
    if (user.LoadFromStream(userStream)) {
        // Whatever loads must save and load back.
        ByteStream saved;
        if (!user.SaveToStream(saved))
            __builtin_trap();
        saved.seek(0);
        TUser again;
        if (!again.LoadFromStream(saved))
            __builtin_trap();
    }

    // As a record that names its own class.
    ByteStream anyStream(bytes);
    std::unique_ptr<TItem> item = TItem::CreateFromStream(anyStream);
    if (item)
        item->FixLinks(true);
    return 0;
}
