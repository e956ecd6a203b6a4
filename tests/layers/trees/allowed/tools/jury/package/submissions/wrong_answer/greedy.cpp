#include "validator_build.hpp"
#include "../accepted/vertex_cover.cpp"
