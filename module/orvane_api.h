/* Export and calling-convention macros shared by the library's public headers. */
#ifndef ORVANE_API_H
#define ORVANE_API_H

#if defined(_WIN32)
/* The DLL's export table comes from its module-definition file, so the library itself needs no
 * attribute; hosts import through the import library, except a program linked with the static
 * library, which defines ORVANE_STATIC. */
#if defined(ORVANE_BUILD) || defined(ORVANE_STATIC)
#define ORVANE_API
#else
#define ORVANE_API __declspec(dllimport)
#endif
#else
#define ORVANE_API __attribute__((visibility("default")))
#endif

/* On 32-bit Windows some text functions remove their own arguments (stdcall) and the others
 * leave that to the caller (cdecl); elsewhere there is only one convention. */
#if defined(_WIN32) && (defined(__i386__) || defined(_M_IX86))
#define ORVANE_STDCALL __stdcall
#define ORVANE_CDECL __cdecl
#else
#define ORVANE_STDCALL
#define ORVANE_CDECL
#endif

#endif
