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

// Work between two polls of RunProgress: accepted throws plus one for each
// experiment, so that runs of many experiments with few or no throws are
// polled too. A poll can come in the middle of an experiment.
inline constexpr int64_t kRunPollInterval = int64_t{1} << 16;

enum class RunOutcome { Completed, Cancelled };

namespace msg {
inline constexpr const char* kNegativeExperiments =
    "Die Anzahl der Experimente darf nicht negativ sein";
}  // namespace msg

// The run core: steps 1 to 11 of a run, in order. Errors are raised as
// KubelnError and leave the state the failure rules give. A cancelled run
// ends like a failed one: the old list is gone and the partial one discarded.
//
// A negative number of experiments is refused with kNegativeExperiments right
// after both fields are read, so it ends like a field error: t0 is new and the
// old list is gone. A run that cannot hold its n + 1 values is refused with
// "Speicher reicht nicht aus" when its first value is to be appended, after
// the first experiment: the seed has moved on by that experiment's throws and
// no value is kept. Should memory run out later all the same, the partial
// list is discarded.
RunOutcome RunExperiments(const RunInputs& inputs, RandomSource& random, Urliste& urliste,
                          RunTimes& times, Clock& clock, const RunProgress& progress = {});
