#pragma once
#include <gtest/gtest.h>

#include <iostream>

#include "tests/showcase/ShowcaseFixture.h"

namespace kv::test {

// The subject is on screen and enough of its own pixels show there to be seen.
inline void ExpectDrawn(const Ink& ink, int minPixels, const std::string& what) {
    std::cout << what << ": " << ink.shown << " pixels of its own, " << ink.control << " moving\n";
    ASSERT_FALSE(ink.region.empty()) << what << " is off screen";
    EXPECT_GE(ink.shown, minPixels) << what << " shows too little in (" << ink.region.x0 << ", " << ink.region.y0
                                    << ")-(" << ink.region.x1 << ", " << ink.region.y1 << ")";
    EXPECT_LT(ink.control * 4, ink.shown) << what << ": the frozen frame still moves";
}

}  // namespace kv::test
