// The PC character set for terminals: its Unicode glyphs, and plain ASCII stand-ins.
#pragma once

#include <cstdint>

#include "common/pcchars.h"

// A readable ASCII stand-in for a PC character byte, for terminals without UTF-8.
char PcAsciiFallback(uint8_t ch);
