#pragma once
// Uses std::string without including <string>: compiles only after an includer's own #include.
inline std::string Farewell() { return "goodbye"; }
