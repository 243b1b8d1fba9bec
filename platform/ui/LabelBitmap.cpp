/*
 * Counts the bitmap's pixels whose alpha byte is not zero.
 */
#include "platform/ui/LabelBitmap.h"

namespace kv {

int LabelBitmap::InkPixels() const {
    int ink = 0;
    for (size_t i = 3; i < rgba.size(); i += 4) ink += rgba[i] > 0 ? 1 : 0;
    return ink;
}

}  // namespace kv
