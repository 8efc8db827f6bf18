#pragma once

#include <functional>
#include <string>

#include "platform/error.h"

// The whole message of the KubelnError that `action` raises, empty when it
// raises none. It reads Message(): what() would stop at a NUL that a field's
// text put into the message.
inline std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const KubelnError& error) {
        return error.Message();
    }
    return {};
}
