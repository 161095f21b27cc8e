// The fuzz targets stand in for the host, which exports the profile directory text that the
// library puts into the shared data folder's path.
extern "C" {
__attribute__((visibility("default"))) char GszDefProfileDir[] = "\\OrvaneFuzzHost\\";
}
