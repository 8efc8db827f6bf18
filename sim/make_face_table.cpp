// make_face_table FILE: counts the faces of every block of RandSeed's period
// on both dice and writes them to FILE, as the program carries them in
// sim/face_table.bin (the format is in sim/face_table.h). The table changes
// only with the dice or the random source; the face table's test checks the
// carried file against the draws.
//
//     cmake --build build/test --target make_face_table
//     build/test/sim/make_face_table sim/face_table.bin

#include <cstdio>
#include <vector>

#include "sim/experiment.h"
#include "sim/face_table.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    std::vector<unsigned char> bytes;
    bytes.reserve(2 * 2 * kFaceTableBlocks);
    for (const bool idealDie : {true, false}) {
        for (uint64_t block = 0; block < kFaceTableBlocks; ++block) {
            const int64_t faces = CountFaces(SeedAtPosition(block * kFaceTableBlock), idealDie,
                                             static_cast<int64_t>(kFaceTableBlock));
            if (faces >= 1 << 16) {
                std::fprintf(stderr, "block %llu has %lld faces, more than 16 bits hold\n",
                             static_cast<unsigned long long>(block), static_cast<long long>(faces));
                return 1;
            }
            bytes.push_back(static_cast<unsigned char>(faces & 0xFF));
            bytes.push_back(static_cast<unsigned char>(faces >> 8));
        }
    }
    FILE* file = std::fopen(argv[1], "wb");
    if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() ||
        std::fclose(file) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
