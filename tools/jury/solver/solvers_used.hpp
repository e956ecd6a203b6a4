// Which engines settled an instance, and the one table of their names:
// make and package print a name from it, the manifest reads it back with
// it, so that every name the tool can write is a name it reads.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace jury {

// What settled the instance: the reductions alone, or the solvers they
// left pieces to.
struct SolversUsed {
    bool cliquer = false;
    bool cbc = false;
    bool dense = false;
    bool branch = false;  // branch and reduce

    friend bool operator==(const SolversUsed&, const SolversUsed&) = default;
};

// Every combination's name, indexed by dense + 2 cliquer + 4 cbc + 8
// branch: "reductions" for none, else the engines joined by "+" in the
// order dense, cliquer, cbc, branch.
inline constexpr std::array<std::string_view, 16> kSolverNames = {
    "reductions", "dense",         "cliquer",          "dense+cliquer",
    "cbc",        "dense+cbc",     "cliquer+cbc",      "dense+cliquer+cbc",
    "branch",     "dense+branch",  "cliquer+branch",   "dense+cliquer+branch",
    "cbc+branch", "dense+cbc+branch", "cliquer+cbc+branch", "dense+cliquer+cbc+branch"};

constexpr std::size_t solverIndex(SolversUsed used)
{
    return (used.dense ? 1U : 0U) | (used.cliquer ? 2U : 0U) | (used.cbc ? 4U : 0U) | (used.branch ? 8U : 0U);
}

constexpr SolversUsed solversOfIndex(std::size_t index)
{
    return {(index & 2U) != 0, (index & 4U) != 0, (index & 1U) != 0, (index & 8U) != 0};
}

constexpr std::string_view solverName(SolversUsed used) { return kSolverNames[solverIndex(used)]; }

// The engines a name of the table stands for; nullopt for any other text.
constexpr std::optional<SolversUsed> parseSolverName(std::string_view name)
{
    for (std::size_t i = 0; i < kSolverNames.size(); ++i)
        if (kSolverNames[i] == name)
            return solversOfIndex(i);
    return std::nullopt;
}

// Every combination is named, and read back as itself.
inline constexpr bool kSolverNamesRoundTrip = [] {
    for (std::size_t i = 0; i < kSolverNames.size(); ++i)
        if (parseSolverName(solverName(solversOfIndex(i))) != solversOfIndex(i))
            return false;
    return true;
}();
static_assert(kSolverNamesRoundTrip);

}  // namespace jury
