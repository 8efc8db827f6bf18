#pragma once

#include <gtest/gtest.h>

#include <string>

#include "sim/throw_path.h"

inline std::string NameOf(ThrowPath path) {
    switch (path) {
        case ThrowPath::scalar:
            return "Scalar";
        case ThrowPath::lanes128:
            return "Lanes128";
        case ThrowPath::avx2:
            return "Avx2";
        case ThrowPath::avx512:
            return "Avx512";
    }
    return "Unknown";
}

// Makes the throw loop take one path while it lives and puts the previous
// path back afterwards, so that no test leaves another on a forced path.
class ForcedThrowPath {
  public:
    explicit ForcedThrowPath(ThrowPath path)
        : previous_(CurrentThrowPath()), taken_(ChooseThrowPath(path)) {}
    ~ForcedThrowPath() { ChooseThrowPath(previous_); }
    ForcedThrowPath(const ForcedThrowPath&) = delete;
    ForcedThrowPath& operator=(const ForcedThrowPath&) = delete;

    bool Taken() const { return taken_; }

  private:
    ThrowPath previous_;
    bool taken_;
};

// For tests run once per path: skips a path the processor lacks.
class EveryThrowPath : public ::testing::TestWithParam<ThrowPath> {
  protected:
    void SetUp() override {
        if (!forced_.Taken()) {
            GTEST_SKIP() << "this processor lacks the " << NameOf(GetParam())
                         << " path; it would never be chosen here";
        }
    }

  private:
    ForcedThrowPath forced_{GetParam()};
};

#define KUBELN_FOR_EVERY_THROW_PATH(suite)                                         \
    INSTANTIATE_TEST_SUITE_P(                                                      \
        Paths, suite,                                                              \
        ::testing::Values(ThrowPath::scalar, ThrowPath::lanes128, ThrowPath::avx2, \
                          ThrowPath::avx512),                                      \
        [](const ::testing::TestParamInfo<ThrowPath>& info) { return NameOf(info.param); })
