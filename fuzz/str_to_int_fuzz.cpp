// Any text either parses as a 32-bit integer or raises the German conversion
// error; a parsed value written in decimal reads back as itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/error.h"
#include "platform/messages.h"
#include "platform/number_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    int32_t value = 0;
    try {
        value = StrToInt(text);
    } catch (const KubelnError& e) {
        if (e.Message() != msg::InvalidInteger(text)) std::abort();
        return 0;
    }
    if (StrToInt(std::to_string(value)) != value) std::abort();
    return 0;
}
