#pragma once
// HP-GL mnemonics and printgl's switches are read in either case, whatever the locale.

namespace printgl {

inline char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace printgl
