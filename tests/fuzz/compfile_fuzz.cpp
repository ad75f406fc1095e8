// Fuzz target for compound files: the bytes are opened as a compound file
// by the structured storage and by the compound-file reader, which read
// every stream the seeds hold, line by line and by seeks and reads. Any
// input must end in a failing result code, an empty read or the reader's
// exception, never in an access outside a buffer, a hang or a leak (run
// it under the sanitizers).
//
// Without libFuzzer (KIV_LIBFUZZER) the program drives itself
// (support/fuzzdriver.h) from valid files of both versions.

#include "foundation/compfile.h"
#include "platform/com/storage.h"
#include "support/compoundfixtures.h"
#include "support/fuzzdriver.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The stream paths of the seeds, as the reader takes them (CP932).
const char* const kStreamPaths[] = {"Root1", "Dir1\\Dir2\\Deep", "Dir1\\Other", "Mini", "Big", "Empty",
                                    "\x95\x5C\\\x8F\x5A\x8F\x8A"};

// A file with little besides its tables, so that most damage lands there.
Bytes SmallSeed()
{
    CompoundFileWriter writer;
    writer.AddStream(CompoundFileWriter::kRoot, u"Root1", BytesOf(kRootText));
    const int dir1 = writer.AddStorage(CompoundFileWriter::kRoot, u"Dir1");
    writer.AddStream(writer.AddStorage(dir1, u"Dir2"), u"Deep", BytesOf(kDeepText));
    writer.AddStream(CompoundFileWriter::kRoot, u"Big", BytesOf(NumberedLines("long", 260)));
    return writer.Bytes();
}

// A number that changes with any change of the bytes, to vary the paths
// and the reading from one input to the next.
std::uint32_t Variant(const std::uint8_t* data, std::size_t size)
{
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < size; ++i)
        hash = (hash ^ data[i]) * 16777619u;
    return hash;
}

// Three of the stream paths, the chunk size and the seeks chosen by the
// variant: each input is opened a few times, every path over many inputs.
void ReadThroughTheReader(const std::string& path, std::uint32_t variant)
{
    const int chunk = 1 + static_cast<int>(variant % 200);
    std::vector<char> buffer(static_cast<size_t>(chunk) + 1);
    constexpr std::size_t kPaths = std::size(kStreamPaths);
    for (std::size_t n = 0; n < 3; ++n) {
        CCompFile file;
        if (!file.Open(path.c_str(), kStreamPaths[(variant / 200 + n * 3) % kPaths]))
            continue;
        try {
            while (file.ReadLine(buffer.data(), chunk)) {
            }
            file.Seek(static_cast<LONG>(variant % 5000) - 2500, variant % 3);
            file.Read(buffer.data(), static_cast<UINT>(chunk));
            file.Seek(-chunk, STREAM_SEEK_END);
            file.Read(buffer.data(), static_cast<UINT>(chunk));
        } catch (const CCompFile::CompFileErr&) {
        }
    }
}

// The storage interfaces directly, a reference held past its parent's.
void ReadThroughTheStorage(const std::string& path)
{
    const std::u16string name(path.begin(), path.end());
    if (StgIsStorageFile(name.c_str()) != S_OK)
        return;
    IStorage* root = nullptr;
    if (FAILED(StgOpenStorage(name.c_str(), nullptr, STGM_READ, nullptr, 0, &root)))
        return;
    IStorage* dir1 = nullptr;
    IStream* stream = nullptr;
    if (SUCCEEDED(root->OpenStorage(u"DIR1", nullptr, STGM_READ, nullptr, 0, &dir1))) {
        dir1->OpenStream(u"other", nullptr, STGM_READ, 0, &stream);
        dir1->Release();
    }
    root->Release();
    if (stream) {
        char bytes[64];
        ULONG got = 0;
        while (SUCCEEDED(stream->Read(bytes, sizeof bytes, &got)) && got > 0) {
        }
        stream->Release();
    }
}

const std::string& InputPath()
{
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("kiv-fuzz-" + std::to_string(::getpid()) + "-input.cfb"))
            .string();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string& path = InputPath();
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    ReadThroughTheReader(path, Variant(data, size));
    ReadThroughTheStorage(path);
    return 0;
}

#ifndef KIV_LIBFUZZER
int main(int argc, char** argv)
{
    const int result =
        RunFuzzDriver(argc, argv, {SmallSeed(), SampleCompoundFile(3).bytes, SampleCompoundFile(4).bytes}, 1127u);
    std::filesystem::remove(InputPath());
    return result;
}
#endif
