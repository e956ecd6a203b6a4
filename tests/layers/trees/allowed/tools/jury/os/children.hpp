#pragma once
#include "platform.hpp"
