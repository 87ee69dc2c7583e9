#pragma once
// The memory limits screen: free memory, the use of each capacity, and new vector sizes.
#include <string_view>

#include "shell/program.h"

namespace velgra {

// Sizes from here on are refused, as the prompt says.
inline constexpr int SizeLimit = MaxStoreSize + 1;

void MemoryLimits(Program& p);

// The number a size field holds: its leading number (blanks ignored), rounded, halves to even;
// 0 for an empty or unreadable field. Large values come back as they are, for the limit check.
double SizeFromField(std::string_view text);

}  // namespace velgra
