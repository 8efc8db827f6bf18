#pragma once

#include <QString>
#include <functional>

#include "platform/error.h"

// The message of the KubelnError that action throws; empty when it throws none.
inline QString ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const KubelnError& error) {
        return QString::fromStdString(error.what());
    }
    return {};
}
