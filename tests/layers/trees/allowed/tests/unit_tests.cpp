#include "jury_data.cpp"
#include "children.hpp"
