/*
 * Device information access: queries and writes of one device-information file (an INI file
 * per instrument model), and the listing and lookup of those files in the shared data folder.
 *
 * Every function takes the file's path first (except the lookup by identifier), writes its
 * results through out-parameters and returns a status: 0 for success. Absent values are not
 * errors: each query has a fixed default. The functions have C++ linkage, so their exported
 * names carry the platform's type decoration; this header is for C++ only.
 *
 * Statuses, function by function:
 * - OrvaneDeviceName, OrvaneType, OrvaneNumberIRanges, OrvaneMaxCurrent, OrvaneMaxVoltage,
 *   OrvaneMaxFreq, OrvaneMessage, OrvaneValue, OrvaneNumericValue: always ORVANE_OK, also for
 *   a missing file, section or key (the default stands in) and for a file that cannot be read.
 * - OrvaneSetValue: ORVANE_OK when the write was stored; otherwise ORVANE_WIN32_STATUS | the
 *   platform's error code: ORVANE_INVALID_ARGUMENT (a text the file could not hold as one key
 *   line), ORVANE_FILE_NOT_FOUND, ORVANE_PATH_NOT_FOUND, ORVANE_ACCESS_DENIED,
 *   ORVANE_FILE_IN_USE, ORVANE_PATH_TOO_LONG, ORVANE_DISK_FULL, ORVANE_FILE_TOO_LARGE or
 *   another error code (such as 0x8007001F for a failed read or write of the disk). The file is
 *   then as it was, except after a disk error in the middle of a rewrite in place (see
 *   OrvaneSetValue).
 * - ReadOrvaneDirectory: ORVANE_OK, also when the folder is missing or nothing matches; or,
 *   for the shared data folder only, the failure code of the application-data folder query,
 *   passed on unchanged (an HRESULT: 0x80070000 | the Windows error, such as 0x80070005 when
 *   the folder cannot be created).
 * - OrvanePath: ORVANE_OK, ORVANE_NOT_FOUND, the failure code of that folder query, or
 *   ORVANE_OUT_OF_MEMORY.
 *
 * Threads: the functions keep no state between calls and share none, so any thread may call
 * any of them at any time, also at once. Simultaneous reads and writes of one file are as
 * consistent as the platform's profile functions make them; on Linux a read sees the old or
 * the new file, never a mixture (but for a rewrite in place without a journal, see
 * OrvaneSetValue), and writers of one file, in threads or processes, take turns.
 *
 * A path without a folder ("device.ini") names a file in the Windows folder on Windows, as
 * the platform's profile functions look there; the Linux library looks in the current
 * directory.
 *
 * What a host must do: define the text GszDefProfileDir with C linkage and export it from its
 * executable (ORVANE_DEFINE_PROFILE_DIR in module/orvane_api.h writes that definition). It names
 * the host's profile directory, begins and ends with a backslash ("\MyHost\"), and the shared
 * data folder is the common application-data folder, this text and "Orvane\". On Windows the
 * DLL imports the text from the module mireth.exe, so the host executable is named mireth.exe:
 * a process whose executable has another name cannot load the DLL (Windows refuses it, as the
 * import cannot be resolved; under Wine the process ends at once with exit status 53 and no
 * message). On Linux the executable exports the text (ENABLE_EXPORTS in CMake, or -rdynamic);
 * a program that does not define it cannot load the library.
 *
 * Encodings: paths, section and key names, values and messages are bytes of the system's ANSI
 * code page (Windows-1252 on Western European systems), passed through as they are: nothing is
 * converted to or from UTF-8 or UTF-16, and the Linux library hands path bytes to the file
 * system unchanged.
 */
#ifndef DEVICE_INFO_H
#define DEVICE_INFO_H

#ifndef __cplusplus
#error "device_info.h declares C++ functions (decorated exported names): include it from C++"
#endif

#include <stdint.h>

#include "module/orvane_api.h"

/* The platform's DWORD. */
#if defined(_WIN32)
typedef unsigned long OrvaneStatus;
#else
typedef uint32_t OrvaneStatus;
#endif

/* Statuses besides the failure codes of the folder query, which are passed on unchanged. */
#define ORVANE_OK 0u
#define ORVANE_NOT_FOUND 2u
/* The scratch list of OrvanePath could not be obtained (the platform's E_OUTOFMEMORY). */
#define ORVANE_OUT_OF_MEMORY 0x8007000Eu

/* Statuses of a refused or failed OrvaneSetValue: ORVANE_WIN32_STATUS | the platform's error
 * code (its HRESULT form), the same on both builds for the same cause. Nothing was written
 * (for the one exception, see OrvaneSetValue). */
#define ORVANE_WIN32_STATUS 0x80070000u
/* Refused before any file was touched: a null or empty path, a null section, a CR or LF in the
 * section, key or value, or a key that would read as something else (one holding '=', or one
 * that begins with '[' in a line that holds a ']'). */
#define ORVANE_INVALID_ARGUMENT 0x80070057u
/* On Linux: the path is a link to a file that does not exist (no file is created through
 * it). */
#define ORVANE_FILE_NOT_FOUND 0x80070002u
/* The folder of the file does not exist (no file is created). */
#define ORVANE_PATH_NOT_FOUND 0x80070003u
/* The file may not be written: it is read-only or a folder, or the caller lacks the right; on
 * Linux also a link on the way that neither the caller nor the owner of its folder owns, or a
 * rewrite in place that a killed writer of another user left to its journal, which the caller
 * may not read (that user's next write completes it). */
#define ORVANE_ACCESS_DENIED 0x80070005u
/* The file is in use: another writer held its lock, or (on Windows) another program kept it
 * open without sharing it, for longer than a write waits (seconds). On Linux a reader's lock
 * never holds a write back, except where no lock file can be made beside the file (a folder
 * the writer may create nothing in), as writers then lock the file itself. */
#define ORVANE_FILE_IN_USE 0x80070020u
/* The path, or the temporary file beside it, exceeds the platform's path length. */
#define ORVANE_PATH_TOO_LONG 0x800700CEu
/* The disk is full. */
#define ORVANE_DISK_FULL 0x80070070u
/* The file is larger than ORVANE_DEVICE_FILE_MAX_BYTES, so it is no device file, or the write
 * could take it beyond that (its size, the lengths of the section, key and value and 9 bytes for
 * the brackets, '=' and line ends exceed it), after which it would read as missing; refused
 * before anything is written. */
#define ORVANE_FILE_TOO_LARGE 0x800700DFu

/* Largest file that is a device file: 1 MiB. Device files hold a few KB, and a message of
 * ORVANE_MESSAGE_MAX_LINES lines of 255 characters still fits. A larger file, such as one that
 * anyone may drop into the shared data folder, is not read: the queries answer their defaults as
 * for a missing file, OrvanePath passes it by (also for the identifier -1), and OrvaneSetValue
 * refuses it, and any write that could take a file beyond the bound, with ORVANE_FILE_TOO_LARGE
 * before anything is written. So no call costs time or memory by a file's apparent size (a
 * sparse file of 16 GiB takes no space). The Linux reader checks the size of the file it has
 * open; on Windows each query first asks the file's size of the system (its metadata; nothing
 * of the file is read), as the platform's reader reads a whole file at once, so there a file
 * that grows between the two is read as it then is. */
#define ORVANE_DEVICE_FILE_MAX_BYTES 1048576u

/* Entries of a listed path: at most 260 characters and a terminator. */
#define ORVANE_PATH_CAPACITY 261
/* Files that OrvanePath examines at most: the first this many of its listing. */
#define ORVANE_LOOKUP_ENTRIES 1000

/* Most lines that OrvaneMessage joins: a count read from the file above this is taken as this
 * many, so the joined text never exceeds ORVANE_MESSAGE_MAX_LINES * 256 bytes. */
#define ORVANE_MESSAGE_MAX_LINES 1000
/* Bytes that always hold a joined message with its terminator: 1000 lines of 255 characters,
 * the line feeds between them and the terminator. */
#define ORVANE_MESSAGE_MAX_BYTES (ORVANE_MESSAGE_MAX_LINES * 256)
/* Longest message name: the name followed by "StringCount" must fit a 128-byte work buffer.
 * A longer name yields the empty text and reads nothing. */
#define ORVANE_MESSAGE_NAME_MAX 116

/* "DeviceName" of "DeviceInfo", at most 127 characters; "Unknown" when absent.
 * name holds at least 128 bytes. */
ORVANE_API OrvaneStatus OrvaneDeviceName(const char* path, char* name);
/* Integer "Type" of "DeviceInfo"; 0 when absent. */
ORVANE_API OrvaneStatus OrvaneType(const char* path, int32_t* type);
/* Integer "NumIRanges" of "DeviceInfo"; 0 when absent. */
ORVANE_API OrvaneStatus OrvaneNumberIRanges(const char* path, int32_t* count);
/* Number "MaxCurrent" of "DeviceInfo" (at most 15 characters read), 0.0 when absent. */
ORVANE_API OrvaneStatus OrvaneMaxCurrent(const char* path, float* current);
/* Number "MaxVoltage" of "DeviceInfo" (at most 15 characters read), 0.0 when absent. */
ORVANE_API OrvaneStatus OrvaneMaxVoltage(const char* path, float* voltage);
/* Number "RangeMaxFreq" of the section "IRange<range>", 0.0 when absent. */
ORVANE_API OrvaneStatus OrvaneMaxFreq(const char* path, int32_t range, float* frequency);
/* The lines <name>String0 .. <name>String<count-1> of "DeviceStrings" joined by line feeds,
 * count being the integer <name>StringCount (at most ORVANE_MESSAGE_MAX_LINES lines; each line
 * at most 255 characters; an absent line is an empty one). text receives the empty text
 * first, whatever follows. A name longer than ORVANE_MESSAGE_NAME_MAX yields the empty text.
 *
 * Sizing text: the count comes from the file, so a caller that does not know the file gives
 * ORVANE_MESSAGE_MAX_BYTES, which always suffices. A caller may read the count first instead:
 * OrvaneValue(path, "DeviceStrings", "<name>StringCount", "0", value) gives its text; when
 * that is plain decimal digits, count * 256 bytes (1 for a count of 0) hold the message, and
 * a count above ORVANE_MESSAGE_MAX_LINES counts as that many. Any other form of the count
 * ("0x10", "+5") is read as the platform reads integers: give the bound then. */
ORVANE_API OrvaneStatus OrvaneMessage(const char* path, const char* name, char* text);
/* Text of any key, at most 255 characters; defaultText (cut the same way) when absent.
 * value holds at least 256 bytes. A null key gives the section's key names, a null section
 * the file's section names, as the platform lists them: each name followed by a NUL and the
 * list by one more, cut to the 256 bytes. */
ORVANE_API OrvaneStatus OrvaneValue(const char* path, const char* section, const char* key,
                                    const char* defaultText, char* value);
/* Number of any key, read like MaxCurrent, with defaultText in place of "0.0". */
ORVANE_API OrvaneStatus OrvaneNumericValue(const char* path, const char* section, const char* key,
                                           const char* defaultText, float* value);
/* Stores value as the key's text (a null value deletes the key, a null key the section) by a
 * lossless edit of the file: an existing key's line changes, a missing key or section is
 * added, and a missing file is created when its folder exists; every other byte stays. Returns
 * 0 when the write was stored (also when it changed nothing), else one of the statuses of
 * ORVANE_WIN32_STATUS above or another error code in that form: nothing was written then.
 * One exception: where a file is rewritten in place. Both builds do that through a journal
 * where a replacing file could not keep the file's links (and on Linux its owner or access
 * list): a failure in the middle leaves the journal, which readers read the file through (on
 * Linux) and the next write completes. Where the folder takes no new file, nowhere is left for
 * a journal, and the file is still written in place, as the platform's own writer would, rather
 * than refused: a failure, a crash or a power loss in the middle can leave the file cut or
 * mixed after the first changed line (the bytes before it never change), and on Linux a reader
 * at that moment can see such a mix. The space is reserved first, so a full disk does not. */
ORVANE_API OrvaneStatus OrvaneSetValue(const char* path, const char* section, const char* key,
                                       const char* value);

/* Lists the full path of every name in a folder that matches a pattern, in the order of the
 * platform's file search (directories included, nothing sorted or filtered).
 *
 * folder: used verbatim, so it ends with a backslash; the empty text (or NULL) selects the
 * shared data folder: the common application-data folder, then the host's GszDefProfileDir,
 * then "Orvane\". pattern: used verbatim with the platform's wildcards ('*', '?', which also
 * matches nothing before a dot or at the end, and the DOS wildcards '<', '>' and '"', on
 * Linux too); the empty text (or NULL) selects "NRX7070 QX*". Entry i of the list begins i * stride
 * bytes after *list (read for every entry, never changed) and receives the folder followed by the
 * matched name and a terminator; nothing else of the list is written. count: on entry the capacity,
 * on return the number of entries filled.
 *
 * Returns 0, also when the folder is missing or nothing matches (count 0), or the failure code
 * of the common application-data folder query, passed on unchanged with count and the list
 * untouched. Beyond what the caller must respect:
 * - a capacity below 1 lists nothing and sets count to 0;
 * - a path longer than 260 characters, or that does not fit the stride with its terminator,
 *   is skipped: it takes no entry and is never cut;
 * - a folder, shared data folder or search text (folder followed by pattern) beyond 260
 *   characters lists nothing and sets count to 0, with the status 0. */
ORVANE_API OrvaneStatus ReadOrvaneDirectory(const char* folder, const char* pattern, char** list,
                                            int32_t stride, int32_t* count);

/* Finds the device-information file whose integer "DeviceID" of "DeviceInfo" equals
 * identifier: the first of the first ORVANE_LOOKUP_ENTRIES files that ReadOrvaneDirectory
 * lists in the shared data folder with the default pattern, a file without the key counting
 * as -1. path (at least 261 bytes) receives its full path.
 *
 * Returns 0 when a file matched; ORVANE_NOT_FOUND when none did; the failure code of the
 * folder query when it failed, before any file is read; ORVANE_OUT_OF_MEMORY when the scratch
 * list of ORVANE_LOOKUP_ENTRIES * ORVANE_PATH_CAPACITY bytes could not be obtained. path is
 * written only on success. */
ORVANE_API OrvaneStatus OrvanePath(int32_t identifier, char* path);

#endif
