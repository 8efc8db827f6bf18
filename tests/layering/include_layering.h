#pragma once

#include <filesystem>
#include <string>
#include <vector>

// One #include that crosses the layering of the library folders: platform/
// (Qt-free) below sim/ below eval/ below plot/, none of them with Qt; the
// raster canvas (platform/raster_*) and output/ over Qt-free platform/ and
// Qt; app/ over everything.
struct IncludeViolation {
    std::string file;     // relative to the tree's root, with '/'
    int line = 0;         // 1-based
    std::string include;  // as written, e.g. <QString> or "eval/chi5.h"
    std::string reason;
};

struct LayeringReport {
    int filesChecked = 0;
    int includesChecked = 0;
    std::vector<IncludeViolation> violations;
};

// Reads every source and header file under the library folders of the tree
// at `root` and checks each #include line against the layering.
LayeringReport CheckIncludeLayering(const std::filesystem::path& root);

// "sim/run.cpp:12: #include <QString>: sim/ must not depend on Qt"
std::string Describe(const IncludeViolation& violation);
