#include "platform/number_text.h"

#include <fast_float/fast_float.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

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

// A non-negative integer in base 10^9, lowest limb first: just enough
// arithmetic to write a double's exact value in decimal. Written here rather
// than taken from the C++ library, whose floating-point to_chars not every
// target's library has; one code path gives the same text on every target.
class DecimalInteger {
  public:
    explicit DecimalInteger(uint64_t value) {
        do {
            limbs_.push_back(static_cast<uint32_t>(value % kBase));
            value /= kBase;
        } while (value != 0);
    }

    // Multiplies by factor^count, factor^chunk at a time (factor^chunk < 2^32,
    // so that a limb times it plus a carry stays below 2^64).
    void MultiplyByPower(uint32_t factor, int chunk, int count) {
        uint32_t chunkPower = 1;
        for (int i = 0; i < chunk; ++i) chunkPower *= factor;
        for (; count >= chunk; count -= chunk) Multiply(chunkPower);
        uint32_t rest = 1;
        for (; count > 0; --count) rest *= factor;
        if (rest != 1) Multiply(rest);
    }

    // The decimal digits, without leading zeros.
    std::string Digits() const {
        std::string text = std::to_string(limbs_.back());
        for (auto limb = limbs_.rbegin() + 1; limb != limbs_.rend(); ++limb) {
            const std::string part = std::to_string(*limb);
            text.append(9 - part.size(), '0');
            text += part;
        }
        return text;
    }

  private:
    static constexpr uint32_t kBase = 1000000000;

    void Multiply(uint32_t factor) {
        uint64_t carry = 0;
        for (uint32_t& limb : limbs_) {
            const uint64_t product = uint64_t{limb} * factor + carry;
            limb = static_cast<uint32_t>(product % kBase);
            carry = product / kBase;
        }
        while (carry != 0) {
            limbs_.push_back(static_cast<uint32_t>(carry % kBase));
            carry /= kBase;
        }
    }

    std::vector<uint32_t> limbs_;
};

// The exact decimal value of `magnitude` (finite, > 0). With magnitude =
// m × 2^e (m an odd integer): for e >= 0 it is the integer m × 2^e, and for
// e < 0 it is m × 5^-e × 10^e, whose digits are those of m × 5^-e.
DecimalDigits ExactDigits(double magnitude) {
    int binaryExponent = 0;
    const double fraction = std::frexp(magnitude, &binaryExponent);
    // fraction × 2^53 is an integer below 2^53 for every double, subnormals
    // included.
    auto significand = static_cast<uint64_t>(std::ldexp(fraction, 53));
    int e = binaryExponent - 53;
    while (significand % 2 == 0) {
        significand /= 2;
        ++e;
    }
    DecimalInteger value(significand);
    int decimalPoint = 0;  // digits after the decimal point
    if (e >= 0) {
        value.MultiplyByPower(2, 31, e);
    } else {
        value.MultiplyByPower(5, 13, -e);
        decimalPoint = -e;
    }
    DecimalDigits result;
    result.digits = value.Digits();
    result.exponent = static_cast<int>(result.digits.size()) - decimalPoint;
    while (result.digits.back() == '0') result.digits.pop_back();
    return result;
}

// Rounds the exact decimal value of `magnitude` (finite, > 0) to
// `precision` significant digits: a following digit of 5 or more rounds up.
DecimalDigits RoundedDigits(double magnitude, int precision) {
    DecimalDigits result = ExactDigits(magnitude);
    if (static_cast<int>(result.digits.size()) <= precision) return result;
    const bool roundUp = result.digits[precision] >= '5';
    result.digits.resize(precision);
    if (roundUp) {
        int i = precision - 1;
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
// number with '.' for fast_float::from_chars, which knows no '+' and no
// locale.
std::optional<std::string> NormalizedFloatText(const std::string& text, char separator) {
    std::string normalized;
    std::size_t pos = SkipBlanks(text, 0);
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        if (text[pos++] == '-') normalized += '-';
    }

    bool seenDigit = false;
    bool seenSeparator = false;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (IsDigit(c)) {
            seenDigit = true;
            normalized += c;
        } else if (c == separator && !seenSeparator) {
            seenSeparator = true;
            normalized += '.';
        } else {
            break;
        }
    }
    if (!seenDigit) return std::nullopt;

    if (pos < text.size() && (text[pos] == 'E' || text[pos] == 'e')) {
        normalized += 'e';
        ++pos;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
            if (text[pos++] == '-') normalized += '-';
        }
        const std::size_t firstExponentDigit = pos;
        for (; pos < text.size() && IsDigit(text[pos]); ++pos) normalized += text[pos];
        if (pos == firstExponentDigit) return std::nullopt;
    }
    // Trailing blanks are accepted like leading ones: a field that reads
    // "0,5 " shows a plain number, and rejecting it would puzzle the user.
    if (SkipBlanks(text, pos) != text.size()) return std::nullopt;
    return normalized;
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
    const std::optional<std::string> normalized = NormalizedFloatText(text, decimalSeparator);
    if (!normalized) throw KubelnError(msg::InvalidFloat(text));
    const std::string& number = *normalized;
    // Correctly rounded, ties to even. A value below half the smallest
    // denormal comes out as a zero of its sign: it underflows silently, as
    // underflow does everywhere in the program. One beyond the largest double
    // comes out infinite and is refused.
    double value = 0;
    const auto [end, ec] =
        fast_float::from_chars(number.data(), number.data() + number.size(), value);
    if (ec != std::errc() || end != number.data() + number.size() || std::isinf(value)) {
        throw KubelnError(msg::InvalidFloat(text));
    }
    return value;
}
