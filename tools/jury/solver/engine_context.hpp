// What an exact engine is given beside its piece (EngineContext), and what
// it returns (PieceResult).
#pragma once

#include "deadline.hpp"
#include "reductions.hpp"
#include "solver_config.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace jury {

struct PieceResult {
    bool proven = false;
    // The best cover found, in local numbers, ascending; when proven, a
    // minimum one. nullopt when the solver found none to show.
    std::optional<std::vector<int>> cover;
    std::int64_t lowerBound = 0;
    std::int64_t upperBound = 0;
    bool cbcTurn = false;  // branch and reduce gave CBC a turn on part of it
    // When the search stopped at the memory limit rather than the
    // deadline: the moment it did (Deadline::now()).
    std::optional<Deadline::Clock::time_point> memoryStopAt;
};

// What every engine is given beside the piece.
struct EngineContext {
    explicit EngineContext(Deadline stopBy) : deadline(stopBy) {}

    // The engine returns by this moment, whatever it has.
    Deadline deadline;
    bool verbose = false;  // the libraries' own logs on standard output
    SolverConfig config;   // the engines' tuning
    // The most memory the whole solve may take (SolveOptions); an engine
    // whose search grows with its depth stops there as at the deadline.
    std::size_t memoryBytes = std::numeric_limits<std::size_t>::max();
    // Whether branch and reduce hands a piece whose search stalls to CBC
    // in turns (auto's portfolio).
    bool cbcTurns = false;
    // A cover known before the search (local numbers, ascending), from the
    // local search: an engine may prune with its weight, and reports it when
    // it finds nothing lighter.
    std::optional<std::vector<int>> incumbent;
    // Told of each better bound of the piece as the search finds it; may be
    // empty.
    std::function<void(std::int64_t lower, std::int64_t upper)> onBounds;
    // Called now and then while the search runs, for a progress display;
    // may be empty.
    std::function<void()> onTick;

    [[nodiscard]] std::int64_t incumbentWeight(const Subgraph& piece) const
    {
        return incumbent ? coverWeight(piece, *incumbent) : piece.totalWeight();
    }
    void report(std::int64_t lower, std::int64_t upper) const
    {
        if (onBounds)
            onBounds(lower, upper);
    }
    void tick() const
    {
        if (onTick)
            onTick();
    }
};

}  // namespace jury
