#pragma once

// What the program settles with the window system before the application object connects to it;
// each system has its own (platform/linux, platform/windows). Returns `argc`, for the application's
// constructor.
namespace SystemIntegration {

int &beforeApplication(int &argc);

} // namespace SystemIntegration
