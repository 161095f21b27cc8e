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

/* Every host defines the text GszDefProfileDir that the library reads: the host's profile
 * directory, beginning and ending with a backslash, exported by the executable. This macro
 * writes that definition, once at file scope of one source of the host, in C or C++, for
 * Linux and for Windows:
 *
 *     ORVANE_DEFINE_PROFILE_DIR("\\MyHost\\");
 *
 * A declaration with C linkage and the export attribute comes first, so that the definition
 * itself needs neither (an initialised extern "C" declaration on one line draws a warning). */
#if defined(_WIN32)
#define ORVANE_HOST_EXPORT __declspec(dllexport)
#else
#define ORVANE_HOST_EXPORT __attribute__((visibility("default")))
#endif
#if defined(__cplusplus)
#define ORVANE_HOST_EXTERN extern "C"
#else
#define ORVANE_HOST_EXTERN extern
#endif
/* NOLINTBEGIN(readability-identifier-naming): the name hosts have always exported. */
#define ORVANE_DEFINE_PROFILE_DIR(text)                                                            \
    ORVANE_HOST_EXTERN ORVANE_HOST_EXPORT char GszDefProfileDir[];                                 \
    ORVANE_HOST_EXPORT char GszDefProfileDir[] = text
/* NOLINTEND(readability-identifier-naming) */

#endif
