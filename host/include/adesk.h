/// \file
/// Basic integer and boolean types of the host interface.
#pragma once
#include <cstdint>

/// Integer and boolean types of fixed width.
namespace Adesk {
typedef int8_t Int8;      ///< 8-bit signed
typedef uint8_t UInt8;    ///< 8-bit unsigned
typedef int16_t Int16;    ///< 16-bit signed
typedef uint16_t UInt16;  ///< 16-bit unsigned
typedef int32_t Int32;    ///< 32-bit signed
typedef uint32_t UInt32;  ///< 32-bit unsigned
typedef int64_t Int64;    ///< 64-bit signed
typedef uint64_t UInt64;  ///< 64-bit unsigned
typedef bool Boolean;     ///< a boolean
constexpr Boolean kFalse = false;  ///< false
constexpr Boolean kTrue = true;    ///< true
}  // namespace Adesk
