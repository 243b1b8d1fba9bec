/*
 * Includes <string> itself, so it compiles with nothing included before it.
 */
#pragma once
#include <string>

inline std::string Greeting() { return "hello"; }
