// Seeded instances of the families a contest needs, the same bytes on every
// machine for the same family, parameters and seed.
//
// A family and its parameters are one string, FAMILY or
// FAMILY:key=value,key=value (for instance `grid:rows=100,cols=200` or
// `random:n=5000,deg=3,w=1..1000`); parseFamily reads it back, and
// describe gives the canonical form with every parameter.
#pragma once

#include "graph.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace jury {

struct FamilySpec {
    std::string family;
    // Every parameter the family takes, in the family's own order, with
    // the defaults filled in.
    std::vector<std::pair<std::string, std::string>> parameters;

    // The value of a parameter the family takes.
    [[nodiscard]] std::string_view value(std::string_view key) const;
};

// Refuses an unknown family, an unknown or repeated key and a value out of
// its range with a GraphError that says which.
FamilySpec parseFamily(std::string_view text);
// family:key=value,... with every parameter, which parseFamily reads back.
std::string describe(const FamilySpec& spec);

// The families and what each parameter means, for the usage text.
std::string familyHelp();

struct Generated {
    Graph graph;
    // The optimum where the family knows it by construction (a tree, a
    // planted cover, a trap built from copies of a gadget).
    std::optional<std::int64_t> knownOptimum;
};

// The instance of the family with this seed; vertices are numbered in an
// order drawn from the seed, so no structure shows in the numbers.
Generated generate(const FamilySpec& spec, std::uint64_t seed);

}  // namespace jury
