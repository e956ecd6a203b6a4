#pragma once
#include "platform.hpp"

#include <string>
