#include "check_stream.hpp"
#include "platform.hpp"
