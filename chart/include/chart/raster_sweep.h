#pragma once

#include "chart/raster_surface.h"
#include "chart/sweep_kernel.h"
#include "chart/sweeps.h"

#include <mutex>
#include <string>

namespace lchp {

// How a sweep into a raster surface is computed: the instruction set and how many threads share
// the walk. Every choice draws the same picture.
struct SweepPlan {
    kernel::Isa isa = kernel::BestIsa();
    unsigned threads = 1;
};

// The plan for this machine: its widest instruction set, one thread per core.
SweepPlan MachinePlan();

// The amplitude and phase sweeps of sweeps.h into a raster surface, computed in blocks of points
// on the plan's threads. Every swept point is computed; a point is drawn unless it falls in the
// pixel of the point before it, since drawing the same pixel again in the same colour changes
// nothing. surfaceLock, when given, is held while pixels are written. cellsText is the selector's
// text as taken before the sweep: since it cannot change while the sweep runs, its cell count is
// read once.
void RasterAmplitudeSweep(FilterState& state, RasterSurface& surface, const std::string& cellsText,
                          SweepProgress* progress, std::mutex* surfaceLock, const SweepPlan& plan);
void RasterPhaseSweep(const FilterState& state, RasterSurface& surface, SweepProgress* progress,
                      std::mutex* surfaceLock, const SweepPlan& plan);

} // namespace lchp
