// The tour `make run` shows: the text of host/tour.kadref, built in.
#pragma once

namespace hostapp {

extern const char* const kTourScript;

} // namespace hostapp
