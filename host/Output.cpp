/*
 * Writes each line to the stream, flushed at once, and to the capture buffer.
 */
#include "host/Output.h"

namespace hostapp {

void TOutput::Line(const std::string& text)
{
    FOut << text << '\n';
    FOut.flush();
    FCaptured += text;
    FCaptured += '\n';
}

} // namespace hostapp
