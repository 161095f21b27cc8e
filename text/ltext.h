/*
 * Text conversion library: number parsing, string utilities, formatted output and input.
 *
 * All texts are 8-bit and zero-terminated in the caller's buffers: bytes of the system's ANSI
 * code page, which are copied as they are and never converted. Nothing depends on the locale;
 * the decimal digits are '0' to '9' only. The functions keep no state and allocate nothing, so
 * they may be called from any thread at any time.
 *
 * Formatted input reads a byte 0xFF as the end of the input, as it reads the terminator: a
 * text, character or set field, a literal or the white space before a field that meets it ends
 * the call there. Only a number field ends at it as at any byte outside the number, and passes
 * over it, so that the next directive reads on after it. A text in a code page where 0xFF is a
 * letter ('y' with diaeresis in Windows-1252) is thus read only up to that letter.
 *
 * Formatted output writes at most, besides the literal characters of the format and the
 * terminator, for each directive the longer of its width and its body ('*' values counted as
 * passed): 1 for '%', the text's length for 's', the precision (at least 1) for 'c', the
 * precision (for '0' the width) or ORVANE_LONGEST_INTEGER_TEXT if longer for the integers, and
 * the precision (6 when none is given, 0 when negative) plus ORVANE_LONGEST_FLOAT_TEXT for
 * e E f g G: "%f" of -DBL_MAX takes 311 + 6 characters.
 */
#ifndef LTEXT_H
#define LTEXT_H

#include <stdarg.h>
#include <stdint.h>

#include "module/orvane_api.h"

/* The longest integer text ("%#o" of 0xFFFFFFFF is "037777777777") and the longest
 * floating-point text without its places (309 digits before the point of the largest doubles,
 * a sign and the point; the exponent style needs 8, infinities and NaNs 4). */
#define ORVANE_LONGEST_INTEGER_TEXT 12
#define ORVANE_LONGEST_FLOAT_TEXT 311

#ifdef __cplusplus
extern "C" {
#endif
/* NOLINTBEGIN(readability-identifier-naming): the exported names. */

/* Text to double. Skips spaces and tabs, then an optional '-', an optional '+', digits, the
 * decimal point and digits, and an exponent ('e' or 'E', optional sign, digits). The decimal
 * point is '.' when forcePoint is nonzero, else the module's decimal separator (also '.').
 * Digits are accumulated in doubles and scaled factor by factor through a table of powers of
 * ten, so the result is not always the nearest double (0.3 gives 0.30000000000000004). With a
 * nonzero exponent the result is limited to +-3.4028234663852886e38 and the exponent counts
 * modulo 512; without one it is not limited, and a long run of digits can reach infinity.
 * A text without digits gives 0 (negative zero after a '-'). */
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

/* Formatted output into buffer, which must hold every character written and the terminator;
 * nothing is bounded. Returns the number of characters written before the terminator, or -1
 * when a directive does not end in a conversion character: the text written before that
 * directive is kept and terminated where it began.
 *
 * Directive: '%', flags '-' '+' ' ' '#' '$' in any order and number, then at most one '0', a
 * width (digits or '*'), a precision ('.' then digits or '*'; '.' alone gives none), at most
 * one 'l' (no effect), and one of the conversions % c s d u o x X e E f g G. Integer and
 * character arguments are 32 bits, floating-point ones doubles. Digits of a width or precision
 * wrap around modulo 2^32 as latoi reads them. The precision of an integer is the least number
 * of characters of sign, prefix, zeros and digits together; '0' makes it equal to the width.
 * The precision of 'c' is the least length of the character with trailing spaces; a precision
 * of 's' below the text's length cuts it and writes no fill, 0 writes it whole. A negative
 * '*' width asks for no fill (it does not left-justify); a '*' precision of -1 is none.
 * While a field is written its width and precision only count down and never wrap: a '*'
 * value near -2^31 charged with a sign or prefix still asks for no fill.
 *
 * Zero with a sign or prefix that takes all of its precision ('%+d', '% d', '%#x', '%#5x',
 * '%+.1d', '%+0d' of 0) still shows its '0' after the sign or prefix, and that digit counts
 * against the width: '+0', ' 0', '0x0', '  0x0'. A precision of 0 or below gives zero no
 * digit, with or without a sign ('%+.0d' of 0 is '+').
 *
 * A null address for 's' is written as the text "(null)", under the usual width and precision.
 *
 * e E f g G: the digits come from the library's own decimal arithmetic (16 significant digits
 * at most, then '0'; exponents have a sign and three digits). Beyond that:
 * - Rounding adds half a unit of the last digit shown, so a half rounds up ('%.0f' of 2.5
 *   gives '3', '%.2f' of 0.125 gives '0.13'), and the digits are then taken one at a time by
 *   truncation, subtracting each and multiplying the rest by ten in doubles. That subtraction
 *   can leave the rest just below the next digit, and then an exact half ends one unit low:
 *   '%.2f' of 0.375 gives '0.37' (0.375 + 0.005 scales to 3.8, but 3.8 - 3 is just below 0.8,
 *   so the second digit is 7).
 * - Infinities and NaNs write "inf", "-inf" or "nan" ("INF", "-INF", "NAN" for 'E' and
 *   'G'), with spaces to the width before them or, under '-', after them; precision and '#'
 *   are ignored.
 * - A fixed-style value whose scaling ends at exactly 10 (1e28, 9999999999.999998, ...) is
 *   written as the power of ten it stands for: '%.0f' of 1e28 gives 1 and 28 zeros.
 * - A negative precision is laid out as precision 0: '%.*e' and '%.*g' with -2 of 1234.5 give
 *   '1e+003', '%.*f' gives '1235'. '%.0g' takes the exponent form for zero and for values
 *   that round to 1 or more at one digit, with that one digit: '5e+000', '0e+000'.
 * - In the general style a negative precision also chooses the form as precision 0 does: the
 *   exponent form for zero, for values that round to 1 or more at one digit and for values
 *   below 0.0001 at one digit ('%.*g' with -2 of 5 gives '5e+000', of 0.00005 '5e-005'); the
 *   fixed form with no decimal place for the rest (of 0.5 it gives '1', of 0.05 '0').
 *
 * The text of an 's' directive may lie in buffer itself, starting exactly at the position the
 * directive writes to, when no fill goes before it: "%s\n%s" with buffer as first argument
 * appends a line to the text already there. */
ORVANE_API int32_t ORVANE_CDECL lsprintf(char* buffer, const char* format, ...);
ORVANE_API int32_t ORVANE_STDCALL lvsprintf(char* buffer, const char* format, va_list arguments);

/* Formatted input: reads fields out of input as format directs and stores each through the next
 * destination. Directives: '%', optional '*' (read, not stored), optional width, optional '$'
 * ('.' is the decimal point), optional 'l' (float field stored as double) or 'h' (ignored), then
 * the conversion: d u o x (32-bit integers, no '+', no prefix), e f g E G (float, double with
 * 'l'), s, c, [set] (no ranges; '^' negates), %. Format white space skips input white space
 * (0x09-0x0D, space); other literals that do not match are skipped in the format only, the
 * input staying where it is: 'b1' with 'a%d' gives 0, since the 'd' field then meets 'b' and
 * stores nothing (an integer field stores nothing without a digit). Returns the number of fields
 * stored, or -1 when the input ends before the first one. lsscanf hands its variable arguments
 * to lvsscanf. Nothing tests the destinations: an 's' or '[' destination holds the width plus
 * one bytes (65536 without a width), a 'c' destination the width (1 without one). */
ORVANE_API int32_t ORVANE_CDECL lsscanf(const char* input, const char* format, ...);
ORVANE_API int32_t ORVANE_STDCALL lvsscanf(const char* input, const char* format, va_list args);

/* NOLINTEND(readability-identifier-naming) */
#ifdef __cplusplus
}
#endif

#endif
