/*
 * Hands out boxes from a page divided into rows and takes them back. Each row keeps a list of free
 * spans; Allocate picks a row and span, Take cuts the box from it, and Free returns the span and
 * joins it to its neighbours. Allocate adds rows at top_ and Free removes empty ones from the end,
 * so the rows stay ordered by y. The counts and area change only in Take, Free and Clear.
 */
#include "platform/ui/AtlasShelves.h"

#include <algorithm>

namespace kv {

// Negative sizes become zero, and Allocate then refuses every box.
AtlasShelves::AtlasShelves(int width, int height) : width_(std::max(0, width)), height_(std::max(0, height)) {}

void AtlasShelves::Clear() {
    shelves_.clear();
    top_ = 0;
    boxes_ = 0;
    area_ = 0;
}

int AtlasShelves::FitIn(const Shelf& shelf, int width) {
    for (size_t i = 0; i < shelf.free.size(); ++i)
        if (shelf.free[i].width >= width) return static_cast<int>(i);
    return -1;
}

// The span must be at least `width` wide, as FitIn ensures. Taking 30 from {x 0, width 100} gives
// a box at x 0 and leaves {30, 70}.
AtlasShelves::Box AtlasShelves::Take(Shelf& shelf, int span, int width, int height) {
    Span& s = shelf.free[static_cast<size_t>(span)];
    const Box box{s.x, shelf.y, width, height};
    s.x += width;
    s.width -= width;
    // Dropping used-up spans keeps zero widths out of the list. The box is already a copy, so the
    // erase cannot disturb it.
    if (s.width == 0) shelf.free.erase(shelf.free.begin() + span);
    ++shelf.boxes;
    ++boxes_;
    area_ += static_cast<long long>(width) * height;
    return box;
}

std::optional<AtlasShelves::Box> AtlasShelves::Allocate(int width, int height) {
    if (width <= 0 || height <= 0 || width > width_ || height > height_) return std::nullopt;
    // A row much taller than the box would waste its height; those are a last resort.
    const int snug = height + std::max(2, height / 4);
    // For a height of 20 the snug limit is 20 + 5 = 25: a row of 25 competes for `best`, one of 26
    // only for `loose`. Strict comparisons leave ties with the earlier row.
    int best = -1, bestSpan = -1, bestWaste = 0;
    int loose = -1, looseSpan = -1, looseWaste = 0;
    for (size_t i = 0; i < shelves_.size(); ++i) {
        const Shelf& shelf = shelves_[i];
        if (shelf.height < height) continue;
        const int span = FitIn(shelf, width);
        if (span < 0) continue;
        const int waste = shelf.height - height;
        if (shelf.height <= snug) {
            if (best < 0 || waste < bestWaste) best = static_cast<int>(i), bestSpan = span, bestWaste = waste;
        } else if (loose < 0 || waste < looseWaste) {
            loose = static_cast<int>(i), looseSpan = span, looseWaste = waste;
        }
    }
    if (best >= 0) return Take(shelves_[static_cast<size_t>(best)], bestSpan, width, height);
    // A new row is preferred to a loose one. Its first box fixes its height for as long as the row
    // exists.
    if (top_ + height <= height_) {
        Shelf& shelf = shelves_.emplace_back();
        shelf.y = top_;
        shelf.height = height;
        shelf.free.push_back({0, width_});
        top_ += height;
        return Take(shelf, 0, width, height);
    }
    if (loose >= 0) return Take(shelves_[static_cast<size_t>(loose)], looseSpan, width, height);
    return std::nullopt;
}

void AtlasShelves::Free(const Box& box) {
    // Rows have positive height, so y identifies one. The box must be exactly as Allocate returned
    // it and be freed once, since its width and height go straight into the accounts.
    auto shelf = std::find_if(shelves_.begin(), shelves_.end(), [&](const Shelf& s) { return s.y == box.y; });
    if (shelf == shelves_.end() || shelf->boxes == 0) return;
    auto& spans = shelf->free;
    auto next = std::find_if(spans.begin(), spans.end(), [&](const Span& s) { return s.x > box.x; });
    auto it = spans.insert(next, Span{box.x, box.width});
    // Joining both sides keeps spans from touching, so wide boxes fit again. With {0, 10} and {30,
    // 20} free, returning x 10, width 20 first gives {10, 40}, then {0, 50}.
    if (auto after = it + 1; after != spans.end() && it->x + it->width == after->x) {
        it->width += after->width;
        spans.erase(after);
    }
    if (it != spans.begin()) {
        auto before = it - 1;
        if (before->x + before->width == it->x) {
            before->width += it->width;
            spans.erase(it);
        }
    }
    --shelf->boxes;
    --boxes_;
    area_ -= static_cast<long long>(box.width) * box.height;
    // Empty rows at the bottom close, so the space under the last used row is whole again.
    while (!shelves_.empty() && shelves_.back().boxes == 0) {
        // With rows at 0, 20 and 50 and the middle one already empty, emptying the last moves top_
        // to 50 and then 20. An empty row above a used one stays.
        top_ = shelves_.back().y;
        shelves_.pop_back();
    }
}

}  // namespace kv
