/*
 * Builds the argument list, output files and time limit of the two kinds of cadhost child; nothing
 * is started here, the caller hands the ChildRun to a pool. Both kinds name their output files
 * after the drawing's result path, so the two runs of one drawing share a transcript and a
 * standard error file.
 */
#include "cadbatch/cadhost_command.h"

#include "cadbatch/run_files.h"

namespace cadbatch {

ChildRun drawingRun(const Options& options, const std::string& cadhost,
                    const std::string& readThreads, const Drawing& drawing) {
  ChildRun run;
  run.argv = {cadhost, "--drawing", drawing.input};
  for (const std::string& module : options.loads)
    run.argv.insert(run.argv.end(), {"--load", module});
  // A census changes nothing: it gets an empty script here and no --save below.
  run.argv.insert(run.argv.end(), {"--script", options.census ? "/dev/null" : options.script});
  for (const std::string& set : options.sets) run.argv.insert(run.argv.end(), {"--set", set});
  for (const std::string& fault : options.faults)
    run.argv.insert(run.argv.end(), {"--fault", fault});
  if (!options.census) run.argv.insert(run.argv.end(), {"--save", drawing.result});
  run.argv.insert(run.argv.end(), {"--proxy-census", drawing.result + kCensus});
  if (options.pictures)
    run.argv.insert(run.argv.end(), {"--svg-read", drawing.result + kBeforePicture, "--svg",
                                     drawing.result + kAfterPicture});
  if (!options.lenientScript) run.argv.push_back("--strict-script");
  if (!readThreads.empty()) run.argv.insert(run.argv.end(), {"--read-threads", readThreads});
  run.stdoutPath = drawing.result + kTranscript;
  run.stderrPath = drawing.result + kStderr;
  run.timeout = options.timeout;
  return run;
}

ChildRun copyRun(const Options& options, const std::string& cadhost, const std::string& readThreads,
                 const Drawing& drawing) {
  ChildRun run;
  // The result is now the drawing read and the input the file saved, the other way round from
  // drawingRun().
  run.argv = {cadhost,     "--drawing", drawing.result, "--script",
              "/dev/null", "--save",    drawing.input};
  if (!readThreads.empty()) run.argv.insert(run.argv.end(), {"--read-threads", readThreads});
  run.stdoutPath = drawing.result + kTranscript;
  run.stderrPath = drawing.result + kStderr;
  // Keeps what the first run wrote; BatchRun finds the copy's errors by the length the file had
  // before.
  run.append = true;
  run.timeout = options.timeout;
  return run;
}

}  // namespace cadbatch
