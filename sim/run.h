#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "sim/random_source.h"
#include "sim/run_times.h"
#include "sim/urliste.h"

// What a run reads from the window: the texts of its two number fields and
// the choice of die.
struct RunInputs {
    std::string throwsText;       // N, the throws per experiment
    std::string experimentsText;  // n, one less than the experiments run
    bool idealDie = true;         // false: the loaded die
};

// Polled every so many throws with the experiments done so far and the total;
// returning false cancels the run.
using RunProgress = std::function<bool(int64_t done, int64_t total)>;

// Work between two polls of RunProgress: accepted throws plus one for each
// experiment, so that runs of many experiments with few or no throws are
// polled too. A poll can come in the middle of an experiment.
inline constexpr int64_t kRunPollInterval = int64_t{1} << 16;

enum class RunOutcome { completed, cancelled };

// A run: takes t0, discards the old list, reads N and then n from their
// texts, throws n + 1 experiments of N accepted throws each and appends each
// experiment's T, takes t1, sorts the list and takes t2. An error stops the
// run where it arises, as a KubelnError: what was done before stays (t0 is
// new, the old list is gone) and a partly built list is discarded. A
// cancelled run ends like a failed one; the hook is polled through the sort
// too, with all experiments done, and a cancel there also keeps the new t1.
//
// A negative number of experiments is refused with msg::kNegativeExperiments right
// after both fields are read, so it ends like a field error: t0 is new and the
// old list is gone. A run that cannot hold its n + 1 values is refused with
// "Speicher reicht nicht aus" when its first value is to be appended, after
// the first experiment: the seed has moved on by that experiment's throws and
// no value is kept. Should memory run out later all the same, the partial
// list is discarded.
RunOutcome RunExperiments(const RunInputs& inputs, RandomSource& random, Urliste& urliste,
                          RunTimes& times, Clock& clock, const RunProgress& progress = {});
