# What a release says about itself, in one place: the version resource of the Windows modules,
# the pkg-config file and the packages take these, and the version is the project's.
set(ORVANE_SUMMARY "Device-information files and text conversion for instrument-control hosts")
set(ORVANE_COPYRIGHT "Copyright (c) 2026 The orvane developers")
set(ORVANE_LICENSE MIT)
