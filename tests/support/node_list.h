#pragma once

#include <cstddef>
#include <vector>

#include "sim/urliste.h"

// An Urliste built by hand: the nodes live in one vector, linked in order.
class NodeList {
  public:
    explicit NodeList(const std::vector<double>& values) : nodes_(values.size()) {
        for (std::size_t i = 0; i < values.size(); ++i) {
            nodes_[i].value = values[i];
            nodes_[i].next = i + 1 < values.size() ? &nodes_[i + 1] : nullptr;
        }
    }
    NodeList(const NodeList&) = delete;
    NodeList& operator=(const NodeList&) = delete;

    const UrlisteNode* Head() const { return nodes_.empty() ? nullptr : nodes_.data(); }

  private:
    std::vector<UrlisteNode> nodes_;
};
