#pragma once

namespace kv {

// What the main page asks of the camera controller on the main camera.
class CameraCommands {
public:
    virtual ~CameraCommands() = default;
    virtual void CallStart() = 0;
};

}  // namespace kv
