#include "platform.hpp"
#include "jury_data.hpp"
