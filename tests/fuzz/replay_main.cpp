// Runs a fuzz target over stored inputs, for the ordinary test suite: every
// file in the folders given (the seeds and the inputs of faults once found).
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, std::size_t Size);

int main(int Argc, char** Argv) {
    namespace fs = std::filesystem;
    int Count = 0;
    for (int I = 1; I < Argc; ++I) {
        std::vector<fs::path> Files;
        for (const auto& Entry : fs::directory_iterator(Argv[I]))
            if (Entry.is_regular_file()) Files.push_back(Entry.path());
        for (const fs::path& File : Files) {
            std::ifstream Stream(File, std::ios::binary);
            const std::string Bytes((std::istreambuf_iterator<char>(Stream)), std::istreambuf_iterator<char>());
            std::printf("%s\n", File.string().c_str());
            std::fflush(stdout);
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(Bytes.data()), Bytes.size());
            ++Count;
        }
    }
    std::printf("%d inputs passed\n", Count);
    return Count > 0 ? 0 : 1;
}
