/*
 * Wraps libbz2. Packing uses the one-call buffer compressor into a buffer sized for the worst
 * case, then trims it. Unpacking drives the streaming decompressor in fixed chunks, so the output
 * can be capped and damaged or cut-off input detected. DecompressStream pairs the init with its
 * end call, so every return from Bzip2Unpack releases libbz2's state.
 */
#include "content/bzip2stream.h"

#include <bzlib.h>

#include <climits>
#include <memory>

namespace {

constexpr int BlockSize100k = 1;
constexpr int DefaultWorkFactor = 0;

struct DecompressStream {
    bz_stream stream{};
    bool open = false;

    // Verbosity 0 and small-memory mode off. If init fails, open stays false and no end call is
    // made.
    DecompressStream() { open = BZ2_bzDecompressInit(&stream, 0, 0) == BZ_OK; }
    ~DecompressStream()
    {
        if (open)
            BZ2_bzDecompressEnd(&stream);
    }
    DecompressStream(const DecompressStream&) = delete;
    DecompressStream& operator=(const DecompressStream&) = delete;
};

} // namespace

std::optional<std::string> Bzip2Pack(std::string_view data)
{
    // Keeps both the size and the capacity computed below within the unsigned int counts libbz2
    // uses.
    if (data.size() > static_cast<size_t>(INT_MAX) - 1024)
        return std::nullopt;
    // libbz2's own bound for the worst case: 1 % larger plus 600 bytes.
    auto capacity = static_cast<unsigned int>(data.size() + data.size() / 100 + 601);
    std::string packed(capacity, '\0');
    // libbz2 takes a non-const source pointer but does not write through it.
    const int result =
        BZ2_bzBuffToBuffCompress(packed.data(), &capacity, const_cast<char*>(data.data()),
                                 static_cast<unsigned int>(data.size()), BlockSize100k, 0, DefaultWorkFactor);
    if (result != BZ_OK)
        return std::nullopt;
    // libbz2 writes the real packed length back into capacity.
    packed.resize(capacity);
    return packed;
}

bool Bzip2Unpack(std::string_view packed, std::string& out, size_t limit)
{
    const size_t startSize = out.size();
    DecompressStream bz;
    if (!bz.open || packed.size() > UINT_MAX)
        return false;
    bz.stream.next_in = const_cast<char*>(packed.data());
    bz.stream.avail_in = static_cast<unsigned int>(packed.size());
    auto chunk = std::make_unique<char[]>(Bzip2ChunkSize);
    size_t produced = 0;
    for (;;) {
        bz.stream.next_out = chunk.get();
        bz.stream.avail_out = static_cast<unsigned int>(Bzip2ChunkSize);
        const unsigned int inputBefore = bz.stream.avail_in;
        const int result = BZ2_bzDecompress(&bz.stream);
        const size_t got = Bzip2ChunkSize - bz.stream.avail_out;
        produced += got;
        const bool ok = result == BZ_OK || result == BZ_STREAM_END;
        // produced includes this call's bytes, so the limit is checked before the chunk is
        // appended. Cutting out back to its size on entry keeps whatever the caller had there
        // before.
        if (!ok || produced > limit) {
            out.resize(startSize);
            return false;
        }
        out.append(chunk.get(), got);
        // Any input after the end of the first stream is ignored.
        if (result == BZ_STREAM_END)
            return true;
        // No input left and a short chunk: the stream was cut off. No
        // progress at all would loop for ever.
        const bool stalled = got == 0 && bz.stream.avail_in == inputBefore;
        if ((bz.stream.avail_in == 0 && got < Bzip2ChunkSize) || stalled) {
            out.resize(startSize);
            return false;
        }
    }
}
