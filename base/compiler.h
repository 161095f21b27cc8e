// Compiler hints for hot code, shared by the text functions and the platform layer; without
// GCC's or clang's extensions they do nothing.
#ifndef ORVANE_BASE_COMPILER_H
#define ORVANE_BASE_COMPILER_H

// For helpers called from one place each inside a hot loop: inlined there, the loop's cursor
// stays in a register instead of going through memory around every call.
#if defined(__GNUC__)
#define ORVANE_ALWAYS_INLINE inline __attribute__((always_inline))
#else
#define ORVANE_ALWAYS_INLINE inline
#endif

// A condition that is rarely true: the code it guards goes off the straight path.
#if defined(__GNUC__)
#define ORVANE_UNLIKELY(condition) __builtin_expect(!!(condition), 0)
#else
#define ORVANE_UNLIKELY(condition) (condition)
#endif

#endif
