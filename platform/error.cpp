#include "platform/error.h"

std::string ReportText(const std::string& message) {
    if (message.empty()) return message;
    // Any byte of a multi-byte UTF-8 character is above 0x7F, so a message
    // ending in a non-ASCII letter gets its period as a letter would.
    const auto last = static_cast<unsigned char>(message.back());
    return last > static_cast<unsigned char>('.') ? message + "." : message;
}
