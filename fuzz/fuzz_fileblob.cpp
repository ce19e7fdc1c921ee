// Feeds arbitrary bytes to the FileBlob reader: it must reject damage without
// crashing or allocating beyond the input, and whatever it accepts must
// unpack safely and store again in a form it reads back.
#include "base/errorlog.h"
#include "content/filecoll.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

// Larger files are skipped: unpacking them would only test libbz2's speed.
constexpr std::int32_t MaxUnpackedSize = 1 << 20;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    ResetErrorLog("fuzz-never-written.elg"); // keeps the in-memory log from growing run after run
    const std::string_view blob(reinterpret_cast<const char*>(data), size);

    TFileColl coll;
    if (!coll.ReadBlob(blob)) {
        if (coll.Count() != 0)
            std::abort();
        return 0;
    }
    for (int i = 0; i < coll.Count(); ++i) {
        const TFileCont* entry = coll.Entry(i);
        coll.IndexOf(coll.NameOf(i));
        if (entry->OriginalSize <= MaxUnpackedSize) {
            std::string out;
            if (entry->Unpack(out) && out.size() > static_cast<size_t>(std::max(entry->OriginalSize, 0)) &&
                entry->IsCompressed())
                std::abort();
        }
    }

    const std::string stored = coll.WriteBlob();
    TFileColl again;
    if (!again.ReadBlob(stored) || again.Count() != coll.Count() || again.WriteBlob() != stored)
        std::abort();
    return 0;
}
