#pragma once

namespace kv {

class PageMainGame;

// The main page's controller, wherever the scene put it (inactive trees included).
class MainPage {
public:
    static PageMainGame* Find();
};

}  // namespace kv
