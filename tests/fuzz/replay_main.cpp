// Runs a fuzz target without libFuzzer, for the ordinary builds: every file
// given (or found in a folder given) once, then, with --mutations N, N inputs
// made from them by a fixed-seed mutator (bytes flipped, replaced, inserted,
// cut and spliced), so that each build replays the seeds and a little more.
//
//   kz_fuzz_TARGET_replay [--mutations N] FILE_OR_FOLDER...
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

using Bytes = std::vector<uint8_t>;

void Collect(const std::filesystem::path& path, std::vector<std::filesystem::path>* files) {
    if (std::filesystem::is_directory(path)) {
        std::vector<std::filesystem::path> inside;
        for (const auto& entry : std::filesystem::directory_iterator(path))
            if (entry.is_regular_file()) inside.push_back(entry.path());
        std::sort(inside.begin(), inside.end());
        files->insert(files->end(), inside.begin(), inside.end());
    } else if (std::filesystem::is_regular_file(path)) {
        files->push_back(path);
    } else {
        std::fprintf(stderr, "replay: no such input: %s\n", path.c_str());
        std::exit(2);
    }
}

Bytes Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void Run(const Bytes& input) {
    // A copy of exactly the input's size, so that reading past its end is caught.
    std::unique_ptr<uint8_t[]> copy(new uint8_t[input.size() ? input.size() : 1]);
    if (!input.empty()) std::memcpy(copy.get(), input.data(), input.size());
    LLVMFuzzerTestOneInput(copy.get(), input.size());
}

Bytes Mutate(const std::vector<Bytes>& seeds, std::mt19937& rng) {
    Bytes b = seeds[rng() % seeds.size()];
    const int edits = 1 + static_cast<int>(rng() % 8);
    for (int e = 0; e < edits; ++e) {
        const size_t at = b.empty() ? 0 : rng() % b.size();
        switch (rng() % 6) {
            case 0:
                if (!b.empty()) b[at] ^= static_cast<uint8_t>(1u << (rng() % 8));
                break;
            case 1:
                if (!b.empty()) b[at] = static_cast<uint8_t>(rng());
                break;
            case 2: {
                static const uint8_t kEdges[] = {0x00, 0x01, 0x7F, 0x80, 0xFF, 0xFE};
                if (!b.empty()) b[at] = kEdges[rng() % sizeof kEdges];
                break;
            }
            case 3:
                b.insert(b.begin() + static_cast<long>(at), static_cast<uint8_t>(rng()));
                break;
            case 4:
                if (!b.empty()) b.erase(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(std::min(b.size(), at + 1 + rng() % 16)));
                break;
            default: {  // splice in a piece of another seed
                const Bytes& other = seeds[rng() % seeds.size()];
                if (other.empty()) break;
                const size_t from = rng() % other.size();
                const size_t count = std::min<size_t>(other.size() - from, 1 + rng() % 64);
                b.insert(b.begin() + static_cast<long>(at), other.begin() + static_cast<long>(from),
                         other.begin() + static_cast<long>(from + count));
                break;
            }
        }
    }
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    long mutations = 0;
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--mutations") && i + 1 < argc) {
            mutations = std::atol(argv[++i]);
        } else {
            Collect(argv[i], &files);
        }
    }
    std::vector<Bytes> seeds;
    for (const auto& f : files) seeds.push_back(Read(f));
    for (const Bytes& s : seeds) Run(s);
    if (seeds.empty()) seeds.emplace_back();
    std::mt19937 rng(20240611u);
    for (long i = 0; i < mutations; ++i) Run(Mutate(seeds, rng));
    std::printf("replayed %zu inputs and %ld mutations\n", files.size(), mutations);
    return 0;
}
