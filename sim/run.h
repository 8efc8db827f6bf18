#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "sim/random_source.h"
#include "sim/run_times.h"
#include "sim/urliste.h"

struct RunInputs {
    std::string throwsText;       // Edit2, N
    std::string experimentsText;  // Edit3, n
    bool idealDie = true;         // CheckBox1
};

// Polled every so many throws with the experiments done so far and the total;
// returning false cancels the run.
using RunProgress = std::function<bool(int64_t done, int64_t total)>;

enum class RunOutcome { Completed, Cancelled };

// The run core: steps 1 to 11 of a run, in order. Errors are raised as
// KubelnError and leave the state the failure rules give. A cancelled run
// ends like a failed one: the old list is gone and the partial one discarded.
RunOutcome RunExperiments(const RunInputs& inputs, RandomSource& random, Urliste& urliste,
                          RunTimes& times, Clock& clock, const RunProgress& progress = {});
