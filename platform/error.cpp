#include "platform/error.h"

#include <exception>
#include <new>

#include "platform/messages.h"

std::string ReportText(const std::string& message) {
    if (message.empty()) return message;
    // Any byte of a multi-byte UTF-8 character is above 0x7F, so a message
    // ending in a non-ASCII letter gets its period as a letter would.
    const auto last = static_cast<unsigned char>(message.back());
    return last > static_cast<unsigned char>('.') ? message + "." : message;
}

std::string CurrentErrorMessage() {
    try {
        throw;
    } catch (const KubelnError& error) {
        return error.Message();
    } catch (const std::bad_alloc&) {
        return msg::kOutOfMemory;
    } catch (const std::exception& error) {
        return msg::UnexpectedError(error.what());
    } catch (...) {
        return msg::kUnexpectedError;
    }
}
