// FormatGeneral never fails on a finite double; its text reads back: exactly
// at 17 digits, and to the same 15 digits at precision 15. Only magnitudes up
// to the largest 15-digit number below the double range are checked at 15
// digits: above it, rounding up leaves the range of a double.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/number_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < sizeof(double) + 1) return 0;
    double value;
    std::memcpy(&value, data, sizeof value);
    if (!std::isfinite(value)) return 0;
    const char separator = (data[sizeof value] & 1) ? ',' : '.';
    const int precision = 1 + data[sizeof value] / 2 % 18;

    const std::string text = FormatGeneral(value, precision, separator);
    if (text.empty() || text.size() > 32) std::abort();

    const std::string exact = FormatGeneral(value, 17, separator);
    if (StrToFloat(exact, separator) != value) std::abort();

    if (std::fabs(value) > 1.79769313486231e308) return 0;
    const std::string fifteen = FormatGeneral(value, 15, separator);
    if (FormatGeneral(StrToFloat(fifteen, separator), 15, separator) != fifteen) std::abort();
    return 0;
}
