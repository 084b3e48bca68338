// RapidJSON, as the project includes it. Its internal stack (1.1.0) adds an offset
// to its null pointer on the first push, which clang's pointer-overflow check
// reports; the check is off for RapidJSON's own functions only.
#pragma once
#if defined(__clang__)
#pragma clang attribute push(__attribute__((no_sanitize("pointer-overflow"))), apply_to = function)
#endif
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/error/error.h>
#include <rapidjson/filereadstream.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>
#if defined(__clang__)
#pragma clang attribute pop
#endif
