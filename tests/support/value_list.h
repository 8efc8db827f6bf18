#pragma once

#include <utility>
#include <vector>

#include "sim/urliste.h"

// An Urliste's values built by hand, in list order.
class ValueList {
  public:
    explicit ValueList(std::vector<double> values) : values_(std::move(values)) {}
    ValueList(const ValueList&) = delete;
    ValueList& operator=(const ValueList&) = delete;

    UrlisteValues Values() const { return values_; }

  private:
    std::vector<double> values_;
};
