// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The picture writer of brekka-calc graph, kept in a module of its own: loading Qt
// takes longer than a whole calculation, so brekka-calc loads it only when a
// picture is asked for.
#include "graphs/geometry/GraphFileFormat.h"
#include "graphs/geometry/GraphPlan.h"

// The name the module is installed under, and the entry point it exports. The
// entry's name changes with its arguments, so that a module of another version
// is refused rather than called wrongly.
#define BREKKA_GRAPH_IMAGE_MODULE "brekka-graph-image.so"
#define BREKKA_GRAPH_IMAGE_ENTRY "BrekkaWriteGraphFile"

extern "C" {
// Draws `plan` into the picture file `image` as `output` says. Returns 0, or 1
// after a message on standard error when the picture could not be written.
using BrekkaWriteGraphFileFn = int (*)(const brekka::GraphPlan* plan, const char* image,
                                       const brekka::GraphOutput* output, int argc, char** argv);
}
