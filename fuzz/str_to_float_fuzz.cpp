// Any text either parses as a finite double or raises the German conversion
// error, under either decimal separator.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/error.h"
#include "platform/messages.h"
#include "platform/number_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const char separator = (data[0] & 1) ? ',' : '.';
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        if (!std::isfinite(StrToFloat(text, separator))) std::abort();
    } catch (const KubelnError& e) {
        if (e.Message() != msg::InvalidFloat(text)) std::abort();
    }
    return 0;
}
