// How many threads each cadhost reads its drawing with. When every core the batch
// run may use already runs a drawing, cadhost's parse thread finds no idle core and
// costs more processor time than it saves: cadbatch then asks for one read thread
// (cadhost --read-threads 1); with cores to spare it leaves cadhost's default.
#pragma once
#include <cstddef>
#include <string>

namespace cadbatch {

// The value of cadhost's --read-threads for a run of `jobs` processes at once (the
// least of --jobs and the drawings to run) on `cores` cores, or empty for cadhost's
// default. CADBATCH_READ_THREADS=0 or 1 in the environment chooses instead (the
// benchmark measures both ways with it).
std::string readThreadsFor(size_t jobs, size_t cores);

}  // namespace cadbatch
