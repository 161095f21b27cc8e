/*
 * Text conversion library: number parsing, string utilities, formatted output and input.
 *
 * All texts are 8-bit and zero-terminated in the caller's buffers. Nothing depends on the
 * locale; the decimal digits are '0' to '9' only. The functions keep no state and allocate
 * nothing, so they may be called from any thread at any time.
 */
#ifndef LTEXT_H
#define LTEXT_H

#include <stdarg.h>
#include <stdint.h>

#include "orvane_api.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Text to double. Skips spaces and tabs, then an optional '-', an optional '+', digits, the
 * decimal point and digits, and an exponent ('e' or 'E', optional sign, digits). The decimal
 * point is '.' when forcePoint is nonzero, else the module's decimal separator (also '.').
 * Digits are accumulated in doubles and scaled factor by factor through a table of powers of
 * ten, so the result is not always the nearest double (0.3 gives 0.30000000000000004). With a
 * nonzero exponent the result is limited to +-3.4028234663852886e38 and the exponent counts
 * modulo 512. A text without digits gives 0 (negative zero after a '-'). */
ORVANE_API double ORVANE_STDCALL latof(const char* text, int32_t forcePoint);

/* Text to signed 32-bit integer: spaces and tabs, an optional '-' (no '+'), decimal digits;
 * arithmetic wraps around modulo 2^32. latoi is the same function under a second name. */
ORVANE_API int32_t ORVANE_STDCALL latoi(const char* text);
ORVANE_API int32_t ORVANE_STDCALL latol(const char* text);

/* Lower-cases 'A' to 'Z' in place; every other byte stays. Returns text. */
ORVANE_API char* ORVANE_CDECL lstrlower(char* text);

/* Copies at most n characters of src and always terminates; dest holds n + 1 bytes.
 * A negative n writes nothing at all (dest then has no room by the contract). Returns dest. */
ORVANE_API char* ORVANE_CDECL lstrncpyt(char* dest, const char* src, int32_t n);

#ifdef __cplusplus
}
#endif

#endif
