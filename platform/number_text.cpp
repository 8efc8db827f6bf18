#include "platform/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>

#include "platform/error.h"
#include "platform/messages.h"

namespace {

// A double's exact decimal expansion has at most 767 significant digits.
constexpr int kExactDigits = 767;

// A non-zero magnitude as 0.d1d2... × 10^exponent.
struct DecimalDigits {
    std::string digits;  // no trailing zeros, never empty
    int exponent = 0;
};

// An upper bound of the significant digits of the exact decimal expansion
// of `magnitude` (finite, > 0), so that typical values need far fewer than
// the worst case. With magnitude = m × 2^q (m an integer) at most -q digits
// follow the point; magnitude < 2^x bounds the order of the first digit.
int ExactDigitBound(double magnitude) {
    int x = 0;
    std::frexp(magnitude, &x);
    const int lowestBit = std::max(x - 53, -1074);
    // At least floor(log10(magnitude)), with a margin for the rounded log10(2).
    const int order = static_cast<int>(std::floor(x * 0.30103)) + 1;
    return std::clamp(order + 1 + std::max(0, -lowestBit), 1, kExactDigits);
}

// Rounds the exact decimal value of `magnitude` (finite, > 0) to
// `precision` significant digits: a following digit of 5 or more rounds up.
DecimalDigits RoundedDigits(double magnitude, int precision) {
    // Exact digits only: to_chars would round the last one (to even).
    const int digitCount =
        std::min(std::max(ExactDigitBound(magnitude), precision + 1), kExactDigits);
    char buffer[kExactDigits + 16];
    const auto end = std::to_chars(buffer, std::end(buffer), magnitude,
                                   std::chars_format::scientific, digitCount - 1)
                         .ptr;
    // buffer holds "d.ddd...e[+-]xx"; the exponent is at the far end.
    const char* exponentMark = end - 1;
    while (*exponentMark != 'e') --exponentMark;
    int scientificExponent = 0;
    std::from_chars(exponentMark + 1 + (exponentMark[1] == '+'), end, scientificExponent);

    DecimalDigits result;
    result.exponent = scientificExponent + 1;
    result.digits.reserve(precision + 1);
    result.digits.push_back(buffer[0]);
    const char* next = buffer + 2;  // after the first digit and the point
    while (static_cast<int>(result.digits.size()) < precision && next < exponentMark) {
        result.digits.push_back(*next++);
    }
    if (next < exponentMark && *next >= '5') {
        int i = static_cast<int>(result.digits.size()) - 1;
        while (i >= 0 && result.digits[i] == '9') result.digits[i--] = '0';
        if (i >= 0) {
            ++result.digits[i];
        } else {
            result.digits.insert(result.digits.begin(), '1');
            ++result.exponent;
        }
    }
    while (result.digits.back() == '0') result.digits.pop_back();
    return result;
}

std::string FixedText(const DecimalDigits& d, char separator) {
    const int count = static_cast<int>(d.digits.size());
    std::string text;
    if (d.exponent <= 0) {
        text = "0";
        text += separator;
        text.append(-d.exponent, '0');
        text += d.digits;
        return text;
    }
    text = d.digits.substr(0, d.exponent);
    if (count <= d.exponent) {
        text.append(d.exponent - count, '0');
    } else {
        text += separator;
        text.append(d.digits, d.exponent);
    }
    return text;
}

std::string ScientificText(const DecimalDigits& d, char separator) {
    std::string text(1, d.digits[0]);
    if (d.digits.size() > 1) {
        text += separator;
        text.append(d.digits, 1);
    }
    text += 'E';
    text += std::to_string(d.exponent - 1);
    return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::size_t SkipBlanks(const std::string& text, std::size_t pos) {
    while (pos < text.size() && text[pos] == ' ') ++pos;
    return pos;
}

std::optional<int32_t> ParseHex(const std::string& text, std::size_t pos) {
    if (pos == text.size()) return std::nullopt;
    uint32_t pattern = 0;
    int significantDigits = 0;
    for (; pos < text.size(); ++pos) {
        const int digit = HexDigitValue(text[pos]);
        if (digit < 0) return std::nullopt;
        if (pattern != 0 || digit != 0) ++significantDigits;
        if (significantDigits > 8) return std::nullopt;
        pattern = pattern << 4 | static_cast<uint32_t>(digit);
    }
    return static_cast<int32_t>(pattern);
}

std::optional<int32_t> ParseDecimal(const std::string& text, std::size_t pos) {
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
    if (pos == text.size()) return std::nullopt;
    const int64_t limit = negative ? int64_t{2147483648} : int64_t{2147483647};
    int64_t magnitude = 0;
    for (; pos < text.size(); ++pos) {
        if (!IsDigit(text[pos])) return std::nullopt;
        magnitude = magnitude * 10 + (text[pos] - '0');
        if (magnitude > limit) return std::nullopt;
    }
    return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

// Checks the float grammar (optional sign, digits with at most one
// separator and at least one digit, optional exponent) and rewrites the
// number with '.' for std::from_chars, which knows no '+' and no locale.
struct FloatText {
    std::string normalized;
    bool negative = false;
    // Decimal order of the first non-zero digit (saturated), to tell an
    // underflow from an overflow when from_chars finds the value out of range.
    int64_t order = 0;
};

std::optional<FloatText> ParseFloatText(const std::string& text, char separator) {
    FloatText result;
    std::size_t pos = SkipBlanks(text, 0);
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        result.negative = text[pos++] == '-';
    }
    if (result.negative) result.normalized += '-';

    int64_t integerDigits = 0;
    int64_t leadingZeros = 0;  // zero digits before the first non-zero one
    int64_t digitCount = 0;
    bool seenNonZero = false;
    bool seenSeparator = false;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (IsDigit(c)) {
            ++digitCount;
            if (!seenSeparator) ++integerDigits;
            if (c != '0') seenNonZero = true;
            if (!seenNonZero) ++leadingZeros;
            result.normalized += c;
        } else if (c == separator && !seenSeparator) {
            seenSeparator = true;
            result.normalized += '.';
        } else {
            break;
        }
    }
    if (digitCount == 0) return std::nullopt;

    int64_t exponent = 0;
    if (pos < text.size() && (text[pos] == 'E' || text[pos] == 'e')) {
        result.normalized += 'e';
        ++pos;
        bool negativeExponent = false;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
            negativeExponent = text[pos++] == '-';
        }
        if (negativeExponent) result.normalized += '-';
        const std::size_t firstExponentDigit = pos;
        for (; pos < text.size() && IsDigit(text[pos]); ++pos) {
            result.normalized += text[pos];
            if (exponent < 1000000) exponent = exponent * 10 + (text[pos] - '0');
        }
        if (pos == firstExponentDigit) return std::nullopt;
        if (negativeExponent) exponent = -exponent;
    }
    // Trailing blanks are accepted like leading ones: a field that reads
    // "0,5 " shows a plain number, and rejecting it would puzzle the user.
    if (SkipBlanks(text, pos) != text.size()) return std::nullopt;

    result.order = integerDigits - 1 - leadingZeros + exponent;
    return result;
}

}  // namespace

std::string FormatGeneral(double value, int precision, char decimalSeparator) {
    // The program's checked arithmetic never stores infinities or NaNs; should
    // one arrive anyway, it is shown rather than crashing the redraw.
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    if (value == 0) return "0";
    if (precision < 1) precision = 1;
    if (precision > kExactDigits) precision = kExactDigits;

    const DecimalDigits d = RoundedDigits(std::fabs(value), precision);
    const bool fixed = d.exponent >= -3 && d.exponent <= precision;
    std::string text = value < 0 ? "-" : "";
    text += fixed ? FixedText(d, decimalSeparator) : ScientificText(d, decimalSeparator);
    return text;
}

int RoundedDecimalExponent(double value, int precision) {
    if (value == 0 || !std::isfinite(value)) return 0;
    return RoundedDigits(std::fabs(value), std::clamp(precision, 1, kExactDigits)).exponent;
}

int32_t StrToInt(const std::string& text) {
    const std::size_t pos = SkipBlanks(text, 0);
    const std::optional<int32_t> value =
        pos < text.size() && text[pos] == '$' ? ParseHex(text, pos + 1) : ParseDecimal(text, pos);
    if (!value) throw KubelnError(msg::InvalidInteger(text));
    return *value;
}

double StrToFloat(const std::string& text, char decimalSeparator) {
    const std::optional<FloatText> parsed = ParseFloatText(text, decimalSeparator);
    if (!parsed) throw KubelnError(msg::InvalidFloat(text));
    const std::string& number = parsed->normalized;
    double value = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (ec == std::errc::result_out_of_range && parsed->order < 0) {
        // Below half the smallest denormal: the value underflows to zero,
        // silently, as underflow does everywhere in the program.
        return parsed->negative ? -0.0 : 0.0;
    }
    if (ec != std::errc() || end != number.data() + number.size()) {
        throw KubelnError(msg::InvalidFloat(text));
    }
    return value;
}
