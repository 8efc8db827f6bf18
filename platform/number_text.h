#pragma once

#include <cstdint>
#include <string>

// Number text of the edit fields. All texts are UTF-8. The decimal separator
// is the user's locale's, read once by the window and passed in. Nothing here
// depends on the C locale.

// The general format: `precision` significant digits, rounded from the exact
// decimal value of `value` (a following digit of 5 or more rounds up),
// trailing zeros dropped; fixed notation for -3 <= E <= precision, else
// scientific ("1,235E4", "1E-5").
std::string FormatGeneral(double value, int precision, char decimalSeparator);

// The exponent E that FormatGeneral finds for `value` once rounded to
// `precision` significant digits, the value being 0.d1d2... x 10^E; 0 for
// zero.
int RoundedDecimalExponent(double value, int precision);

// Signed 32-bit integer text: leading blanks, then an optional sign and
// decimal digits, or "$" and at most eight significant hex digits taken as a
// 32-bit pattern; nothing may follow. Raises "'%s' ist kein gültiger
// Integerwert" otherwise.
int32_t StrToInt(const std::string& text);

// Decimal number text with the given separator, correctly rounded. Raises
// "'%s' ist kein gültiger Fließkommawert" otherwise.
double StrToFloat(const std::string& text, char decimalSeparator);
