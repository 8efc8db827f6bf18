#pragma once

#include <vector>

#include "sim/urliste.h"

// The values of the list, head first.
inline std::vector<double> Values(const Urliste& urliste) {
    return {urliste.Values().begin(), urliste.Values().end()};
}
