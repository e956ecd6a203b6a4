#pragma once
#include "graph.hpp"
