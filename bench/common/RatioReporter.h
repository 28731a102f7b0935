#pragma once
// A Google Benchmark reporter for benchmarks that print ratios of their own runs: it prints the
// usual table and keeps each benchmark's time per iteration (real time, in the unit the benchmark
// reports), leaving out aggregates and runs that failed.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration && !run.error_occurred)
        Times[run.benchmark_name()] = run.GetAdjustedRealTime();
  }
  std::map<std::string, double> Times;
};
