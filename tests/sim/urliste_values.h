#pragma once

#include <vector>

#include "sim/urliste.h"

// The values of the list, head first.
inline std::vector<double> Values(const Urliste& urliste) {
    std::vector<double> values;
    for (const UrlisteNode* node = urliste.Head(); node != nullptr; node = node->next) {
        values.push_back(node->value);
    }
    return values;
}
