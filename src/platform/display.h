// The hook through which a display shows the console. The terminal backend
// installs one; headless (tests) there is none and present() does nothing.
#pragma once

namespace display {

class Display {
public:
    virtual ~Display() = default;
    virtual void present() = 0;  // show what changed on the console
};

void set_display(Display* d);  // not owned; nullptr for headless
void present();                // called before every key wait and every delay

}  // namespace display
