#pragma once

#include <type_traits>

// The bits of `from` read as a To, as std::bit_cast does; the compilers'
// builtin behind it, since not every target's C++ library has std::bit_cast
// yet (libc++ 13 of the WebAssembly build has not).
template <typename To, typename From>
constexpr To BitCast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From), "BitCast keeps the size");
    static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>,
                  "BitCast copies bits only");
    return __builtin_bit_cast(To, from);
}
