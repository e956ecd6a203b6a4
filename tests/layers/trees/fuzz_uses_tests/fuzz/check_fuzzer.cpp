#include "check_stream.hpp"
#include "support/text.hpp"
