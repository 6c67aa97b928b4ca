// The tour `make run` shows: the text of host/tour.kadref, built in.
#pragma once

namespace hostapp {

extern const char* const kTourScript;
// The folder of host/tour.kadref (what $SCRIPTDIR names in the tour).
extern const char* const kTourFolder;

} // namespace hostapp
