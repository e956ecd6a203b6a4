#include "graph.hpp"

#include "solver.hpp"
