// What this host gives the library: the profile directory text it exports.
#ifndef ORVANE_TOOL_HOST_H
#define ORVANE_TOOL_HOST_H

extern "C" char GszDefProfileDir[];

#endif
