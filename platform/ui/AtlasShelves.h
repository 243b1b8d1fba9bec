#pragma once
#include <optional>
#include <vector>

namespace kv {

// Packs boxes into one page in rows ("shelves"): a box goes into the row whose height wastes the
// least, or opens a new row under the last one. A freed box gives its span back to its row; rows
// left empty at the bottom close, so taller boxes may take their place.
class AtlasShelves {
public:
    struct Box {
        int x = 0, y = 0, width = 0, height = 0;
        bool operator==(const Box&) const = default;
    };

    AtlasShelves(int width, int height);

    // Space for a box of that size, or nothing when the page has no room for it.
    std::optional<Box> Allocate(int width, int height);
    // Gives back a box Allocate handed out.
    void Free(const Box& box);
    // Forgets every box.
    void Clear();

    int width() const { return width_; }
    int height() const { return height_; }
    int boxes() const { return boxes_; }
    bool empty() const { return boxes_ == 0; }
    // Pixels of the boxes held.
    long long usedArea() const { return area_; }
    // Where the next new row would start.
    int top() const { return top_; }

private:
    struct Span {
        int x = 0, width = 0;
    };
    struct Shelf {
        int y = 0, height = 0;
        int boxes = 0;
        std::vector<Span> free;  // ordered by x, never touching
    };
    static int FitIn(const Shelf& shelf, int width);  // index of the first span that holds it, or -1
    Box Take(Shelf& shelf, int span, int width, int height);

    int width_, height_;
    int top_ = 0;
    int boxes_ = 0;
    long long area_ = 0;
    std::vector<Shelf> shelves_;  // ordered by y
};

}  // namespace kv
