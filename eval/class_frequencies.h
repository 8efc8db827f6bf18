#pragma once

#include <cstdint>
#include <vector>

#include "sim/urliste.h"

struct ClassFrequencies {
    double classWidth = 0;    // w
    int32_t experiments = 0;  // n
    double maxValue = 0;      // vmax over the nodes that have a successor
    int32_t roundedTop = 0;   // M
    int32_t classCount = 0;   // K
    std::vector<double> freq; // f[1..K] at positions 0..K-1
};

ClassFrequencies BuildClassFrequencies(const UrlisteNode* head, double w, int32_t n);
