// The solver's tuning: which engine auto gives a piece, how the time is
// shared between engines and searches, and how long each local search
// keeps going. Every value can be set for one run (vc-jury's
// --solver-option KEY=VALUE and --solver-config FILE) to try another
// without a rebuild; the defaults are the ones the benchmark results in
// tools/jury/bench-results/ were measured with (solver-2027-01-05.md).
// What is a fact rather than a choice (a bitset's size, the memory a
// search node holds) stays with the code that needs it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace jury {

// Which engine auto picks for a piece the reductions left: the dense engine
// from denseMinDensity on, on a piece of at most denseMaxSparseVertices, on
// one of at most denseMaxMeanDegreeVertices whose mean degree is at least
// denseMinMeanDegree, and with weights that differ on one of at most
// denseMaxWeightedVertices; branch and reduce on every other.
struct AutoChoiceConfig {
    double denseMinDensity = 0.1;            // the complement's cliques stay small enough for the bitsets
    int denseMaxSparseVertices = 150;        // both engines take milliseconds up to here
    double denseMinMeanDegree = 8.0;         // branch and reduce's bounds weaken from here
    int denseMaxMeanDegreeVertices = 300;    // past this the dense engine's complement grows too large
    int denseMaxWeightedVertices = 350;      // class tests make the dense engine faster with weights
};

// A dense piece over denseMaxSparseVertices is given in turns: the dense
// engine, then Cliquer, then both by turns each twice as long as the one
// before; each turn at most a share of the time left, the last the rest.
struct TurnConfig {
    double denseFirstSeconds = 0.25;  // most dense pieces end within it
    double cliquerSeconds = 1.5;      // Cliquer proves PACE's vc-exact_111 within it
    double firstShare = 0.1;          // the first two turns leave most of a short limit
    double laterShare = 0.5;          // a later turn leaves the other engine as long a turn
};

// The first cover of a piece by local search, before its engine.
struct FirstCoverConfig {
    double share = 0.05;           // of the time left
    double denseSeconds = 0.05;    // the dense engine finds heavy sets itself
    double sparseSeconds = 0.25;   // the cover is what stands when a sparse engine is cut short
    int patiencePerVertex = 20;    // rounds a vertex in a row without a heavier set before it ends
    int leastPatience = 2000;      // on small pieces
};

// Branch and reduce (branch_reduce.hpp).
struct BranchConfig {
    int changedReach = 1;                  // two steps made the search slower on random graphs
    int funnelSize = 1000;                 // the funnel rule slows the search on smaller graphs
    std::int64_t cliqueBoundBudget = 8;    // neighbour lists read per edge by the clique bound
    double firstSetsShare = 0.1;           // of the time limit for the first sets' local searches
    double firstSetsSeconds = 2.0;         // they find most of their gain within a fraction of it
    int shortSwapRounds = 1;               // rounds a vertex of the swap search before the edge search
    std::int64_t edgeSearchGap = 33;       // the edge search runs when the set is within 1/gap of the bound
    double edgeSearchShare = 0.25;         // of the first sets' time for the edge search
    double partitionSearchSeconds = 5.0;   // the partition search proves formulas within it
    double partitionSearchShare = 0.1;     // of the time left for the partition search
    double stretchSeconds = 1.0;           // the search's first stretch before CBC's turn
};

// CBC's turns within branch and reduce (auto's portfolio).
struct CbcTurnConfig {
    std::int64_t gap = 100;                  // a set within 1/gap of its bound gets a first turn
    double firstSearchSeconds = 0.25;        // the search first, which proves encoded formulas sooner
    double seconds = 1.0;                    // CBC's first turn, which proves vc-exact_101
    double share = 0.05;                     // of the time left for that turn
    double stretchRatio = 0.5;               // a turn's length to the stretch before it
    double stretchRatioEqualWeights = 0.25;  // with equal weights branch and reduce proves more
    double stretchShare = 0.5;               // of the time left for a later turn
    double closerShare = 0.75;               // once CBC closes the gap faster than the search
};

// The dense engine (dense_engine.cpp).
struct DenseConfig {
    double reasonMaxDensityEqualWeights = 0.17;  // denser, the class tests cost more than they save
    double reasonMaxDensityWeighted = 0.115;     // the same with weights that differ
};

// The weighted reductions (weighted_kernel.hpp).
struct KernelConfig {
    int pairRuleDegree = 12;     // rules over neighbour pairs cost more than they find past it
    int dominationDegree = 64;   // domination compares whole neighbourhoods
};

// The swap search (swap_search.hpp): rounds in a row without a heavier set,
// per vertex, before it gives up.
struct SwapSearchConfig {
    int patience = 10;                  // a longer search found nothing heavier with weights
    int patienceEqualWeights = 100;     // meets the clique bound on vc-exact_151
};

// The edge-weight search (edge_weight_search.hpp).
struct EdgeSearchConfig {
    double forgetMeanPerVertex = 0.5;           // NuMVC's gamma: mean edge weight per vertex
    double forgetShare = 0.3;                   // NuMVC's rho: what an edge's weight keeps
    std::int64_t scanWholeCover = 16384;        // covers up to this size are scanned whole
    int samples = 64;                           // members sampled from a larger cover
    std::int64_t patiencePerVertex = 1000;      // 100 ended one short on encoded formulas
    std::int64_t leastPatience = 10000;         // on small pieces
};

// The partition search (partition_search.hpp).
struct PartitionSearchConfig {
    std::int64_t stepsPerVertex = 10000;    // four times the most any seed took on vc-exact_191
    std::int64_t leastSteps = 1000000;      // on small pieces
    int noisePercent = 20;                  // fewest steps on vc-exact_131 and 191 with tenure 25
    std::int64_t tenure = 25;               // steps a vertex stays out after its clique moved
};

struct SolverConfig {
    AutoChoiceConfig autoChoice;
    TurnConfig turns;
    FirstCoverConfig firstCover;
    BranchConfig branch;
    CbcTurnConfig cbcTurn;
    DenseConfig dense;
    KernelConfig kernel;
    SwapSearchConfig swapSearch;
    EdgeSearchConfig edgeSearch;
    PartitionSearchConfig partitionSearch;
};

// One key of the configuration: its name ("branch.funnel-size"), its
// default as written, and what it sets.
struct SolverConfigKey {
    std::string name;
    std::string defaultValue;
    std::string help;
};
std::vector<SolverConfigKey> solverConfigKeys();

// Sets key to value: nullopt when done, else why not ("unknown solver
// option \"x\"", "branch.funnel-size: a whole number of at least 0, not
// \"-1\"").
std::optional<std::string> setSolverOption(SolverConfig& config, std::string_view key, std::string_view value);
// The same for "KEY=VALUE".
std::optional<std::string> setSolverOption(SolverConfig& config, std::string_view assignment);
// Every line of a configuration file: "key value", blank lines and lines
// from '#' on skipped. nullopt when done, else the first fault with its
// line number.
std::optional<std::string> readSolverConfig(SolverConfig& config, std::string_view text);

}  // namespace jury
