// What this host gives the library: the profile directory text it exports.
#ifndef ORVANE_TOOL_HOST_H
#define ORVANE_TOOL_HOST_H

// Declared as main.cpp defines it: exported on Windows, where a redeclaration may not add the
// attribute.
// NOLINTBEGIN(readability-identifier-naming): the name hosts export.
#ifdef _WIN32
extern "C" __declspec(dllexport) char GszDefProfileDir[];
#else
extern "C" char GszDefProfileDir[];
#endif
// NOLINTEND(readability-identifier-naming)

#endif
