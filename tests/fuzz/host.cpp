// The fuzz targets stand in for the host, which exports the profile directory text that the
// library puts into the shared data folder's path.
#include "module/orvane_api.h"

ORVANE_DEFINE_PROFILE_DIR("\\OrvaneFuzzHost\\");
